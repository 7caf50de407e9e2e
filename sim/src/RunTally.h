#pragma once
// The run's totals as counted from what the scenario reports: kickoffs and how they ended, shots
// and their outcomes, violations by kind. It watches the run like any observer, so the rules of
// play and the counting of what they gave stay apart; the scenario adds only what it alone knows
// (probes, spots, the relay's counters, times) when the run is over.
#include "RunObserver.h"
#include "RunRecords.h"

namespace sim {

class RunTally : public RunObserver {
public:
    void OnShot(SimulatedMatch& match, const KickoffRecord& kickoff, const ShotRecord& shot) override;
    void OnOutcome(SimulatedMatch& match, const KickoffRecord& kickoff, const ShotRecord& shot) override;
    void OnKickoffEnd(SimulatedMatch& match, const KickoffRecord& kickoff) override;
    void OnViolation(const Violation& violation) override;

    Totals& totals() { return totals_; }

private:
    Totals totals_;
};

}  // namespace sim
