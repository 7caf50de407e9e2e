#pragma once
// The runs of a random search (--swarm), each drawn from its own seed, itself drawn from the
// search's one master seed: run i is the same run whatever else the search does. Each run leaves
// out a random share of the features (swarm testing: features that mask each other are tried apart)
// and draws the rest: 1 to 16 games (a match host alone now and then), the switches, the outlines,
// the back wall, the playlist, each relay fault and its rate, forged senders, a late or missing
// relay, the kickoff rhythm, the cameras the outlines are judged from, settings changed mid-kickoff,
// and a peer's goal messages in other forms, and now and then a fresh install on the registered
// defaults. Each feature's chance is its row's in the input table (InputTable), a class drawn apart
// its class's (kDrawnClasses).
#include <cstdint>
#include <string>
#include <vector>

#include "run/RunPlan.h"

namespace sim {

struct SwarmRun {
    int index = 0;               // from 0, in the search's order
    std::uint32_t seed = 0;      // the run's own seed
    RunPlan plan;                // what it plays
    std::vector<std::string> features;  // the features it draws, in a few words each
    std::vector<std::string> drawnOptions;  // the options the draw set, by long name ("--loss")
};

// Run `index` of the search with `masterSeed`.
SwarmRun DrawSwarmRun(std::uint32_t masterSeed, int index);

// The features in one line: "4 games, 9 kickoffs, loss 0.21, forged senders, ...".
std::string FeatureLine(const SwarmRun& run);

}  // namespace sim
