#!/usr/bin/env bash
# Installs what is missing, builds, and runs a short demonstration of the toolbox.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
BUILD_DIR=${BUILD_DIR:-build}
cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$BUILD_DIR" -j "$(nproc)" --target vhToolboxDemo
"$BUILD_DIR/bin/vhToolboxDemo"
