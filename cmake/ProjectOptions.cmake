# Compiler settings shared by every target of ours, and the platform's own build rules.

# Warnings as errors for our own code; third-party code is never compiled here.
function(flitpost_strict target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Werror)
endfunction()

# A library whose files share most of their includes compiles as a few unity sources rather than
# file by file: the simulator and the test programs are built three times by scripts/test, and
# compiling their heavy headers and templates once a batch instead of once a file is most of what
# that costs. Names at the top level of such a library's files are therefore unique within it.
function(flitpost_unity_library target)
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 6)
endfunction()

# What differs between the platforms lives in a folder named for the platform. Each defines:
#   flitpost_plugin_visibility(TARGET)        only what the code marks for export is visible
#   flitpost_plugin_module(TARGET EXPORTS)    a loadable plugin library exporting only what the
#                                             file EXPORTS.map (Linux) or EXPORTS.def (Windows) lists
#   flitpost_host_library(TARGET)             the host library's linking (loader, exported symbols)
#   flitpost_link_imgui_privately(TARGET)     a copy of Dear ImGui inside TARGET, exported by nothing
# and the target imgui::imgui (Dear ImGui 1.86), GoogleTest's GTest:: targets where needed, and
# FLITPOST_HAS_PICTURES (headless pictures through EGL).
if(WIN32)
  include(${CMAKE_CURRENT_LIST_DIR}/windows/Platform.cmake)
else()
  include(${CMAKE_CURRENT_LIST_DIR}/linux/Platform.cmake)
endif()
