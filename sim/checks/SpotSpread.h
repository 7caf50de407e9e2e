#pragma once
// The spread tests of goal spots (SpotRules.h), over one run's spots (SpotCheck) or over the spots
// of many runs pooled (a search's PooledSpots). Spots come run by run, each run's in the order the
// match host sent them; every pair a test takes lies within one run, so that the runs of a search,
// each an independent draw of the same plugin, pool into one sample of the rules' law.
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "model/SpotRules.h"

namespace sim {

// A goal spot the match host sent, as it was on the wire: "bgoalx" (blue) or "ogoalx", X and Z.
struct SentSpot {
    bool blue = true;
    int x = 0;
    int z = 0;
    bool operator==(const SentSpot& o) const { return blue == o.blue && x == o.x && z == o.z; }
};

class SpotSpread {
public:
    // One run's spots, in the order sent: each kickoff's blue spot, then its orange one.
    void AddRun(const std::vector<SentSpot>& spots);

    int Spots() const { return static_cast<int>(xs_.size()); }
    int Runs() const { return runs_; }

    // The tests, each failing below `significance`; nothing before kSpotsForUniformity spots.
    std::optional<UniformityResult> Judge(double significance) const;

private:
    using Pairs = std::vector<std::pair<int, int>>;
    int runs_ = 0;
    std::vector<int> xs_, zs_;
    Pairs xWithZ_, blueWithOrangeX_, blueWithOrangeZ_, blueWithNextX_, blueWithNextZ_;
};

// The tests that failed in a result that did not hold, as the reports word them:
// "chi-square tail X 3.1e-40, blue X with orange X 0, below 2.9e-05".
std::string FailedSpreadTests(const UniformityResult& result);

}  // namespace sim
