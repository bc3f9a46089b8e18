#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test. Exits non-zero on any failure.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
. scripts/configure.sh
# SANITIZE=address,undefined: a build of its own with the sanitizers; the first error ends the program.
# The options reach the test programs and the children they start, and the build's test discovery.
# The leak checker of this compiler's runtime crashes on the thread-local blocks of libraries loaded at run
# time and unloaded again (Firebird's plug-ins among them): it is told not to follow them.
if [ -n "${SANITIZE:-}" ]; then
  export ASAN_OPTIONS=halt_on_error=1:detect_leaks=1:check_initialization_order=1:intercept_tls_get_addr=0
  export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
  export LSAN_OPTIONS="suppressions=$PWD/testing/lsan.supp:print_suppressions=0"
fi
jobs=$(nproc)

# Includes must follow the layer order; the check is cheap, so it runs before the build.
python3 tools/check_layers.py

vh_configure
# So must the links, as CMake makes them in the configured build (it configures the folder once more).
python3 tools/check_layers.py --links "$BUILD_DIR"
cmake --build "$BUILD_DIR" -j "$jobs"
bash scripts/start-firebird.sh || echo "Firebird server not available: the tests that need it fail under CI" >&2
bash scripts/start-cups.sh || echo "CUPS not available: the print tests fail under CI" >&2
fb_login=/etc/firebird/3.0/SYSVHR.password; if [ -r "$fb_login" ]; then set -a; . "$fb_login"; set +a; fi
# One test per core: the tests keep the processors busy (about six of eight), so more at once only makes each slower.
QT_QPA_PLATFORM=offscreen ctest --test-dir "$BUILD_DIR" --output-on-failure -j "$jobs"
