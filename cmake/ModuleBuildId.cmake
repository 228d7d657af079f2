# cmake -DMODULE=<shared object> -DREADELF=<readelf> -DOUT=<header> -DCONSTANT=<name> -P ...
#
# Writes the GNU build id of MODULE into the C++ header OUT as `inline constexpr const char*
# CONSTANT`. The header is rewritten only when the id changed, so that relinking a module to the
# same bytes recompiles nothing.
execute_process(COMMAND "${READELF}" --notes "${MODULE}" OUTPUT_VARIABLE notes
                RESULT_VARIABLE failed)
if(failed OR NOT notes MATCHES "Build ID: ([0-9a-f]+)")
  message(FATAL_ERROR "${MODULE} carries no GNU build id")
endif()
string(CONCAT text "// Written by cmake/ModuleBuildId.cmake: the module build this program loads.\n"
       "#pragma once\n\n"
       "inline constexpr const char* ${CONSTANT} = \"${CMAKE_MATCH_1}\";\n")
if(EXISTS "${OUT}")
  file(READ "${OUT}" old)
  if(old STREQUAL text)
    return()
  endif()
endif()
file(WRITE "${OUT}" "${text}")
