#pragma once
// How often a random search plays each row of the input table (InputTable) and each of its
// classes: the share of its runs that set the row's option (every run for a row all runs play,
// none for a row nothing produces), and per class the share of runs whose plan plays it, told from
// the plan's setup and its kickoffs as drawn (each kickoff's shots, views and change). Drawn, not
// played: the runs' plans depend on the master seed alone.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "explore/SwarmDraw.h"
#include "options/InputTable.h"

namespace sim {

// Per row of kInputRows, in its order: the share from 0 to 1 of `runs` runs from `masterSeed`.
std::vector<double> InputShares(std::uint32_t masterSeed, int runs);

// As the docs give it: "every run", "none", or a whole percentage such as "25%".
std::string ShareText(double share, bool everyRun, bool produced);

// A drawn run with its kickoffs drawn out, as its classes are told from it.
struct DrawnRun {
    const SwarmRun& run;
    std::vector<PlannedKickoff> kickoffs;  // in the order they are played
};

// A class of a row of the input table that a drawn run plays or not. Every class a row writes is
// here, but one that says in brackets why the search does not play it ("(none: ...)", "(not yet:
// ...)"): a class added to a row's text is measured too, or the tests say it is not.
struct InputClass {
    const char* row;   // its row's key
    const char* name;  // one of the row's classes, as they are written there ("; " between two)
    bool (*plays)(const DrawnRun& run);
};

extern const std::vector<InputClass> kInputClasses;

// The classes of a row as they are written, in order.
std::vector<std::string_view> ClassesOf(const InputRow& row);
// Whether a class says why the search does not play it.
bool UnplayedClass(std::string_view name);

// Per entry of kInputClasses, in its order: the share from 0 to 1 of `runs` runs from `masterSeed`.
std::vector<double> InputClassShares(std::uint32_t masterSeed, int runs);

// The classes of `row` as the docs give them, each measured one followed by its share:
// "1 game, 5%; 2 to 4, 76%; 5 to 16, 19%; 16 (the most), 2%", a share below 1% to two places; one the search does not play as it is written.
std::string ClassesWithShares(const InputRow& row, const std::vector<double>& classShares);

}  // namespace sim
