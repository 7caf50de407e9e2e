#pragma once
// The gist of a finished run's events file, read without checking it as a replay does: the kickoffs
// it played, its shots and its first violation. The searches (--swarm, --shrink) read their
// children's files through it, and every mode describes a violation in the same words.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "checks/Violation.h"

namespace sim {

struct RunGist {
    std::vector<int> kickoffsPlayed;  // by number, in the order played
    int shots = 0;                    // from the summary
    std::optional<Violation> firstViolation;
};

// Lines that are not records are passed over; a file that cannot be read gives an empty gist.
RunGist ReadRunGist(const std::filesystem::path& events);

// "kickoff 3, shot 2 (probe): WHAT": where, the kind's key and the check's own words.
std::string ViolationText(const Violation& violation);

}  // namespace sim
