# Compiler settings shared by every target of ours.

# Warnings as errors for our own code; third-party code is never compiled here.
function(flitpost_strict target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Werror)
endfunction()

# A plugin library: only what it marks for export is visible, and no symbol of it may be merged
# process-wide, so that every game's copy of the library keeps state of its own.
function(flitpost_plugin_visibility target)
  set_target_properties(${target} PROPERTIES
    CXX_VISIBILITY_PRESET hidden
    VISIBILITY_INLINES_HIDDEN ON)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(${target} PRIVATE -fno-gnu-unique)
  endif()
endfunction()

# A loadable plugin module: plugins/NAME.dll in a host folder is a copy of this file. `export_map`
# is a linker version script naming everything the module exports; all else stays local, the
# static libraries linked in (Dear ImGui) included.
function(flitpost_plugin_module target export_map)
  set_target_properties(${target} PROPERTIES PREFIX "" LINK_DEPENDS ${export_map})
  flitpost_plugin_visibility(${target})
  # -Bsymbolic: the library's own references bind to its own definitions, never to a same-named
  # symbol of the host library (the plugin bases' members exist in both).
  target_link_options(${target} PRIVATE "LINKER:--exclude-libs,ALL" "LINKER:--version-script=${export_map}"
                      "LINKER:-Bsymbolic")
endfunction()
