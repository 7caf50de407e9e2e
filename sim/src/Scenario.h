#pragma once
// The default scenario: kickoffs, relayed goal spots, shots at the back walls, and the checks that
// make a run fail.
#include <vector>

#include "RunObserver.h"
#include "SimulatedMatch.h"

namespace sim {

class Scenario {
public:
    Scenario(const SimOptions& options, SimulatedMatch& match);

    void AddObserver(RunObserver* observer) { observers_.push_back(observer); }
    // Plays every kickoff. Returns the totals; totals.violations > 0 means an invariant broke.
    Totals Run();

private:
    KickoffRecord PlayKickoff(int number);
    // Returns true when the shot ended in a goal.
    bool PlayShot(const KickoffRecord& kickoff, int number, const SightedGoals& hostGoals);
    Outcome Watch(const Shot& shot, const SightedGoals& hostGoals, ShotRecord& record);
    void CheckGoal(const ShotRecord& record, const host::GoalRecord& goal, const SightedGoals& hostGoals);
    void Report(Violation violation);
    bool EndSwitchedOn(int end, const SightedGoals& hostGoals) const;

    SimOptions options_;
    SimulatedMatch& match_;
    ShotPlanner planner_;
    std::vector<RunObserver*> observers_;
    Totals totals_;
};

}  // namespace sim
