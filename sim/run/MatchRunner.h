#pragma once
// The default scenario: kickoffs in the game's rhythm, relayed goal spots, shots at the back walls,
// and the checks that make a run fail. What each game must hold comes from the messages the relay
// delivered to it (DeliveredGoals), never from the plugin: the ball rule is judged against the match
// host's delivered goals tick by tick, and each game's outlines, when drawn, against its own.
#include <chrono>
#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "checks/Check.h"
#include "match/MalformedPeer.h"
#include "match/SenderForgery.h"
#include "match/SimulatedMatch.h"
#include "run/RunChecks.h"
#include "run/RunObserver.h"
#include "run/RunPlan.h"
#include "run/RunTally.h"

namespace sim {


class MatchRunner {
public:
    MatchRunner(const SimOptions& options, SimulatedMatch& match);
    ~MatchRunner();
    MatchRunner(const MatchRunner&) = delete;
    MatchRunner& operator=(const MatchRunner&) = delete;

    void AddObserver(RunObserver* observer) { observers_.push_back(observer); }
    // Asked between ticks; once it says yes the run stops at once (Totals::interrupted). An
    // observer's exception from inside a plugin's hook is raised from Run after that tick.
    void SetStopRequest(std::function<bool()> stopRequested) { stopRequested_ = std::move(stopRequested); }
    // One more reason to stop, beside the one set above (a replay's window closed).
    void AlsoStopWhen(std::function<bool()> alsoStop) { alsoStop_ = std::move(alsoStop); }
    // Plays the plan (a plan of this run's setup): its kickoffs, or a window session's steps, each at
    // its world step (PlaySteps). Returns the totals; totals.violations > 0 means a check broke.
    Totals Run(const RunPlan& plan);

    // A window session's play, for the live window, which takes its user's steps as they come:
    // Begin, steps (Take) with the match played on between them (PlayOn), Finish for the totals. A
    // plan's steps are played the same way (Run). The rules of play, the checks and the observers are
    // the same for every run.
    void Begin();
    Totals Finish();
    // Asks the stop request; once it said yes, stays yes.
    bool StopRequested() { return Stopping(); }
    // Takes a window session's step now, reported to the observers (OnSessionStep) stamped with the
    // world step it is taken at:
    // - a kickoff, or a shot at its end. A shot after a goal (a shot's or the free ball's) or once the
    //   kickoff's time is up kicks off first. Shots are judged against the goals the match host holds
    //   as they are taken: a switch may have changed since the kickoff.
    // - a setting of a game's settings variable, as its settings page made it: set now when the game
    //   does not hold it yet (the live window's page has set it already), or, queued, taken by its
    //   game as the tick began, which must hold it.
    // - the session's close: the open kickoff ends. Not once the run was asked to stop.
    void Take(SessionStep step);
    // While the user asks for nothing: one tick, or the next kickoff once the kickoff's time is up
    // (--kickoff-interval: the game kicks off again by itself).
    void PlayOn();

    // The kickoff being played (0 before the first): its countdown's messages belong to it.
    int CurrentKickoff() const { return kickoff_; }

    // The match host's flit_post_back as its console has it now; the start-up value while the plugin
    // has not registered it. The plane its goals stand on, for whoever draws them.
    int HostBackWall();

private:
    // Stops the relay's faults once --faults-until is past, then counts down. With --kickoff-interval
    // the kickoff lasts that long: after it ticks stop until the next kickoff (KickoffNeeded).
    KickoffRecord StartKickoff(int number);
    // A shot at `end` (+1 or -1) aimed as asked, against the goals the match host holds now.
    ShotRecord PlayAimedShot(const KickoffRecord& kickoff, int number, Aim aim, int end);
    // On an edge of the relocated goal at `end`, half a unit outside it, then half a unit inside; the
    // edge moves on after each three.
    ShotRecord PlayEdgeShot(const KickoffRecord& kickoff, int number, int end);
    // Ends the kickoff, judged also from `views` cameras drawn for it.
    void FinishKickoff(KickoffRecord& record, int views);
    // No kickoff has begun, a goal has parked the ball for one, or the kickoff's time is up.
    bool KickoffNeeded() const;
    // The kickoff's time (--kickoff-interval) is up.
    bool KickoffDue() const { return kickoffTicksLeft_ == 0; }
    // Changes a setting as a player would (its console, or a click on its settings page), plays one
    // tick and has the checks judge the game then.
    void ChangeSetting(const DrawnChange& change);

