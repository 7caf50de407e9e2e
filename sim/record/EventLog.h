#pragma once
// The run as JSON lines (EventLines.h): a header (version, every option, seed, the plan), then one object per
// kickoff, message the match host sent, delivered message, shot, outcome and violation, and a
// closing summary, so that others can check a run with their own tools and `--replay` can play it
// again. The file replaces its target only when Commit is called after the run.
#include <string>

#include "options/SimOptions.h"
#include "output/OutputFile.h"
#include "run/RunObserver.h"
#include "run/RunPlan.h"

namespace sim {

class EventLog : public RunObserver {
public:
    // Throws std::runtime_error when the file cannot be opened.
    EventLog(const OutputTarget& target, const SimOptions& options, const RunPlan& plan);

    void OnKickoff(SimulatedMatch& match, const KickoffRecord& kickoff) override;
    void OnShot(SimulatedMatch& match, const KickoffRecord& kickoff, const ShotRecord& shot) override;
    void OnOutcome(SimulatedMatch& match, const KickoffRecord& kickoff, const ShotRecord& shot) override;
    void OnKickoffEnd(SimulatedMatch& match, const KickoffRecord& kickoff) override;
    void OnSent(const SentMessage& message) override;
    void OnMessage(const DeliveredMessage& message) override;
    void OnViolation(const Violation& violation) override;
    void OnStopped(const StopRecord& stopped) override;
    void OnSessionStep(const SessionStep& step) override;
    void OnFinish(SimulatedMatch& match, const Totals& totals) override;

    // A write failed: the run must stop; Failure() names the file and the system's reason.
    bool Failed() const { return out_.Failed(); }
    const std::string& Failure() const { return out_.Failure(); }
    // Puts the file in place; throws like the constructor, or when a write failed.
    void Commit() { out_.Commit(); }

private:
    OutputFile out_;
};

}  // namespace sim
