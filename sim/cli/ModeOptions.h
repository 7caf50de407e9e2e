#pragma once
// The modes that play runs of their own (--check, --swarm) and the options each takes: one table
// for the parser's refusals, --help and the docs (--replay's list is in ReplayOptions.h).
#include <array>
#include <string>
#include <vector>

namespace sim {

struct ModeOptions {
    const char* mode;  // the mode's own option
    const char* why;   // why it takes no other: "the check scenarios set it themselves"
    std::vector<const char*> takes;
};

inline const std::array<ModeOptions, 4> kModeOptions{{
    {"--check", "the check scenarios set it themselves",
     {"--seed", "--run-timeout", "--plugin", "--relay", "--workdir", "--quiet", "--no-progress", "--junit", "--failures"}},
    {"--swarm", "each run draws it from its own seed",
     {"--seed", "--runs", "--jobs", "--max-seconds", "--keep-going", "--shard", "--run-timeout", "--plugin", "--relay",
      "--workdir", "--quiet", "--no-progress", "--junit", "--failures"}},
    {"--shrink", "the run it shrinks sets it",
     {"--events", "--jobs", "--max-seconds", "--run-timeout", "--plugin", "--relay", "--workdir", "--quiet",
      "--no-progress"}},
    {"--recheck", "the recorded run's plan sets it",
     {"--run-timeout", "--plugin", "--relay", "--workdir", "--quiet", "--no-progress", "--pictures", "--junit"}},
}};

// The options that each choose what a command line plays: the modes above, a replay and a plan.
// Any two exclude each other.
inline const std::array<const char*, 6> kModes{"--check", "--swarm", "--shrink", "--recheck", "--replay", "--plan"};

// "--check, --swarm, --shrink, --recheck, --replay and --plan".
inline std::string ModesList() {
    std::string text;
    for (size_t i = 0; i < kModes.size(); ++i)
        text += std::string(i == 0 ? "" : i + 1 == kModes.size() ? " and " : ", ") + kModes[i];
    return text;
}

// Options only a mode above takes, and which.
struct ModeOnlyOption {
    const char* option;
    std::vector<const char*> modes;
};
inline const std::array<ModeOnlyOption, 7> kModeOnlyOptions{{
    {"--runs", {"--swarm"}},
    {"--shard", {"--swarm"}},
    {"--keep-going", {"--swarm"}},
    {"--jobs", {"--swarm", "--shrink"}},
    {"--max-seconds", {"--swarm", "--shrink"}},
    {"--junit", {"--check", "--swarm", "--recheck"}},
    {"--failures", {"--check", "--swarm"}},
}};

// "--seed, --plugin, ... and --failures".
inline std::string TakenList(const ModeOptions& mode) {
    std::string text;
    for (size_t i = 0; i < mode.takes.size(); ++i)
        text += std::string(i == 0 ? "" : i + 1 == mode.takes.size() ? " and " : ", ") + mode.takes[i];
    return text;
}

}  // namespace sim
