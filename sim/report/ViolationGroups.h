#pragma once
// A run's violations by kind, for a report a person reads: one fault usually breaks one check at
// many points of many kickoffs, and a line a violation buries the first under the rest. Each kind
// is summed up in one line, with its count, the kickoffs and games it broke in and its first
// violation in full; the events file keeps every one.
#include <set>
#include <string>
#include <vector>

#include "checks/Violation.h"

namespace sim {

struct ViolationGroup {
    Violation::Kind kind = Violation::Kind::BallRule;
    int count = 0;
    std::set<int> kickoffs;  // those of its violations about a kickoff
    std::set<int> games;     // the games its violations name, from 1
    Violation first;
};

class ViolationGroups {
public:
    // True when it is the first violation of its kind.
    bool Add(const Violation& violation);
    // In the order their kinds first broke.
    const std::vector<ViolationGroup>& groups() const { return groups_; }
    bool empty() const { return groups_.empty(); }

private:
    std::vector<ViolationGroup> groups_;
};

// The games a violation is about: its failing probes' games, else the first "game N" its words
// name, else the match host's game (1) when they name the match host; none otherwise.
std::set<int> GamesNamed(const Violation& violation);

// Whole numbers in runs: "1-6, 9, 11-12".
std::string NumberRanges(const std::set<int>& numbers);

// "78 at the probes (kickoffs 1-6, 9; games 1-3), the first at kickoff 1: game 1: a ball ...";
// a kind that broke once: "1 by the ball rule at kickoff 3, shot 2: ...".
std::string GroupLine(const ViolationGroup& group);

}  // namespace sim
