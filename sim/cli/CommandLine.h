#pragma once
// The program's arguments as UTF-8 on every platform. On Windows they are read from the wide
// command line, so that a file name with letters outside the ANSI code page comes through whole
// (paths are then made from them as UTF-8, std::filesystem::u8path); elsewhere they are argv.
#include <string>
#include <vector>

namespace sim {

std::vector<std::string> Utf8Arguments(int argc, char** argv);

}  // namespace sim
