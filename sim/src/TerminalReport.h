#pragma once
// The run as a person reads it on the terminal: per kickoff the spots each game holds and whether
// they agree, per shot where it went and what happened, and the totals. Progress goes to standard
// error on long runs.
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
    void OnViolation(const Violation& violation) override;
    void OnFinish(SimulatedMatch& match, const Totals& totals) override;

private:
    bool Detailed() const { return !options_.quiet; }

    SimOptions options_;
    std::FILE* out_;
    std::FILE* progress_;
    int progressStep_ = 0;
};

}  // namespace sim
