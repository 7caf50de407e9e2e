# Windows x64 (MinGW-w64): DLLs loaded with LoadLibraryW; Dear ImGui built from Debian's source
# package; GoogleTest from the sources Debian's googletest package installs. Pictures need EGL and
# are not built.
set(FLITPOST_HAS_PICTURES OFF)

# Every program and the host library in one folder, so that the programs find pluginsdk.dll.
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)

include(${CMAKE_CURRENT_LIST_DIR}/DearImGui.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/HeaderOnlyLibraries.cmake)

if(FLITPOST_BUILD_TESTS)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  set(BUILD_GMOCK ON CACHE BOOL "" FORCE)
  add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/_deps/googletest EXCLUDE_FROM_ALL)
  foreach(library gtest gtest_main gmock gmock_main)
    if(NOT TARGET GTest::${library})
      add_library(GTest::${library} ALIAS ${library})
    endif()
  endforeach()
  # Cases are listed when ctest runs (under Wine), not while building.
  set(CMAKE_GTEST_DISCOVER_TESTS_DISCOVERY_MODE PRE_TEST)
endif()

function(flitpost_plugin_visibility target)
  set_target_properties(${target} PROPERTIES
    CXX_VISIBILITY_PRESET hidden
    VISIBILITY_INLINES_HIDDEN ON)
endfunction()

# A loadable plugin module: plugins/NAME.dll in a host folder is a copy of this file. EXPORTS.def
# names everything the DLL exports (the entry points, undecorated); nothing else is exported, the
# static libraries linked in (Dear ImGui) included.
function(flitpost_plugin_module target exports)
  set(def ${exports}.def)
  set_target_properties(${target} PROPERTIES PREFIX "" LINK_DEPENDS ${def})
  flitpost_plugin_visibility(${target})
  target_sources(${target} PRIVATE ${def})
endfunction()

# The host library exports everything of its own (the SDK, and the stand-in's classes the tests and
# the simulator use); nothing of a static library linked in is exported: neither the C and C++
# runtimes (each file has its own copy) nor its private Dear ImGui.
function(flitpost_host_library target)
  set_target_properties(${target} PROPERTIES PREFIX "")
  target_link_options(${target} PRIVATE "LINKER:--export-all-symbols" "LINKER:--exclude-libs,ALL")
endfunction()

function(flitpost_link_imgui_privately target)
  target_link_libraries(${target} PRIVATE imgui::imgui)
endfunction()
