#pragma once
// What the program takes from the system it runs on. The arguments as UTF-8 on every platform: on
// Windows they are read from the wide command line, so that a file name with letters outside the
// ANSI code page comes through whole (paths are then made from them as UTF-8,
// std::filesystem::u8path); elsewhere they are argv. The cores it may run on, for --jobs' default.
#include <string>
#include <vector>

namespace sim {

std::vector<std::string> Utf8Arguments(int argc, char** argv);

// The cores this process may run on: the affinity its user gave it (taskset, start /affinity), not
// every core of the machine; at least 1. Where the system cannot say, the machine's cores.
int UsableCores();

}  // namespace sim
