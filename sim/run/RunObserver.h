#pragma once
// Receives a run's records as they happen: the terminal report, the event file and the pictures
// are observers.
#include "checks/Check.h"
#include "model/DeliveredGoals.h"
#include "run/RunRecords.h"

namespace sim {

class SimulatedMatch;

class RunObserver {
public:
    virtual ~RunObserver() = default;
    virtual void OnStart(SimulatedMatch&) {}
    // After the countdown, as the kickoff's first shot is taken.
    virtual void OnKickoff(SimulatedMatch&, const KickoffRecord&) {}
    virtual void OnShot(SimulatedMatch&, const KickoffRecord&, const ShotRecord&) {}
    // After the outcome is known; the match stands as it was at that moment.
    virtual void OnOutcome(SimulatedMatch&, const KickoffRecord&, const ShotRecord&) {}
    // Just before the next countdown (or the end of the run).
    virtual void OnKickoffEnd(SimulatedMatch&, const KickoffRecord&) {}
    // Every message the match host's game sent, before any game can be delivered it. Called inside
    // the sending plugin's call.
    virtual void OnSent(const SentMessage&) {}
    // Every message the relay delivered to a game.
    virtual void OnMessage(const DeliveredMessage&) {}
    virtual void OnViolation(const Violation&) {}
    // The run reached its time limit and stops here, its hang reported just before (RunTimeLimit.h).
    virtual void OnStopped(const StopRecord&) {}
    // A setting a player changed mid-kickoff (--changes), once the tick after it played, as the
    // checks are told of it.
    virtual void OnSettingChanged(SimulatedMatch&, const SettingChange&) {}
    // What the user of a session played step by step did, as it is done (MatchRunner::Take).
    virtual void OnSessionStep(const SessionStep&) {}
    // A window session's planned step could not be taken as planned (its tick went by, its game has
    // no such variable, a queued setting did not hold): the run takes it as it can, unless this
    // stops it (a replay, which then no longer follows its recording).
    virtual void OnStepOffPlan(const std::string&) {}
    virtual void OnFinish(SimulatedMatch&, const Totals&) {}
};

}  // namespace sim
