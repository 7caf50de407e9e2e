# flitpost_planted_plugin(TARGET FILE FROM TO): a plugin library built from the plugin's own sources
# with one fault planted, as scripts/plant-faults plants them: FILE (relative to the repository) is
# copied into the build tree with the text FROM, which must stand in it exactly once, replaced by
# TO. The sources themselves are never changed. The library is called Flitpost like the real one
# (the host's package store names a plugin by its file), in a folder of its own. A header is planted
# by copying the sources of its folder beside it as well, so that their quoted includes find the
# planted copy before the original.
function(flitpost_planted_plugin target file from to)
  set(original ${PROJECT_SOURCE_DIR}/${file})
  file(READ ${original} text)
  string(FIND "${text}" "${from}" first)
  string(FIND "${text}" "${from}" last REVERSE)
  if(first EQUAL -1 OR NOT first EQUAL last)
    message(FATAL_ERROR "${target}: the text to replace must stand exactly once in ${file}")
  endif()
  string(REPLACE "${from}" "${to}" planted "${text}")
  get_filename_component(name ${file} NAME)
  set(copy ${CMAKE_CURRENT_BINARY_DIR}/${target}/src/${name})
  # Written only when it changes, so that configuring again rebuilds nothing.
  file(WRITE ${copy}.new "${planted}")
  configure_file(${copy}.new ${copy} COPYONLY)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${original})

  get_target_property(sources flitpost_core SOURCES)
  get_target_property(sourceDir flitpost_core SOURCE_DIR)
  set(plantedSources)
  get_filename_component(originalDir ${original} DIRECTORY)
  set(absoluteSources)
  foreach(source IN LISTS sources)
    if(NOT IS_ABSOLUTE ${source})
      set(source ${sourceDir}/${source})
    endif()
    list(APPEND absoluteSources ${source})
  endforeach()
  set(header TRUE)
  if(original IN_LIST absoluteSources)
    set(header FALSE)
  endif()
  foreach(source IN LISTS absoluteSources)
    get_filename_component(dir ${source} DIRECTORY)
    if(source STREQUAL original)
      set(source ${copy})
    elseif(header AND dir STREQUAL originalDir)
      get_filename_component(neighbour ${source} NAME)
      configure_file(${source} ${CMAKE_CURRENT_BINARY_DIR}/${target}/src/${neighbour} COPYONLY)
      set(source ${CMAKE_CURRENT_BINARY_DIR}/${target}/src/${neighbour})
    endif()
    list(APPEND plantedSources ${source})
  endforeach()

  add_library(${target}_objects OBJECT ${plantedSources})
  # The copy's quoted includes name its neighbours in the original's folder.
  target_include_directories(${target}_objects PRIVATE ${originalDir}
                             $<TARGET_PROPERTY:flitpost_core,INCLUDE_DIRECTORIES>)
  target_link_libraries(${target}_objects PRIVATE quorvel_sdk imgui::imgui)
  target_compile_options(${target}_objects PRIVATE $<TARGET_PROPERTY:flitpost_core,COMPILE_OPTIONS>)
  flitpost_strict(${target}_objects)
  flitpost_plugin_visibility(${target}_objects)

  add_library(${target} MODULE $<TARGET_OBJECTS:${target}_objects> $<TARGET_OBJECTS:quorvel_plugin_bases>)
  target_link_libraries(${target} PRIVATE pluginsdk imgui::imgui)
  flitpost_plugin_module(${target} ${PROJECT_SOURCE_DIR}/Flitpost/exports)
  set_target_properties(${target} PROPERTIES OUTPUT_NAME Flitpost
                        LIBRARY_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/${target})
endfunction()
