# The build settings of both commands, sourced by scripts/demo.sh and scripts/test.sh: one build folder
# configured one way, so that the demo's build is the test command's build and no source is compiled twice.
# Sets BUILD_DIR and configures it; SANITIZE (e.g. address,undefined) selects a sanitizer build of its own.

vh_configure() {
  local options=(-G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVH_DEBUG_INFO=none)
  if [ -n "${SANITIZE:-}" ]; then
    BUILD_DIR=${BUILD_DIR:-build-sanitize}
    options+=("-DVH_SANITIZE=$SANITIZE")
  fi
  BUILD_DIR=${BUILD_DIR:-build}
  # Optimised like a release, without debug information: the build is most of both commands' time.
  cmake -S . -B "$BUILD_DIR" "${options[@]}"
}