    void PlayKickoff(const PlannedKickoff& planned);
    void EndKickoff(KickoffRecord& record, int views);
    // Returns true when the shot ended in a goal.
    bool PlayShot(const KickoffRecord& kickoff, const PlannedShot& planned);
    ShotRecord Shoot(const KickoffRecord& kickoff, int number, const Shot& shot);
    Outcome Watch(const Shot& shot, ShotRecord& record);
    // One tick of the match, judged. False once the run must stop or the kickoff's time is up.
    bool Tick();
    bool Stopping();
    // A goal the world counted while no shot was being watched: the ball of the last judged shot.
    void RecordFreeBallGoal(const host::GoalRecord& scored);
    // Runs inside the sending plugin's call: what a check finds is reported once the call is over.
    void OnSent(const std::string& envelope, const std::string& written, int senderPlayerId);
    // Reports what the checks found since last asked, stamped with the kickoff and shot.
    void ReportFindings();
    void Report(Violation violation);
    // Ends the session's open kickoff, if any, and starts the next.
    void NextSessionKickoff();
    // A window session's plan played: each step taken at its world step, the match played on between
    // them. A setting the page made at once is set at its tick (during the tick, after its games
    // stepped, or between ticks); one the page handed to its game is handed over the same way, just
    // before that tick. A step whose place went by (a plan cut down by the shrink) is reported to the
    // observers (OnStepOffPlan) and taken at once, as between ticks.
    Totals PlaySteps(const std::vector<SessionStep>& steps);
    void StepsAfterTick();
    void QueuePlannedForNextTick();
    void ReadPlannedUpTo(std::uint64_t tick);
    void TakeLate(SessionStep step);
    // A setting step's value in its game: false when the game has no such variable.
    bool SetAsPaged(const SessionStep& setting);

    SimOptions options_;
    SimulatedMatch& match_;
    ShotPlanner planner_;
    std::unique_ptr<SenderForgery> forgery_;  // with --forge-senders
    std::unique_ptr<MalformedPeer> malformedPeer_;  // with --malformed-messages
    int forgedMessages_ = 0;
    std::vector<std::unique_ptr<Check>> checks_;  // kRunChecks' rows this run plays, in their order
    std::vector<CheckNeeds> needs_;               // per check, as its row says
    std::vector<RunObserver*> observers_;
    std::function<bool()> stopRequested_;
    std::function<bool()> alsoStop_;
    // Counts what the run reports, first of the observers; the totals' only writer.
    RunTally tally_;
    int kickoff_ = 0;
    int shot_ = 0;
    int edgeShots_ = 0;  // PlayEdgeShot's so far
    bool kickedOff_ = false;
    bool watching_ = false;             // a shot is being watched: its goals are its outcome
    KickoffRecord current_;             // as the kickoff's countdown ended
    std::optional<ShotRecord> lastShot_;  // the kickoff's last judged shot
    long long kickoffTicksLeft_ = -1;  // with a kickoff interval; -1 without
    std::exception_ptr observerFailure_;  // thrown by an observer inside a plugin's hook
    std::chrono::steady_clock::time_point began_;
    double simulatedBefore_ = 0.0;
    host::RelayCounters relayBefore_;
    host::RelayCounters relayAtKickoff_;
    // A session played step by step: its open kickoff and how many so far.
    std::optional<KickoffRecord> sessionKickoff_;
    int sessionKickoffs_ = 0;
    int sessionShots_ = 0;
    // A window session's plan being played (PlaySteps): its steps, the next not yet read ahead, and
    // those read ahead up to the next tick.
    struct PlannedStep {
        SessionStep step;
        bool queued = false;  // a queued setting already handed to its game
    };
    const std::vector<SessionStep>* plannedSteps_ = nullptr;
    size_t nextPlanned_ = 0;
    std::deque<PlannedStep> ahead_;
};

}  // namespace sim
