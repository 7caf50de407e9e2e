#pragma once
// Goal spots as the rules draw them: the match host draws each spot as whole numbers, X from
// -2051 to 2051 and Z from 321 to 1709, every value equally likely; no other game draws any.
// A spot out of range or not a whole number written plainly breaks the run at once. Over a run of
// kSpotsForUniformity spots or more, a chi-square test of X and of Z over kUniformityBins equal
// bins tells whether they are uniform, and fails below kUniformitySignificance: a correct plugin
// then fails one run in about 5,000 (two tests at 1 in 10,000 each).
#include <optional>
#include <string>
#include <vector>

namespace sim {

inline constexpr int kSpotLowestX = -2051;
inline constexpr int kSpotHighestX = 2051;
inline constexpr int kSpotLowestZ = 321;
inline constexpr int kSpotHighestZ = 1709;
inline constexpr int kSpotsForUniformity = 300;
inline constexpr int kUniformityBins = 10;
inline constexpr double kUniformitySignificance = 1e-4;

// The chance that a chi-square variable with `degrees` degrees of freedom is at least `value`.
double ChiSquareTail(double value, int degrees);

// Chi-square statistic of `values` (each from `lowest` to `highest`) against the uniform law over
// that whole-number range, in `bins` bins of nearly equal width; expected counts follow the number
// of whole numbers in each bin.
double UniformChiSquare(const std::vector<int>& values, int lowest, int highest, int bins);

// A whole number written plainly, as spots are sent: an optional "-", then digits without a
// leading zero; nothing for any other text.
std::optional<int> PlainWholeNumber(const std::string& text);

struct UniformityResult {
    int spots = 0;
    double pX = 1.0;
    double pZ = 1.0;
    bool held() const { return pX >= kUniformitySignificance && pZ >= kUniformitySignificance; }
};

}  // namespace sim
