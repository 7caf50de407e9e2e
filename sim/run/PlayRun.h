#pragma once
// The one way a run is played: its plan, in a match set up as the plan says, with the checks and
// the observers it is given. The program's own run, each check scenario, each run a search starts
// and each candidate of a shrink (both through the program, in a process of their own), and each
// replay all come here; only a window session plays otherwise, by its user's steps (RunHooks::play).
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "match/SimulatedMatch.h"
#include "run/MatchRunner.h"
#include "run/RunObserver.h"
#include "run/RunPlan.h"

namespace sim {

// Where a plan is played and what may break into it.
struct RunSeat {
    PluginFiles plugins;
    std::filesystem::path workDir;  // the games' host folders go here
    // Asked between ticks: yes stops the run at once (Totals::interrupted).
    std::function<bool()> stopRequested;
    // The envelope the relay carries in the place of one a game sent (a replay's recording, carried
    // contents): (envelope, sender's player id, the kickoff being played). Runs inside the sending
    // plugin's call, so it must not throw.
    std::function<std::string(const std::string&, int, int)> substitute;
};

// What a caller adds once the match exists.
struct RunHooks {
    // Observers that go before the match does (the pictures draw its hosts' settings windows), after
    // the ones handed to PlayRun.
    std::function<std::vector<std::unique_ptr<RunObserver>>()> makeObservers;
    // Plays a window session by its steps (the live window, a session's replay) in place of the
    // plan's kickoffs.
    std::function<Totals(SimulatedMatch&, MatchRunner&)> play;
    // Looks at the match once it is played, before it goes (the host consoles).
    std::function<void(SimulatedMatch&)> after;
};

// `options` says how the run is shown; the plan says what is played (UsePlan). Returns the totals;
// an observer's exception from inside a plugin's hook comes out of here.
Totals PlayRun(const RunPlan& plan, const SimOptions& options, const RunSeat& seat,
               const std::vector<RunObserver*>& observers, const RunHooks& hooks = {});

}  // namespace sim
