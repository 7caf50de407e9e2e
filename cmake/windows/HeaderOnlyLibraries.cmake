# CLI11 and nlohmann-json are header-only: their Debian headers serve Windows as they are. Only the
# two folders are handed to the compiler (never the Linux /usr/include itself), through a folder of
# links in the build tree.
set(_headers ${CMAKE_BINARY_DIR}/_deps/header-only)
file(MAKE_DIRECTORY ${_headers})
foreach(folder CLI nlohmann)
  if(NOT EXISTS /usr/include/${folder})
    message(FATAL_ERROR "/usr/include/${folder} is missing: run scripts/setup")
  endif()
  file(CREATE_LINK /usr/include/${folder} ${_headers}/${folder} SYMBOLIC)
endforeach()
add_library(CLI11::CLI11 INTERFACE IMPORTED GLOBAL)
target_include_directories(CLI11::CLI11 SYSTEM INTERFACE ${_headers})
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED GLOBAL)
target_include_directories(nlohmann_json::nlohmann_json SYSTEM INTERFACE ${_headers})
# find_package() of either finds these targets through the small files beside this one.
set(CLI11_DIR ${CMAKE_CURRENT_LIST_DIR}/packages CACHE PATH "" FORCE)
set(nlohmann_json_DIR ${CMAKE_CURRENT_LIST_DIR}/packages CACHE PATH "" FORCE)
