// The spread of goal spots: the chi-square tests of a run's spots, one coordinate and pairs.
#include "model/SpotRules.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace sim {

namespace {

// The regularized lower incomplete gamma function P(a, x) by its series, for x < a + 1.
double LowerGammaSeries(double a, double x) {
    // The series is 1/a + x/(a(a+1)) + x²/(a(a+1)(a+2)) and so on; with x below a + 1 each factor
    // x / (a + n) is under 1, so the terms shrink from the start.
    double term = 1.0 / a;
    double sum = term;
    for (int n = 1; n < 1000; ++n) {
        term *= x / (a + n);
        sum += term;
        if (std::fabs(term) < std::fabs(sum) * 1e-15) break;
    }
    // The factor x^a e^-x / Γ(a) is built from logarithms because the power and the gamma function
    // would each overflow at large a.
    return sum * std::exp(-x + a * std::log(x) - std::lgamma(a));
}

// The regularized upper incomplete gamma function Q(a, x) by its continued fraction (modified
// Lentz), for x >= a + 1.
double UpperGammaFraction(double a, double x) {
    // Stands in for a denominator that comes out as zero, so the divisions below stay finite.
    constexpr double kTiny = 1e-300;
    double b = x + 1.0 - a;
    double c = 1.0 / kTiny;
    double d = 1.0 / b;
    double h = d;
    for (int i = 1; i < 1000; ++i) {
        const double an = -i * (i - a);
        b += 2.0;
        d = an * d + b;
        if (std::fabs(d) < kTiny) d = kTiny;
        c = b + an / c;
        if (std::fabs(c) < kTiny) c = kTiny;
        d = 1.0 / d;
        const double step = d * c;
        h *= step;
        if (std::fabs(step - 1.0) < 1e-15) break;
    }
    return std::exp(-x + a * std::log(x) - std::lgamma(a)) * h;
}

}  // namespace

// The chance that a chi-square variable with `degrees` (above 0) exceeds `value`: Q(degrees / 2,
// value / 2). The branch picks the expansion that converges quickly; for value 2 and 2 degrees, a
// = 1 and x = 1 take the series, giving 1 - 0.632 = 0.368.
double ChiSquareTail(double value, int degrees) {
    // Written as a negation so that NaN, too, returns 1.
    if (!(value > 0.0)) return 1.0;
    const double a = 0.5 * degrees;
    const double x = 0.5 * value;
    return x < a + 1.0 ? 1.0 - LowerGammaSeries(a, x) : UpperGammaFraction(a, x);
}

namespace {

// Both ends count; widening first keeps the difference of two ints from overflowing.
std::int64_t RangeSize(SpotRange range) { return std::int64_t{range.highest} - range.lowest + 1; }

// `value` must lie in the range, as the result indexes the tallies unchecked. For 321 to 1709 in
// 10 bins, 459 gives 1380 / 1389 = 0 and 460 gives 1390 / 1389 = 1.
size_t BinOf(int value, SpotRange range, int bins) {
    return static_cast<size_t>((std::int64_t{value} - range.lowest) * bins / RangeSize(range));
}

// The share of the range's whole numbers v with (v - lowest) * bins / size == bin.
double BinShare(int bin, SpotRange range, int bins) {
    const std::int64_t size = RangeSize(range);
    // Rounding up finds the first offset that BinOf puts in this bin. With size 1389 and 10 bins,
    // bin 0 spans offsets 0 to 138 (139 numbers) but bin 9 spans 1251 to 1388 (138), so equal
    // shares would skew the statistic.
    const std::int64_t first = (bin * size + bins - 1) / bins;
    const std::int64_t next = ((bin + 1) * size + bins - 1) / bins;
    return static_cast<double>(next - first) / static_cast<double>(size);
}

}  // namespace

int UniformBin(int value, SpotRange range, int bins) { return static_cast<int>(BinOf(value, range, bins)); }

double UniformChiSquareOfCounts(const std::vector<std::int64_t>& counts, SpotRange range) {
    const int bins = static_cast<int>(counts.size());
    std::int64_t total = 0;
    for (std::int64_t count : counts) total += count;
    double statistic = 0.0;
    for (int bin = 0; bin < bins; ++bin) {
        // Zero when nothing was counted: the statistic is then NaN, for which ChiSquareTail
        // returns 1.
        const double expected = static_cast<double>(total) * BinShare(bin, range, bins);
        const double difference = static_cast<double>(counts[static_cast<size_t>(bin)]) - expected;
        statistic += difference * difference / expected;
    }
    return statistic;
}

// `cells` holds bins * bins counts, row by row, `first` choosing the row. Multiplying the two
// shares assumes independent coordinates, so a link between them raises the statistic even if each
// is uniform alone.
double UniformPairChiSquareOfCounts(const std::vector<std::int64_t>& cells, SpotRange first, SpotRange second,
                                    int bins) {
    const size_t side = static_cast<size_t>(bins);
    std::int64_t total = 0;
    for (std::int64_t count : cells) total += count;
    double statistic = 0.0;
    for (int row = 0; row < bins; ++row)
        for (int column = 0; column < bins; ++column) {
            const double expected =
                static_cast<double>(total) * BinShare(row, first, bins) * BinShare(column, second, bins);
            const double difference =
                static_cast<double>(cells[static_cast<size_t>(row) * side + static_cast<size_t>(column)]) - expected;
            statistic += difference * difference / expected;
        }
    return statistic;
}

double UniformChiSquare(const std::vector<int>& values, int lowest, int highest, int bins) {
    const SpotRange range{lowest, highest};
    std::vector<std::int64_t> counts(static_cast<size_t>(bins), 0);
    for (int value : values) ++counts[BinOf(value, range, bins)];
    return UniformChiSquareOfCounts(counts, range);
}

double UniformPairChiSquare(const std::vector<std::pair<int, int>>& pairs, SpotRange first, SpotRange second,
                            int bins) {
    const size_t side = static_cast<size_t>(bins);
    std::vector<std::int64_t> cells(side * side, 0);
    for (const auto& [a, b] : pairs) ++cells[BinOf(a, first, bins) * side + BinOf(b, second, bins)];
    return UniformPairChiSquareOfCounts(cells, first, second, bins);
}

// Accepts just the form std::to_string writes, up to nine digits: "+5", " 5", "007", "-" and "-0"
// give nothing.
std::optional<int> PlainWholeNumber(const std::string& text) {

    size_t digits = text.size() > 0 && text[0] == '-' ? 1 : 0;
    // Nine digits at most always fit an int, which atoi needs as it reports no overflow.
    if (digits >= text.size() || text.size() - digits > 9) return std::nullopt;
    for (size_t i = digits; i < text.size(); ++i)
        if (text[i] < '0' || text[i] > '9') return std::nullopt;
    if (text[digits] == '0' && text.size() - digits > 1) return std::nullopt;
    if (text == "-0") return std::nullopt;
    return std::atoi(text.c_str());
}


}  // namespace sim
