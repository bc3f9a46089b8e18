#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test. Exits non-zero on any failure.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
BUILD_DIR=${BUILD_DIR:-build}
jobs=$(nproc)

cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$BUILD_DIR" -j "$jobs"
bash scripts/start-firebird.sh || echo "Firebird server not available: the tests that need it fail under CI" >&2
bash scripts/start-cups.sh || echo "CUPS not available: the print tests fail under CI" >&2
fb_login=/etc/firebird/3.0/SYSVHR.password; if [ -r "$fb_login" ]; then set -a; . "$fb_login"; set +a; fi
QT_QPA_PLATFORM=offscreen ctest --test-dir "$BUILD_DIR" --output-on-failure -j "$jobs"
