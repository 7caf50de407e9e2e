// POSIX systems hand a program its arguments as bytes, which are UTF-8 here.
#include "cli/CommandLine.h"

namespace sim {

std::vector<std::string> Utf8Arguments(int argc, char** argv) { return std::vector<std::string>(argv, argv + argc); }

}  // namespace sim
