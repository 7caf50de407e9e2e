#pragma once
// Command-line value checks that say what is wrong in plain words: "not a number" before "not in
// range", no NaN or infinity, the accepted form of a colour, and switches that are 0 or 1.
#include <CLI/CLI.hpp>

#include <cstdint>

namespace sim {

// A whole number from `lowest` to `highest`.
CLI::Validator WholeNumber(std::int64_t lowest, std::int64_t highest);
// A finite decimal number from `lowest` to `highest`.
CLI::Validator FiniteNumber(double lowest, double highest);
// "#RRGGBBAA" or "#RRGGBB" in hexadecimal digits.
CLI::Validator ColourText();
// A switch: exactly 0, 1, true or false.
CLI::Validator YesNo();
// A file that exists, its name read as UTF-8 (CLI11's own check reads it in the ANSI code page on
// Windows).
CLI::Validator ExistingFile();

}  // namespace sim
