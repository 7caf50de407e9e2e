#pragma once
// At every kickoff, every game probed at both ends (GoalProbes) against its delivered goals.
#include "checks/Check.h"

namespace sim {

class ProbeCheck : public Check {
public:
    void OnKickoffStart(SimulatedMatch& match, int kickoff) override;
    void AddMetrics(CheckMetrics& metrics) const override { metrics.probes += probes_; }

private:
    int probes_ = 0;
};

}  // namespace sim
