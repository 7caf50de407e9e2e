#pragma once
// Each game's search for the relay, judged from its host's console (JudgeRelaySearch) once it
// must be over in every game: the run plays on until then, so a search that never gives up shows.
#include "checks/Check.h"

namespace sim {

class RelaySearchCheck : public Check {
public:
    bool AwaitsMoreTicks(SimulatedMatch& match) override;
    void OnFinish(SimulatedMatch& match) override;

    static constexpr MetricName kFaults = ViolationsOf(Violation::Kind::RelaySearch, "relay_search_faults");
    static constexpr MetricName kMetrics[] = {kFaults};
};

}  // namespace sim
