# The executable's version block, compiled into every program and test executable.
# The file version is the project version (major.minor.<company database version>.build); the other
# values are what the programs read from the block.
set(VH_VERSION_PRODUCT_VERSION "2.13.258.5")
set(VH_VERSION_LANGUAGE "0415")       # Polish
set(VH_VERSION_CODEPAGE "04E2")       # Windows-1250
set(VH_VERSION_COMPANY_NAME "Kelmar")
set(VH_VERSION_PRODUCT_NAME "TalvoRB")
set(VH_VERSION_VER_BS "155")          # version of the system database this build requires
set(VH_VERSION_VER_BFN "11")          # further version numbers of the company and system databases
set(VH_VERSION_VER_BSN "0")
set(VH_VERSION_REPORT_BUILDER "10.06")
# The build date; SOURCE_DATE_EPOCH fixes it for reproducible builds.
string(TIMESTAMP VH_VERSION_BUILD_DATE "%Y-%m-%d")

set(VH_VERSION_SECTION ".vhversion")
set(VH_VERSION_TEMPLATE ${CMAKE_CURRENT_LIST_DIR}/VersionBlock.cpp.in)

foreach(part MAJOR MINOR PATCH TWEAK)
  if(NOT CMAKE_PROJECT_VERSION_${part} MATCHES "^[0-9]+$" OR CMAKE_PROJECT_VERSION_${part} GREATER 65535)
    message(FATAL_ERROR "The project version \"${CMAKE_PROJECT_VERSION}\" must be four numbers from 0 to 65535: "
                        "the executable's version block holds it as four 16-bit numbers.")
  endif()
endforeach()

# Appends a string-table record to the serialised block in <var> (format of platform/rtl/VersionBlock.h).
function(_vh_version_value var key value)
  foreach(field key value)
    string(REPLACE "\\" "\\\\" ${field} "${${field}}")
    string(REPLACE "\t" "\\t" ${field} "${${field}}")
    string(REPLACE "\n" "\\n" ${field} "${${field}}")
    string(REPLACE "\r" "\\r" ${field} "${${field}}")
  endforeach()
  set(${var} "${${var}}VALUE\t${key}\t${value}\n" PARENT_SCOPE)
endfunction()

function(vh_attach_version_block target)
  get_target_property(file_name ${target} OUTPUT_NAME)
  if(NOT file_name)
    set(file_name ${target})
  endif()
  string(APPEND file_name "${CMAKE_EXECUTABLE_SUFFIX}")

  set(block "VHVERSIONBLOCK\t1\n")
  string(APPEND block "FIXED\t${CMAKE_PROJECT_VERSION}\t${VH_VERSION_PRODUCT_VERSION}\n")
  string(APPEND block "TRANSLATION\t${VH_VERSION_LANGUAGE}\t${VH_VERSION_CODEPAGE}\n")
  string(APPEND block "STRINGFILEINFO\t${VH_VERSION_LANGUAGE}${VH_VERSION_CODEPAGE}\n")
  _vh_version_value(block CompanyName "${VH_VERSION_COMPANY_NAME}")
  _vh_version_value(block FileDescription "${VH_VERSION_PRODUCT_NAME} ${target}")
  _vh_version_value(block FileVersion "${CMAKE_PROJECT_VERSION}")
  _vh_version_value(block InternalName "${target}")
  _vh_version_value(block OriginalFilename "${file_name}")
  _vh_version_value(block ProductName "${VH_VERSION_PRODUCT_NAME}")
  _vh_version_value(block ProductVersion "${VH_VERSION_PRODUCT_VERSION}")
  # VerBF is compared with the company database's version number: the project version's third number.
  _vh_version_value(block VerBF "${CMAKE_PROJECT_VERSION_PATCH}")
  _vh_version_value(block VerBS "${VH_VERSION_VER_BS}")
  _vh_version_value(block VerBFN "${VH_VERSION_VER_BFN}")
  _vh_version_value(block VerBSN "${VH_VERSION_VER_BSN}")
  _vh_version_value(block Data "${VH_VERSION_BUILD_DATE}")
  _vh_version_value(block ReportBuilder "${VH_VERSION_REPORT_BUILDER}")
  # The program identifier, only for a program that sets VH_VERSION_PGID before it is added.
  if(DEFINED VH_VERSION_PGID)
    _vh_version_value(block PGID "${VH_VERSION_PGID}")
  endif()

  # As bytes, so that no character of a value needs quoting in C++.
  string(HEX "${block}" hex)
  string(REGEX REPLACE "(..)" "0x\\1," VH_VERSION_BLOCK_BYTES "${hex}")
  set(VH_VERSION_TARGET ${target})
  set(source ${CMAKE_CURRENT_BINARY_DIR}/${target}_version_block.cpp)
  configure_file(${VH_VERSION_TEMPLATE} ${source} @ONLY)
  target_sources(${target} PRIVATE ${source})
  # Its build date changes daily: kept out of unity batches and precompiled headers, it stays one cheap unit.
  set_source_files_properties(${source} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON SKIP_PRECOMPILE_HEADERS ON)
endfunction()
