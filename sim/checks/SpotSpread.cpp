// The spread tests over spots gathered run by run: each coordinate alone, and the pairs the rules
// draw apart, every pair taken within one run.
#include "checks/SpotSpread.h"

#include <cstdio>

namespace sim {

void SpotSpread::AddRun(const std::vector<SentSpot>& spots) {
    ++runs_;
    const SentSpot* previous = nullptr;
    const SentSpot* unpairedBlue = nullptr;
    for (const SentSpot& spot : spots) {
        xs_.push_back(spot.x);
        zs_.push_back(spot.z);
        xWithZ_.emplace_back(spot.x, spot.z);
        // A kickoff sends its blue spot, then its orange one.
        if (!spot.blue && previous != nullptr && previous->blue) {
            blueWithOrangeX_.emplace_back(previous->x, spot.x);
            blueWithOrangeZ_.emplace_back(previous->z, spot.z);
        }
        if (spot.blue) {
            if (unpairedBlue == nullptr) {
                unpairedBlue = &spot;
            } else {
                blueWithNextX_.emplace_back(unpairedBlue->x, spot.x);
                blueWithNextZ_.emplace_back(unpairedBlue->z, spot.z);
                unpairedBlue = nullptr;
            }
        }
        previous = &spot;
    }
}

namespace {

void AddPairTest(UniformityResult& result, std::string name, const std::vector<std::pair<int, int>>& pairs,
                 SpotRange first, SpotRange second) {
    if (static_cast<int>(pairs.size()) < kPairsForJoint) return;
    result.tests.push_back({std::move(name), ChiSquareTail(UniformPairChiSquare(pairs, first, second, kPairBins),
                                                           kPairBins * kPairBins - 1)});
}

}  // namespace

std::optional<UniformityResult> SpotSpread::Judge(double significance) const {
    if (Spots() < kSpotsForUniformity) return std::nullopt;
    UniformityResult result;
    result.spots = Spots();
    result.significance = significance;
    result.tests.push_back({"X", ChiSquareTail(UniformChiSquare(xs_, kSpotLowestX, kSpotHighestX, kUniformityBins),
                                               kUniformityBins - 1)});
    result.tests.push_back({"Z", ChiSquareTail(UniformChiSquare(zs_, kSpotLowestZ, kSpotHighestZ, kUniformityBins),
                                               kUniformityBins - 1)});
    AddPairTest(result, "X with Z", xWithZ_, kSpotRangeX, kSpotRangeZ);
    AddPairTest(result, "blue X with orange X", blueWithOrangeX_, kSpotRangeX, kSpotRangeX);
    AddPairTest(result, "blue Z with orange Z", blueWithOrangeZ_, kSpotRangeZ, kSpotRangeZ);
    AddPairTest(result, "blue X with the next kickoff's", blueWithNextX_, kSpotRangeX, kSpotRangeX);
    AddPairTest(result, "blue Z with the next kickoff's", blueWithNextZ_, kSpotRangeZ, kSpotRangeZ);
    return result;
}

std::string FailedSpreadTests(const UniformityResult& result) {
    std::string failed;
    for (const SpreadTest& test : result.tests) {
        if (test.p >= result.significance) continue;
        char tail[40];
        std::snprintf(tail, sizeof tail, " %.2g", test.p);
        failed += (failed.empty() ? "" : ", ") + test.name + tail;
    }
    char budget[40];
    std::snprintf(budget, sizeof budget, "%.2g", result.significance);
    return "chi-square tail " + failed + ", below " + budget;
}

}  // namespace sim
