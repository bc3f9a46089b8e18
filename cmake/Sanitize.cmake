# Sanitizer build: VH_SANITIZE holds the sanitizers as -fsanitize takes them (e.g. address,undefined).
# Every target of the project is compiled and linked with them; the libraries of the system (Qt, the
# Firebird client) are used as installed. Empty: an ordinary build. scripts/test.sh sets the sanitizers'
# run-time options and leak suppressions (testing/lsan.supp), which the build's test discovery needs too.
set(VH_SANITIZE "" CACHE STRING "Sanitizers to build with, as -fsanitize takes them; empty for none")
if(VH_SANITIZE)
  add_compile_options(-fsanitize=${VH_SANITIZE} -fno-omit-frame-pointer)
  add_link_options(-fsanitize=${VH_SANITIZE})
endif()
