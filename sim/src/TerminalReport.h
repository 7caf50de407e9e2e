#pragma once
// The run as a person reads it on the terminal: per kickoff the goals each game holds by its
// delivered messages and whether they agree, per shot where it went and what happened, and the
// totals with what explains them. Progress goes to standard error: a live line on a terminal,
// plain lines now and then otherwise.
#include <chrono>
#include <cstdio>

#include "RunObserver.h"
#include "SimOptions.h"

namespace sim {

class TerminalReport : public RunObserver {
public:
    TerminalReport(const SimOptions& options, std::FILE* out, std::FILE* progress);

    void OnStart(SimulatedMatch& match) override;
    void OnKickoff(SimulatedMatch& match, const KickoffRecord& kickoff) override;
    void OnOutcome(SimulatedMatch& match, const KickoffRecord& kickoff, const ShotRecord& shot) override;
    void OnKickoffEnd(SimulatedMatch& match, const KickoffRecord& kickoff) override;
    void OnViolation(const Violation& violation) override;
    void OnFinish(SimulatedMatch& match, const Totals& totals) override;

private:
    bool Detailed() const { return !options_.quiet; }
    void Progress(int kickoff);
    void EndProgressLine();

    SimOptions options_;
    std::FILE* out_;
    std::FILE* progress_;
    bool liveProgress_ = false;  // progress_ is a terminal
    bool progressLineOpen_ = false;
    std::chrono::steady_clock::time_point began_;
    std::chrono::steady_clock::time_point lastProgress_;
};

}  // namespace sim
