// The spread tests over spots gathered run by run, counted as they come: each coordinate alone, and
// the pairs the rules draw apart, every pair taken within one run.
#include "checks/SpotSpread.h"

#include <cstdio>
#include <utility>

namespace sim {

void SpotSpread::AddRun(const std::vector<SentSpot>& spots) {
    BeginRun();
    for (const SentSpot& spot : spots) Add(spot);
}

// Clears only what pairs spots, while the counts carry on across runs. Without it a run's first
// spot could be paired with one left over from the run before.
void SpotSpread::BeginRun() {
    ++runs_;
    previous_.reset();
    unpairedBlue_.reset();
}

void SpotSpread::PairCells::Add(int a, int b) {
    // Cells lie row by row, the first value's bin choosing the row: bins 2 and 3 count in cell 2 *
    // kPairBins + 3.
    ++cells[static_cast<size_t>(UniformBin(a, first, kPairBins) * kPairBins + UniformBin(b, second, kPairBins))];
    ++pairs;
}

void SpotSpread::Add(const SentSpot& spot) {
    ++spots_;
    ++xBins_[static_cast<size_t>(UniformBin(spot.x, kSpotRangeX, kUniformityBins))];
    ++zBins_[static_cast<size_t>(UniformBin(spot.z, kSpotRangeZ, kUniformityBins))];
    xWithZ_.Add(spot.x, spot.z);
    // A kickoff sends its blue spot, then its orange one.
    if (!spot.blue && previous_ && previous_->blue) {
        // Taken only when the spot just before was blue, so an orange spot that opens a run or
        // follows another orange one joins no pair.
        blueWithOrangeX_.Add(previous_->x, spot.x);
        blueWithOrangeZ_.Add(previous_->z, spot.z);
    }
    if (spot.blue) {
        // Blue spots pair off without overlap: four in a run give first with second and third with
        // fourth, never second with third. No blue spot is thus in two of these pairs, and the
        // chi-square test needs its pairs independent.
        if (!unpairedBlue_) {
            unpairedBlue_ = spot;
        } else {
            blueWithNextX_.Add(unpairedBlue_->x, spot.x);
            blueWithNextZ_.Add(unpairedBlue_->z, spot.z);
            unpairedBlue_.reset();
        }
    }
    // Set last, because the pairing above still needs the spot before this one.
    previous_ = spot;
}

std::optional<UniformityResult> SpotSpread::Judge(double significance) const {
    if (Spots() < kSpotsForUniformity) return std::nullopt;
    UniformityResult result;
    result.spots = Spots();
    result.significance = significance;
    // The counts must add up to the number of spots, so one bin is not free: hence one degree of
    // freedom fewer than bins.
    result.tests.push_back({"X", ChiSquareTail(UniformChiSquareOfCounts(xBins_, kSpotRangeX), kUniformityBins - 1)});
    result.tests.push_back({"Z", ChiSquareTail(UniformChiSquareOfCounts(zBins_, kSpotRangeZ), kUniformityBins - 1)});
    const auto pairTest = [&result](std::string name, const PairCells& pairs) {
        // Pairs build up more slowly than spots: one run of 1000 spots in full kickoffs gives 1000
        // X with Z pairs, 500 blue with orange and 250 of blue with the next. A test short of
        // pairs is left out of the result.
        if (pairs.pairs < kPairsForJoint) return;
        result.tests.push_back(
            {std::move(name), ChiSquareTail(UniformPairChiSquareOfCounts(pairs.cells, pairs.first, pairs.second, kPairBins),
                                            kPairBins * kPairBins - 1)});
    };
    pairTest("X with Z", xWithZ_);
    pairTest("blue X with orange X", blueWithOrangeX_);
    pairTest("blue Z with orange Z", blueWithOrangeZ_);
    pairTest("blue X with the next kickoff's", blueWithNextX_);
    pairTest("blue Z with the next kickoff's", blueWithNextZ_);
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
