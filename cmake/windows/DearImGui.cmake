# Dear ImGui for Windows: the release the Linux build uses (Debian's libimgui-dev), from Debian's
# source package `imgui`, compiled here into a static library that each user links privately.
#
# apt fetches the source package into the build tree. It is handed, through its own -o options, a
# private copy of this machine's apt source entries with deb-src added and private index and cache
# folders, so nothing here names an archive and the machine's apt configuration stays as it is.
# apt checks the indexes' signatures and the files' hashes against them.

set(_apt ${CMAKE_BINARY_DIR}/_deps/imgui-apt)
set(_source ${CMAKE_BINARY_DIR}/_deps/imgui-source)

execute_process(COMMAND dpkg-query -W -f=\${source:Version} libimgui-dev
                OUTPUT_VARIABLE FLITPOST_IMGUI_PACKAGE_VERSION RESULT_VARIABLE _found ERROR_QUIET)
if(NOT _found EQUAL 0 OR FLITPOST_IMGUI_PACKAGE_VERSION STREQUAL "")
  message(FATAL_ERROR "libimgui-dev is not installed (its release is the one to build): run scripts/setup")
endif()

# One source entry file, with deb-src beside every deb.
function(_flitpost_add_deb_src from to)
  file(STRINGS ${from} lines)
  set(out "")
  foreach(line IN LISTS lines)
    if(line MATCHES "^[ \t]*Types:(.*)$")
      if(NOT CMAKE_MATCH_1 MATCHES "deb-src")
        set(line "${line} deb-src")
      endif()
      string(APPEND out "${line}\n")
    elseif(line MATCHES "^[ \t]*deb[ \t](.*)$")
      string(APPEND out "${line}\ndeb-src ${CMAKE_MATCH_1}\n")
    else()
      string(APPEND out "${line}\n")
    endif()
  endforeach()
  file(WRITE ${to} "${out}")
endfunction()

set(_stamp ${_source}/.unpacked-${FLITPOST_IMGUI_PACKAGE_VERSION})
if(NOT EXISTS ${_stamp})
  message(STATUS "Fetching Debian source package imgui ${FLITPOST_IMGUI_PACKAGE_VERSION} with apt")
  file(REMOVE_RECURSE ${_apt} ${_source})
  file(MAKE_DIRECTORY ${_apt}/etc/sources.list.d ${_apt}/lists/partial ${_apt}/cache/archives/partial
                      ${_apt}/download)
  if(EXISTS /etc/apt/sources.list)
    _flitpost_add_deb_src(/etc/apt/sources.list ${_apt}/etc/sources.list)
  else()
    file(WRITE ${_apt}/etc/sources.list "")
  endif()
  file(GLOB _entries /etc/apt/sources.list.d/*.list /etc/apt/sources.list.d/*.sources)
  foreach(entry IN LISTS _entries)
    get_filename_component(name ${entry} NAME)
    _flitpost_add_deb_src(${entry} ${_apt}/etc/sources.list.d/${name})
  endforeach()

  set(_options
    -o Dir::Etc::SourceList=${_apt}/etc/sources.list
    -o Dir::Etc::SourceParts=${_apt}/etc/sources.list.d
    -o Dir::State::Lists=${_apt}/lists
    -o Dir::Cache=${_apt}/cache)
  execute_process(COMMAND apt-get -qq ${_options} update RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "apt-get update with the private source entries in ${_apt} failed")
  endif()
  execute_process(COMMAND apt-get -qq ${_options} source --download-only
                          imgui=${FLITPOST_IMGUI_PACKAGE_VERSION}
                  WORKING_DIRECTORY ${_apt}/download RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "apt-get source imgui=${FLITPOST_IMGUI_PACKAGE_VERSION} failed")
  endif()
  file(GLOB _dsc ${_apt}/download/imgui_*.dsc)
  execute_process(COMMAND dpkg-source -q -x ${_dsc} ${_source}
                  RESULT_VARIABLE result OUTPUT_QUIET)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "dpkg-source could not unpack ${_dsc}")
  endif()
  file(WRITE ${_stamp} "")
endif()

# The library's own sources (the demo window is not used), with the stb copies that come with them.
add_library(flitpost_imgui STATIC
  ${_source}/imgui.cpp
  ${_source}/imgui_draw.cpp
  ${_source}/imgui_tables.cpp
  ${_source}/imgui_widgets.cpp)
target_include_directories(flitpost_imgui SYSTEM PUBLIC ${_source})
set_target_properties(flitpost_imgui PROPERTIES
  CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON POSITION_INDEPENDENT_CODE ON)
add_library(imgui::imgui ALIAS flitpost_imgui)
set(IMGUI_INCLUDE_DIRS ${_source})
