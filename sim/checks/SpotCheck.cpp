// Goal spots on the wire: their form, their range, and over a long run their spread.
#include "checks/SpotCheck.h"

#include <cstdio>
#include <utility>

#include "model/GoalMessages.h"

namespace sim {

// Returns the fault in words, or nothing when the content is no goal spot or a right one. Only the
// match host's well-formed spots within range reach spots_, so the spread tests never see a value
// outside their bins.
std::optional<std::string> SpotCheck::OnSent(const std::string& content, int senderGame) {
    if (content.rfind("bgoalx", 0) != 0 && content.rfind("ogoalx", 0) != 0) return std::nullopt;
    const std::string quoted = "\"" + content + "\"";
    if (senderGame != 0)
        return "game " + std::to_string(senderGame + 1) + " sent the goal spot " + quoted +
               "; only the match host draws spots";
    // Both prefixes are 6 characters long, so X starts at index 6. In "bgoalx12z34" the 'z' is at
    // 8: X is the 2 characters from 6, "12", and Z is what follows, "34". With no 'z' both stay
    // empty and the form is reported.
    const size_t z = content.find('z', 6);
    const std::optional<int> x = z == std::string::npos ? std::nullopt : PlainWholeNumber(content.substr(6, z - 6));
    const std::optional<int> height =
        z == std::string::npos ? std::nullopt : PlainWholeNumber(content.substr(z + 1));
    if (!x || !height) return "the match host sent the goal spot " + quoted + ", not two whole numbers";
    if (*x < kSpotLowestX || *x > kSpotHighestX)
        return "the match host sent the goal spot " + quoted + ": X " + std::to_string(*x) + " lies outside " +
               std::to_string(kSpotLowestX) + " to " + std::to_string(kSpotHighestX);
    if (*height < kSpotLowestZ || *height > kSpotHighestZ)
        return "the match host sent the goal spot " + quoted + ": Z " + std::to_string(*height) +
               " lies outside " + std::to_string(kSpotLowestZ) + " to " + std::to_string(kSpotHighestZ);
    spots_.push_back({content[0] == 'b', *x, *height});
    return std::nullopt;
}

namespace {

using Pairs = std::vector<std::pair<int, int>>;

// Adds a joint test of two values, or none while there are too few pairs to fill the cells. The
// bins form a square grid, and the degrees of freedom are its cells less one: 4 bins a side would
// give 16 cells and 15 degrees.
void AddPairTest(UniformityResult& result, std::string name, const Pairs& pairs, SpotRange first,
                 SpotRange second) {
    if (static_cast<int>(pairs.size()) < kPairsForJoint) return;
    result.tests.push_back({std::move(name), ChiSquareTail(UniformPairChiSquare(pairs, first, second, kPairBins),
                                                           kPairBins * kPairBins - 1)});
}

}  // namespace

// Gives nothing until enough spots are held for the test to mean something. One pass over spots_
// in sending order builds the single values and the pairs, which are then tested for even spread.
std::optional<UniformityResult> SpotCheck::Uniformity() const {
    if (Spots() < kSpotsForUniformity) return std::nullopt;
    std::vector<int> xs, zs;
    Pairs xWithZ, blueWithOrangeX, blueWithOrangeZ, blueWithNextX, blueWithNextZ;
    const SentSpot* previous = nullptr;
    const SentSpot* unpairedBlue = nullptr;
    for (const SentSpot& spot : spots_) {
        xs.push_back(spot.x);
        zs.push_back(spot.z);
        xWithZ.emplace_back(spot.x, spot.z);
        // A kickoff sends its blue spot, then its orange one.
        if (!spot.blue && previous != nullptr && previous->blue) {
            // Only an orange spot directly after a blue one makes a pair, so a spot missing from
            // the list loses its own pair without shifting the later ones.
            blueWithOrangeX.emplace_back(previous->x, spot.x);
            blueWithOrangeZ.emplace_back(previous->z, spot.z);
        }
        if (spot.blue) {
            // Blue spots are paired without overlap: of five, the first goes with the second, the
            // third with the fourth, and the fifth is left out. Chaining each to the next would
            // put one spot in two pairs, and the chi-square tail assumes independent pairs.
            if (unpairedBlue == nullptr) {
                unpairedBlue = &spot;
            } else {
                blueWithNextX.emplace_back(unpairedBlue->x, spot.x);
                blueWithNextZ.emplace_back(unpairedBlue->z, spot.z);
                unpairedBlue = nullptr;
            }
        }
        previous = &spot;
    }
    UniformityResult result;
    result.spots = Spots();
    // The counts must add up to the number of spots, which leaves one degree of freedom fewer than
    // there are bins.
    result.tests.push_back({"X", ChiSquareTail(UniformChiSquare(xs, kSpotLowestX, kSpotHighestX, kUniformityBins),
                                               kUniformityBins - 1)});
    result.tests.push_back({"Z", ChiSquareTail(UniformChiSquare(zs, kSpotLowestZ, kSpotHighestZ, kUniformityBins),
                                               kUniformityBins - 1)});
    AddPairTest(result, "X with Z", xWithZ, kSpotRangeX, kSpotRangeZ);
    AddPairTest(result, "blue X with orange X", blueWithOrangeX, kSpotRangeX, kSpotRangeX);
    AddPairTest(result, "blue Z with orange Z", blueWithOrangeZ, kSpotRangeZ, kSpotRangeZ);
    AddPairTest(result, "blue X with the next kickoff's", blueWithNextX, kSpotRangeX, kSpotRangeX);
    AddPairTest(result, "blue Z with the next kickoff's", blueWithNextZ, kSpotRangeZ, kSpotRangeZ);
    return result;
}

void SpotCheck::OnMessageSent(const std::string& envelope, int senderGame) {
    const std::optional<std::string> content = FlitpostContent(envelope);
    if (!content) return;
    // OnSent also stores a right spot, so this call is what feeds Uniformity.
    if (auto wrong = OnSent(*content, senderGame)) Found(Violation::Kind::SpotRange, std::move(*wrong), true);
}

void SpotCheck::OnFinish(SimulatedMatch&) {
    const std::optional<UniformityResult> uniformity = Uniformity();
    // A run with too few spots is not a fault: its spread is simply not judged.
    if (!uniformity || uniformity->held()) return;
    std::string failed;
    for (const SpreadTest& test : uniformity->tests) {
        // Only the tests that fell below the threshold are named, each with its tail in two
        // significant digits: 0.00001234 is written as 1.2e-05.
        if (test.p >= kUniformitySignificance) continue;
        char tail[40];
        std::snprintf(tail, sizeof tail, " %.2g", test.p);
        failed += (failed.empty() ? "" : ", ") + test.name + tail;
    }
    char budget[40];
    std::snprintf(budget, sizeof budget, "%.2g", kUniformitySignificance);
    Found(Violation::Kind::SpotSpread, "the match host's " + std::to_string(uniformity->spots) +
                                           " goal spots are not spread as the rules draw them: chi-square tail " +
                                           failed + ", below " + budget);
}

// The count is added to what the metrics already hold, while the spread result replaces it, worked
// out afresh from all spots kept so far.
void SpotCheck::AddMetrics(CheckMetrics& metrics) const {
    metrics.spotsChecked += Spots();
    metrics.spotUniformity = Uniformity();
}

}  // namespace sim
