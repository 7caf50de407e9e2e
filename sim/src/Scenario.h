#pragma once
// The default scenario: kickoffs in the game's rhythm, relayed goal spots, shots at the back walls,
// and the checks that make a run fail. What each game must hold comes from the messages the relay
// delivered to it (DeliveredGoals), never from the plugin: the ball rule is judged against the match
// host's delivered goals tick by tick, and each game's outlines, when drawn, against its own.
#include <chrono>
#include <exception>
#include <functional>
#include <vector>

#include "BallRuleJudge.h"
#include "RunObserver.h"
#include "SimulatedMatch.h"

namespace sim {

class Scenario {
public:
    Scenario(const SimOptions& options, SimulatedMatch& match);
    ~Scenario();
    Scenario(const Scenario&) = delete;
    Scenario& operator=(const Scenario&) = delete;

    void AddObserver(RunObserver* observer) { observers_.push_back(observer); }
    // Asked between ticks; once it says yes the run stops at once (Totals::interrupted). An
    // observer's exception from inside a plugin's hook is raised from Run after that tick.
    void SetStopRequest(std::function<bool()> stopRequested) { stopRequested_ = std::move(stopRequested); }
    // Plays every kickoff. Returns the totals; totals.violations > 0 means a check broke.
    Totals Run();

    // Step by step, for a driver that decides when to kick off and where to shoot (the live window):
    // Begin; then kickoffs (StartKickoff ... FinishKickoff), shots and ticks as asked; then Finish for
    // the totals. Kickoffs keep no rhythm. The checks and the observers are the same as Run's.
    void Begin();
    // ticksToNextKickoff: the game's rhythm, after which ticks stop until the next kickoff; -1: none.
    KickoffRecord StartKickoff(int number, long long ticksToNextKickoff = -1);
    ShotRecord PlayAimedShot(const KickoffRecord& kickoff, int number, Aim aim, int end);
    void FinishKickoff(KickoffRecord& record);
    // One judged tick; false once the run must stop.
    bool TickOnce() { return Tick(); }
    Totals Finish();

private:
    void PlayKickoff(int number);
    void EndKickoff(KickoffRecord& record);
    // Returns true when the shot ended in a goal.
    bool PlayShot(const KickoffRecord& kickoff, int number);
    ShotRecord Shoot(const KickoffRecord& kickoff, int number, const Shot& shot);
    Outcome Watch(const Shot& shot, ShotRecord& record);
    // One tick of the match, judged. False once the run must stop or the kickoff's time is up.
    bool Tick();
    bool Stopping();
    void CheckOutlines(const KickoffRecord& record);
    void Report(Violation violation);

    SimOptions options_;
    SimulatedMatch& match_;
    ShotPlanner planner_;
    BallRuleJudge judge_;
    std::vector<RunObserver*> observers_;
    std::function<bool()> stopRequested_;
    Totals totals_;
    int kickoff_ = 0;
    int shot_ = 0;
    long long kickoffTicksLeft_ = -1;  // with a kickoff interval; -1 without
    std::exception_ptr observerFailure_;  // thrown by an observer inside a plugin's hook
    std::chrono::steady_clock::time_point began_;
    double simulatedBefore_ = 0.0;
    host::RelayCounters relayBefore_;
    host::RelayCounters relayAtKickoff_;
};

}  // namespace sim
