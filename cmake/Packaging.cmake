# The player's package: `cmake --build --preset windows --target package` writes
# Flitpost-<version>-win64.zip with plugins/Flitpost.dll and INSTALL.txt. The version is the
# project's, the registration record's versionText.
if(NOT WIN32)
  return()
endif()

# With Windows' line ends, as the player's text editor expects them.
configure_file(${CMAKE_CURRENT_LIST_DIR}/windows/INSTALL.txt.in ${CMAKE_BINARY_DIR}/package/INSTALL.txt @ONLY
               NEWLINE_STYLE CRLF)
install(TARGETS Flitpost LIBRARY DESTINATION plugins RUNTIME DESTINATION plugins)
install(FILES ${CMAKE_BINARY_DIR}/package/INSTALL.txt DESTINATION .)

set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_NAME Flitpost)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_FILE_NAME Flitpost-${PROJECT_VERSION}-win64)
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/package)
include(CPack)
