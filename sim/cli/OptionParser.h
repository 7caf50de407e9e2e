#pragma once
// The command line, read into the run's options.
#include <optional>

#include "options/SimOptions.h"

namespace sim {

// Parses the command line. Returns the exit status to stop with (0 after --help, 2 for any usage
// error, the message printed), or nothing to go on.
std::optional<int> ParseOptions(int argc, char** argv, SimOptions& options);

}  // namespace sim
