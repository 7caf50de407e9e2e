#pragma once
// How often a random search plays each row of the input table (InputTable): the share of its runs
// that set the row's option, every run for a row all runs play, none for a row nothing produces.
// Drawn, not played: the runs' options depend on the master seed alone.
#include <cstdint>
#include <string>
#include <vector>

namespace sim {

// Per row of kInputRows, in its order: the share from 0 to 1 of `runs` runs from `masterSeed`.
std::vector<double> InputShares(std::uint32_t masterSeed, int runs);

// As the docs give it: "every run", "none", or a whole percentage such as "25%".
std::string ShareText(double share, bool everyRun, bool produced);

}  // namespace sim
