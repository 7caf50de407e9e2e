#pragma once
// Goal spots as the rules draw them: the match host draws each spot as whole numbers, X from
// -2051 to 2051 and Z from 321 to 1709, every value equally likely and every draw apart from every
// other; no other game draws any. A spot out of range or not a whole number written plainly breaks
// the run at once. Over a run of kSpotsForUniformity spots or more, chi-square tests say whether
// the spots are spread as the rules draw them:
//   - X alone and Z alone, each over kUniformityBins equal bins;
//   - pairs the rules draw apart, each over kPairBins x kPairBins cells against the product of two
//     uniform laws: X with Z of one spot; the blue with the orange spot of one kickoff, X and Z;
//     a kickoff's blue spot with the next kickoff's, X and Z (kickoffs 1 with 2, 3 with 4, ..., so
//     that no spot is in two pairs). A pair test runs once it has kPairsForJoint pairs.
// Each test fails below kUniformitySignificance, the false-alarm budget kSpreadFalseAlarms shared
// evenly by the kSpreadTests tests: a correct plugin then fails about one long run in 5,000.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace sim {

inline constexpr int kSpotLowestX = -2051;
inline constexpr int kSpotHighestX = 2051;
inline constexpr int kSpotLowestZ = 321;
inline constexpr int kSpotHighestZ = 1709;
inline constexpr int kSpotsForUniformity = 300;
inline constexpr int kUniformityBins = 10;
inline constexpr int kPairBins = 5;
// Five pairs expected in each of the 25 cells: the chi-square law holds well enough from there.
inline constexpr int kPairsForJoint = 125;
inline constexpr int kSpreadTests = 7;
inline constexpr double kSpreadFalseAlarms = 2e-4;
inline constexpr double kUniformitySignificance = kSpreadFalseAlarms / kSpreadTests;

// A whole-number range, both ends included.
struct SpotRange {
    int lowest;
    int highest;
};
inline constexpr SpotRange kSpotRangeX{kSpotLowestX, kSpotHighestX};
inline constexpr SpotRange kSpotRangeZ{kSpotLowestZ, kSpotHighestZ};

// The chance that a chi-square variable with `degrees` degrees of freedom is at least `value`.
double ChiSquareTail(double value, int degrees);

// Chi-square statistic of `values` (each from `lowest` to `highest`) against the uniform law over
// that whole-number range, in `bins` bins of nearly equal width; expected counts follow the number
// of whole numbers in each bin.
double UniformChiSquare(const std::vector<int>& values, int lowest, int highest, int bins);

// Chi-square statistic of `pairs` against two independent uniform laws over `first` and `second`:
// `bins` bins of each range as above, expected counts the product of the two bins' shares. It has
// bins * bins - 1 degrees of freedom.
double UniformPairChiSquare(const std::vector<std::pair<int, int>>& pairs, SpotRange first, SpotRange second,
                            int bins);

// The same statistics from counts kept as values arrive, so that a long run keeps no list:
// UniformBin is the bin (from 0) of `bins` over `range` that holds `value`; `counts` holds how many
// values fell in each bin (its size the number of bins), `cells` how many pairs fell in each cell,
// row by row (the first value's bin, then the second's; bins * bins of them). Equal counts give the
// same statistic, to the last bit, as the lists above.
int UniformBin(int value, SpotRange range, int bins);
double UniformChiSquareOfCounts(const std::vector<std::int64_t>& counts, SpotRange range);
double UniformPairChiSquareOfCounts(const std::vector<std::int64_t>& cells, SpotRange first, SpotRange second,
                                    int bins);

// A whole number written plainly, as spots are sent: an optional "-", then digits without a
// leading zero; nothing for any other text.
std::optional<int> PlainWholeNumber(const std::string& text);

// One test of the spread: what it compares (as the summary words it) and its chi-square tail.
struct SpreadTest {
    std::string name;
    double p = 1.0;
};

struct UniformityResult {
    int spots = 0;
    std::vector<SpreadTest> tests;  // X and Z always, then the pair tests with enough pairs
    double significance = kUniformitySignificance;  // each test fails below it
    bool held() const {
        for (const SpreadTest& test : tests)
            if (test.p < significance) return false;
        return true;
    }
};

}  // namespace sim
