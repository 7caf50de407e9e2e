# Opens the player's package and checks its entries and its install text.
#   cmake -DPACKAGE=Flitpost-V-win64.zip -DPLUGIN=Flitpost.dll -DVERSION=V -DWORK=dir -P PackageContents.cmake
cmake_minimum_required(VERSION 3.25)

if(NOT EXISTS "${PACKAGE}")
  message(FATAL_ERROR "${PACKAGE}: no such file")
endif()
get_filename_component(name "${PACKAGE}" NAME)
if(NOT name STREQUAL "Flitpost-${VERSION}-win64.zip")
  message(FATAL_ERROR "the package is named ${name}, expected Flitpost-${VERSION}-win64.zip")
endif()

file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
execute_process(COMMAND ${CMAKE_COMMAND} -E tar tf "${PACKAGE}" OUTPUT_VARIABLE listing RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${PACKAGE} cannot be read as an archive")
endif()
string(REPLACE "\n" ";" entries "${listing}")
list(FILTER entries EXCLUDE REGEX "(^$|/$)")
list(SORT entries)
if(NOT entries STREQUAL "INSTALL.txt;plugins/Flitpost.dll")
  message(FATAL_ERROR "${PACKAGE} holds [${entries}], expected [INSTALL.txt;plugins/Flitpost.dll]")
endif()

execute_process(COMMAND ${CMAKE_COMMAND} -E tar xf "${PACKAGE}" WORKING_DIRECTORY "${WORK}" RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${PACKAGE} cannot be unpacked")
endif()
file(SHA256 "${WORK}/plugins/Flitpost.dll" packed)
file(SHA256 "${PLUGIN}" built)
if(NOT packed STREQUAL built)
  message(FATAL_ERROR "plugins/Flitpost.dll in ${PACKAGE} is not the built ${PLUGIN}")
endif()

# The install text: where the DLL goes, the relay, and each settings variable with its default.
file(READ "${WORK}/INSTALL.txt" text)
foreach(expected
    "plugins\\Flitpost.dll" "NetcodePlugin" "qpm_install 166" "${VERSION}"
    "flit_post_back        5015" "flit_post_render      0" "flit_post_num_slices  10"
    "flit_post_line_width  4" "flit_post_line_color  #000000FF" "flit_post_blue        0"
    "flit_post_orange      0")
  string(FIND "${text}" "${expected}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "INSTALL.txt in ${PACKAGE} does not say \"${expected}\"")
  endif()
endforeach()
