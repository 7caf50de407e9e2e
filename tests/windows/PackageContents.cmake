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

# The install text: where the DLL goes, the relay, and each settings variable with its default and
# its unit.
file(READ "${WORK}/INSTALL.txt" text)
foreach(expected
    "plugins\\Flitpost.dll" "NetcodePlugin" "qpm_install 166" "${VERSION}"
    "flit_post_back        5015" "flit_post_render      0" "flit_post_num_slices  10"
    "flit_post_line_width  4          line width of the drawn goal, in world units"
    "flit_post_line_color  #000000FF" "flit_post_blue        0" "flit_post_orange      0")
  string(FIND "${text}" "${expected}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "INSTALL.txt in ${PACKAGE} does not say \"${expected}\"")
  endif()
endforeach()
string(FIND "${text}" "pixels" at)
if(NOT at EQUAL -1)
  message(FATAL_ERROR "INSTALL.txt in ${PACKAGE} speaks of pixels: the settings are in world units")
endif()

# Windows' line ends on every line, as the player's text editor expects them (file(READ) as text
# drops the CRs: the bytes are read).
file(READ "${WORK}/INSTALL.txt" bytes HEX)
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "\\1 " bytes "${bytes}")
string(REGEX MATCHALL "0a " lineEnds "${bytes}")
string(REGEX MATCHALL "0d 0a " windowsLineEnds "${bytes}")
list(LENGTH lineEnds lines)
list(LENGTH windowsLineEnds windowsLines)
if(lines EQUAL 0 OR NOT windowsLines EQUAL lines)
  message(FATAL_ERROR "INSTALL.txt in ${PACKAGE}: ${windowsLines} of its ${lines} lines end with CR LF, not all")
endif()
