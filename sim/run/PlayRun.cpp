// A plan played: the match made, the runner wired to it, the run, and everything let go in order.
#include "run/PlayRun.h"

namespace sim {

Totals PlayRun(const RunPlan& plan, const SimOptions& options, const RunSeat& seat,
               const std::vector<RunObserver*>& observers, const RunHooks& hooks) {
    SimOptions played = options;
    UsePlan(plan, played);
    SimulatedMatch match(played, seat.plugins, seat.workDir);
    std::vector<std::unique_ptr<RunObserver>> made = hooks.makeObservers ? hooks.makeObservers() : decltype(made){};
    MatchRunner runner(played, match);
    if (seat.stopRequested) runner.SetStopRequest(seat.stopRequested);
    for (RunObserver* observer : observers) runner.AddObserver(observer);
    for (const std::unique_ptr<RunObserver>& observer : made) runner.AddObserver(observer.get());
    if (seat.substitute) {
        match.network().SetSubstitution([&seat, &runner](const std::string& envelope, int senderPlayerId) {
            return seat.substitute(envelope, senderPlayerId, runner.CurrentKickoff());
        });
    }
    // Taken off again however the run ends: it refers to the runner, which goes first.
    struct Unhook {
        SimulatedMatch& match;
        ~Unhook() { match.network().SetSubstitution(nullptr); }
    } unhook{match};
    const Totals totals = hooks.play ? hooks.play(match, runner) : runner.Run(plan);
    if (hooks.after) hooks.after(match);
    return totals;
}

}  // namespace sim
