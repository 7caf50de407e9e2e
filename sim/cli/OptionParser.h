#pragma once
// The command line, read into the run's options.
#include <memory>
#include <optional>

#include "options/SimOptions.h"

namespace sim {

// Reads command lines. Building the parser is most of what reading one costs, so a program that
// reads many (a search reads each of its runs' in a copy of its own process) builds one and keeps
// it: each command line is read from the defaults, as by a parser of its own.
class OptionParser {
public:
    OptionParser();
    ~OptionParser();
    OptionParser(const OptionParser&) = delete;
    OptionParser& operator=(const OptionParser&) = delete;

    // Returns the exit status to stop with (0 after --help, 2 for any usage error, the message
    // printed), or nothing to go on.
    std::optional<int> Parse(int argc, char** argv, SimOptions& options);

private:
    struct Parts;
    std::unique_ptr<Parts> parts_;
};

// Reads one command line with a parser of its own.
std::optional<int> ParseOptions(int argc, char** argv, SimOptions& options);

}  // namespace sim
