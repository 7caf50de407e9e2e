#pragma once
// How often a random search plays each row of the input table (InputTable): the share of its runs
// that set the row's option, every run for a row all runs play, none for a row nothing produces;
// and for the rows whose classes the draw decides, the share of runs that play each class.
// Drawn, not played: the runs' options depend on the master seed alone.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "explore/SwarmDraw.h"
#include "options/InputTable.h"

namespace sim {

// Per row of kInputRows, in its order: the share from 0 to 1 of `runs` runs from `masterSeed`.
std::vector<double> InputShares(std::uint32_t masterSeed, int runs);

// As the docs give it: "every run", "none", or a whole percentage such as "25%".
std::string ShareText(double share, bool everyRun, bool produced);

// A class of a row of the input table that a drawn run plays or not, told from its plan. Every class
// a row writes is listed here once a row has one here, so that a class added to the row's text is
// measured too.
struct InputClass {
    const char* row;   // its row's key
    const char* name;  // one of the row's classes, as they are written there ("; " between two)
    bool (*plays)(const SwarmRun& run);
};

extern const std::array<InputClass, 10> kInputClasses;

// Per entry of kInputClasses, in its order: the share from 0 to 1 of `runs` runs from `masterSeed`.
std::vector<double> InputClassShares(std::uint32_t masterSeed, int runs);

// The classes of `row` as the docs give them, each measured one followed by its share:
// "1 game, 5%; 2 to 4, 76%; 5 to 16, 19%". A row with no measured class as it is written.
std::string ClassesWithShares(const InputRow& row, const std::vector<double>& classShares);

}  // namespace sim
