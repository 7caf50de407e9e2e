# The target is made by cmake/windows/HeaderOnlyLibraries.cmake.
