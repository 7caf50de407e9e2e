#pragma once
// At every kickoff, every game probed at both ends (GoalProbes) against its delivered goals.
#include "checks/Check.h"

namespace sim {

class ProbeCheck : public Check {
public:
    void OnKickoffStart(SimulatedMatch& match, int kickoff) override;
    static constexpr MetricName kProbes = Counted("probes", "points probed in every game's goals");
    static constexpr MetricName kMetrics[] = {kProbes};
    std::vector<Metric> Metrics() const override { return {{kProbes, probes_}}; }

private:
    int probes_ = 0;
};

}  // namespace sim
