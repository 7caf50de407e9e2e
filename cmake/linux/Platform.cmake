# Linux: ELF shared objects opened with dlopen; Dear ImGui and GoogleTest from Debian's packages.
set(FLITPOST_HAS_PICTURES ON)

# Links go through mold where the machine has it (scripts/setup installs it): the suite links many
# programs against large sanitized libraries, and mold does it in a fraction of the time.
find_program(FLITPOST_MOLD ld.mold)
if(FLITPOST_MOLD)
  include(CheckLinkerFlag)
  check_linker_flag(CXX "-fuse-ld=mold" FLITPOST_LINKS_WITH_MOLD)
  if(FLITPOST_LINKS_WITH_MOLD)
    add_link_options(-fuse-ld=mold)
  endif()
endif()

find_package(PkgConfig REQUIRED)
pkg_check_modules(IMGUI REQUIRED IMPORTED_TARGET GLOBAL imgui)
add_library(imgui::imgui ALIAS PkgConfig::IMGUI)

# A plugin library: only what it marks for export is visible, and no symbol of it may be merged
# process-wide, so that every game's copy of the library keeps state of its own.
function(flitpost_plugin_visibility target)
  set_target_properties(${target} PROPERTIES
    CXX_VISIBILITY_PRESET hidden
    VISIBILITY_INLINES_HIDDEN ON)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(${target} PRIVATE -fno-gnu-unique)
  endif()
  # Calls into the host library go straight through the import table, as a Windows plugin's calls
  # through its import address table do, with no stub of the procedure linkage table between.
  # Plugins are opened with every symbol bound at once, so nothing is looked up lazily either.
  target_compile_options(${target} PRIVATE -fno-plt)
endfunction()

# A loadable plugin module: plugins/NAME.dll in a host folder is a copy of this file. EXPORTS.map
# is a linker version script naming everything the module exports; all else stays local, the
# static libraries linked in (Dear ImGui) included.
function(flitpost_plugin_module target exports)
  set(map ${exports}.map)
  set_target_properties(${target} PROPERTIES PREFIX "" LINK_DEPENDS ${map})
  flitpost_plugin_visibility(${target})
  # -Bsymbolic: the library's own references bind to its own definitions, never to a same-named
  # symbol of the host library (the plugin bases' members exist in both).
  target_link_options(${target} PRIVATE "LINKER:--exclude-libs,ALL" "LINKER:--version-script=${map}"
                      "LINKER:-Bsymbolic")
endfunction()

# The host library exports everything of its own (default visibility) and opens plugins with dlopen.
# Its calls to its own functions bind inside it, as a DLL's do, instead of going through the
# procedure linkage table on every call; data keeps default binding, so an executable's copy of a
# host variable stays the one copy.
function(flitpost_host_library target)
  target_link_libraries(${target} PRIVATE ${CMAKE_DL_LIBS})
  target_link_options(${target} PRIVATE "LINKER:-Bsymbolic-functions")
endfunction()

# Exporting a copy of Dear ImGui would let an executable's own static copy (a renderer's, a test's)
# silently take the place of some of its functions.
function(flitpost_link_imgui_privately target)
  target_link_libraries(${target} PRIVATE imgui::imgui)
  target_link_options(${target} PRIVATE "LINKER:--exclude-libs,libimgui.a")
endfunction()
