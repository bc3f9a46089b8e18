# Build speed: compiler cache, linker and the amount of debug information.
# The build is a budget (CI: 90 minutes on as few as 2 cores), so each of these is chosen by measurement.

# Debug information in optimised builds. Developers keep full -g; the test command asks for "none": it
# makes every compile and link cheaper, and a failing test is rebuilt locally with full information.
set(VH_DEBUG_INFO "full" CACHE STRING "Debug information of RelWithDebInfo builds: full (-g), lines (-g1) or none")
set_property(CACHE VH_DEBUG_INFO PROPERTY STRINGS full lines none)
if(VH_DEBUG_INFO STREQUAL "lines")
  set(CMAKE_CXX_FLAGS_RELWITHDEBINFO "-O2 -g1 -DNDEBUG")
elseif(VH_DEBUG_INFO STREQUAL "none")
  set(CMAKE_CXX_FLAGS_RELWITHDEBINFO "-O2 -DNDEBUG")
elseif(NOT VH_DEBUG_INFO STREQUAL "full")
  message(FATAL_ERROR "VH_DEBUG_INFO is \"${VH_DEBUG_INFO}\": use full, lines or none.")
endif()

# ccache, with the settings precompiled headers need: the header is built in the same build (so its
# time stamps are new) and its macros are not part of the hash. Set for our compiles only, through the
# launcher, so that the shared ccache configuration stays untouched.
find_program(CCACHE_PROGRAM ccache)
if(CCACHE_PROGRAM AND NOT CMAKE_CXX_COMPILER_LAUNCHER)
  set(CMAKE_CXX_COMPILER_LAUNCHER
    env CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime ${CCACHE_PROGRAM})
endif()

# The fastest linker present: mold, then lld, else the default one.
set(VH_LINKER "auto" CACHE STRING "Linker: auto (mold, then lld), mold, lld or default")
set_property(CACHE VH_LINKER PROPERTY STRINGS auto mold lld default)
if(VH_LINKER STREQUAL "auto")
  set(_vh_linkers mold lld)
elseif(VH_LINKER STREQUAL "default")
  set(_vh_linkers)
else()
  set(_vh_linkers ${VH_LINKER})
endif()
include(CheckLinkerFlag)
foreach(linker IN LISTS _vh_linkers)
  check_linker_flag(CXX -fuse-ld=${linker} VH_LINKER_${linker}_WORKS)
  if(VH_LINKER_${linker}_WORKS)
    add_link_options(-fuse-ld=${linker})
    message(STATUS "Linker: ${linker}")
    break()
  elseif(NOT VH_LINKER STREQUAL "auto")
    message(FATAL_ERROR "The linker ${linker} (VH_LINKER) does not work with ${CMAKE_CXX_COMPILER}.")
  endif()
endforeach()
