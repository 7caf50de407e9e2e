#pragma once
// The run as a person reads it on the terminal: per kickoff the goals each game holds by its
// delivered messages and whether they agree, per shot where it went and what happened, and the
// totals with what explains them. Progress goes to standard error (ProgressLine): a live line on a
// terminal, plain lines now and then otherwise.
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "options/SimOptions.h"
#include "report/ProgressLine.h"
#include "report/ViolationGroups.h"
#include "run/RunObserver.h"

namespace sim {

class TerminalReport : public RunObserver {
public:
    TerminalReport(const SimOptions& options, std::FILE* out, std::FILE* progress);
    ~TerminalReport() override;

    void OnStart(SimulatedMatch& match) override;
    void OnKickoff(SimulatedMatch& match, const KickoffRecord& kickoff) override;
    void OnOutcome(SimulatedMatch& match, const KickoffRecord& kickoff, const ShotRecord& shot) override;
    void OnKickoffEnd(SimulatedMatch& match, const KickoffRecord& kickoff) override;
    void OnViolation(const Violation& violation) override;
    void OnFinish(SimulatedMatch& match, const Totals& totals) override;
    // Why a run that stopped early stopped, when it was not a signal or a failed write (a replay
    // that departed from its recording): asked at the end, its text ends the summary.
    void SetStopReason(std::function<std::string()> reason) { stopReason_ = std::move(reason); }
    // The run replays a window session's recording: its kickoffs and shots come as its user took them.
    void SetReplaysSession(bool session) { replaysSession_ = session; }
    // Clears the progress line for good, before the run's watch ends the run from its own thread.
    void StopProgress() {
        if (progress_) progress_->Stop();
    }

private:
    bool Detailed() const { return !options_.quiet; }
    // Keeps the progress line off the terminal while a report line is written.
    std::unique_lock<std::mutex> Hold();

    // A violation as it comes, under its kickoff's heading: the first of its kind in full, the
    // others counted for the kickoff's "also" line.
    void ShowViolation(const Violation& violation);
    // The count of the current kickoff's violations not shown in full, by kind, in one line.
    void ShowAlso();

    SimOptions options_;
    std::FILE* out_;
    ViolationGroups groups_;
    int headingShown_ = 0;                 // the kickoff whose heading was printed last
    std::vector<Violation> beforeHeading_;  // found as its kickoff began, before its heading
    std::vector<std::pair<Violation::Kind, int>> also_;  // by kind, in the current kickoff
    std::unique_ptr<ProgressLine> progress_;  // none without progress
    int kickoffsStarted_ = 0;  // for "kickoff K of N": a cut run's kickoffs have other numbers
    std::function<std::string()> stopReason_;
    bool replaysSession_ = false;
};

}  // namespace sim
