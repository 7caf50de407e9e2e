#pragma once
// The spread tests of goal spots (SpotRules.h), over one run's spots (SpotCheck) or over the spots
// of many runs pooled (a search's PooledSpots). Spots come run by run, each run's in the order the
// match host sent them; every pair a test takes lies within one run, so that the runs of a search,
// each an independent draw of the same plugin, pool into one sample of the rules' law.
#include <cstdint>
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

// Keeps counts, not spots: what it holds does not grow with the spots it is given.
class SpotSpread {
public:
    // One run's spots, in the order sent: each kickoff's blue spot, then its orange one.
    void AddRun(const std::vector<SentSpot>& spots);
    // The same a spot at a time: BeginRun, then each of the run's spots as it is sent.
    void BeginRun();
    void Add(const SentSpot& spot);

    int Spots() const { return spots_; }
    int Runs() const { return runs_; }

    // The tests, each failing below `significance`; nothing before kSpotsForUniformity spots.
    std::optional<UniformityResult> Judge(double significance) const;

private:
    // Pairs counted by cell of kPairBins x kPairBins.
    struct PairCells {
        SpotRange first, second;
        std::vector<std::int64_t> cells = std::vector<std::int64_t>(kPairBins * kPairBins, 0);
        std::int64_t pairs = 0;
        void Add(int a, int b);
    };

    int runs_ = 0;
    int spots_ = 0;
    std::vector<std::int64_t> xBins_ = std::vector<std::int64_t>(kUniformityBins, 0);
    std::vector<std::int64_t> zBins_ = std::vector<std::int64_t>(kUniformityBins, 0);
    PairCells xWithZ_{kSpotRangeX, kSpotRangeZ};
    PairCells blueWithOrangeX_{kSpotRangeX, kSpotRangeX};
    PairCells blueWithOrangeZ_{kSpotRangeZ, kSpotRangeZ};
    PairCells blueWithNextX_{kSpotRangeX, kSpotRangeX};
    PairCells blueWithNextZ_{kSpotRangeZ, kSpotRangeZ};
    // Within the run being added: the spot before, and a blue spot waiting for the next kickoff's.
    std::optional<SentSpot> previous_;
    std::optional<SentSpot> unpairedBlue_;
};

// The tests that failed in a result that did not hold, as the reports word them:
// "chi-square tail X 3.1e-40, blue X with orange X 0, below 2.9e-05".
std::string FailedSpreadTests(const UniformityResult& result);

}  // namespace sim
