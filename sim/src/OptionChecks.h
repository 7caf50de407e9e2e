#pragma once
// Command-line value checks that say what is wrong in plain words: "not a number" before "not in
// range", no NaN or infinity, and the accepted form of a colour.
#include <CLI/CLI.hpp>

#include <cstdint>

namespace sim {

// A whole number from `lowest` to `highest`.
CLI::Validator WholeNumber(std::int64_t lowest, std::int64_t highest);
// A finite decimal number from `lowest` to `highest`.
CLI::Validator FiniteNumber(double lowest, double highest);
// "#RRGGBBAA" or "#RRGGBB" in hexadecimal digits.
CLI::Validator ColourText();

}  // namespace sim
