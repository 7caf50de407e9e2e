#pragma once
// The run's totals, and their only writer: kickoffs and how they ended, shots and their outcomes,
// violations by kind as the runner reports them, and at the start and the end what the runner
// hands over (the checks' metrics, summed by name, the relay's counters, times). The rules of play and the counting
// of what they gave stay apart.
#include "checks/Check.h"
#include "run/RunObserver.h"
#include "run/RunRecords.h"

namespace sim {

// What only the runner knows, handed to the tally as the run starts and ends.
struct RunStart {
    int faultsUntil = -1;          // see Totals::faultsUntil
    int clientsTakingNoPart = 0;
};
struct RunEnd {
    std::vector<Metric> metrics;  // every check's, as each reported them
    std::optional<UniformityResult> spotUniformity;
    int forgedMessages = 0;
    host::RelayCounters relay;
    double simulatedSeconds = 0.0;
    double wallSeconds = 0.0;
};

class RunTally : public RunObserver {
public:
    void Begin(const RunStart& start);
    void OnShot(SimulatedMatch& match, const KickoffRecord& kickoff, const ShotRecord& shot) override;
    void OnOutcome(SimulatedMatch& match, const KickoffRecord& kickoff, const ShotRecord& shot) override;
    void OnKickoffEnd(SimulatedMatch& match, const KickoffRecord& kickoff) override;
    void OnViolation(const Violation& violation) override;
    void Interrupted() { totals_.interrupted = true; }
    void End(const RunEnd& end);

    const Totals& totals() const { return totals_; }

private:
    Totals totals_;
};

}  // namespace sim
