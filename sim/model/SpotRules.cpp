// The spread of goal spots: the chi-square test of a run's spots.
#include "model/SpotRules.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace sim {

namespace {

// The regularized lower incomplete gamma function P(a, x) by its series, for x < a + 1.
double LowerGammaSeries(double a, double x) {
    double term = 1.0 / a;
    double sum = term;
    for (int n = 1; n < 1000; ++n) {
        term *= x / (a + n);
        sum += term;
        if (std::fabs(term) < std::fabs(sum) * 1e-15) break;
    }
    return sum * std::exp(-x + a * std::log(x) - std::lgamma(a));
}

// The regularized upper incomplete gamma function Q(a, x) by its continued fraction (modified
// Lentz), for x >= a + 1.
double UpperGammaFraction(double a, double x) {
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

double ChiSquareTail(double value, int degrees) {
    if (!(value > 0.0)) return 1.0;
    const double a = 0.5 * degrees;
    const double x = 0.5 * value;
    return x < a + 1.0 ? 1.0 - LowerGammaSeries(a, x) : UpperGammaFraction(a, x);
}

double UniformChiSquare(const std::vector<int>& values, int lowest, int highest, int bins) {
    const std::int64_t range = std::int64_t{highest} - lowest + 1;
    std::vector<double> observed(static_cast<size_t>(bins), 0.0);
    for (int value : values)
        ++observed[static_cast<size_t>((std::int64_t{value} - lowest) * bins / range)];
    double statistic = 0.0;
    for (int bin = 0; bin < bins; ++bin) {
        // Whole numbers v with (v - lowest) * bins / range == bin.
        const std::int64_t first = (bin * range + bins - 1) / bins;
        const std::int64_t next = ((bin + 1) * range + bins - 1) / bins;
        const double expected = static_cast<double>(values.size()) * static_cast<double>(next - first) /
                                static_cast<double>(range);
        const double difference = observed[static_cast<size_t>(bin)] - expected;
        statistic += difference * difference / expected;
    }
    return statistic;
}

std::optional<int> PlainWholeNumber(const std::string& text) {

    size_t digits = text.size() > 0 && text[0] == '-' ? 1 : 0;
    if (digits >= text.size() || text.size() - digits > 9) return std::nullopt;
    for (size_t i = digits; i < text.size(); ++i)
        if (text[i] < '0' || text[i] > '9') return std::nullopt;
    if (text[digits] == '0' && text.size() - digits > 1) return std::nullopt;
    if (text == "-0") return std::nullopt;
    return std::atoi(text.c_str());
}


}  // namespace sim
