#pragma once
// Counts in the words the simulator prints: "1 kickoff", "3 kickoffs".
#include <string>

namespace sim {

// The ending a count of `n` gives an English noun: nothing for one, "s" otherwise.
inline const char* PluralEnding(long long n) { return n == 1 ? "" : "s"; }

// "1 kickoff", "2 kickoffs".
inline std::string Plural(long long n, const char* word) { return std::to_string(n) + " " + word + PluralEnding(n); }

}  // namespace sim
