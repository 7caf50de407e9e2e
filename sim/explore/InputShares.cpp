/*
 * Draws the options of each run without playing it, counts per input row the runs that have it,
 * and divides by the number of runs.
 */
#include "explore/InputShares.h"

#include <cmath>

#include "explore/SwarmDraw.h"
#include "options/InputTable.h"

namespace sim {

std::vector<double> InputShares(std::uint32_t masterSeed, int runs) {
    std::vector<int> playing(kInputRows.size(), 0);
    for (int index = 0; index < runs; ++index) {
        const SwarmRun run = DrawSwarmRun(masterSeed, index);
        for (size_t row = 0; row < kInputRows.size(); ++row) {
            const InputRow& input = kInputRows[row];
            // A row with no option of its own counts for each run, provided something produces it;
            // otherwise the run must have drawn its option.
            bool plays = input.swarmOption == nullptr && *input.produced != '\0';
            for (const std::string& option : run.drawnOptions)
                plays = plays || (input.swarmOption != nullptr && option == input.swarmOption);
            if (plays) ++playing[row];
        }
    }
    std::vector<double> shares;
    for (const int count : playing) shares.push_back(runs > 0 ? static_cast<double>(count) / runs : 0.0);
    return shares;
}

std::string ShareText(double share, bool everyRun, bool produced) {
    if (!produced) return "none";
    if (everyRun) return "every run";
    // Rounded to the nearest whole: 0.254 gives "25%", and 0.004 gives "0%", not "none".
    return std::to_string(static_cast<int>(std::lround(share * 100.0))) + "%";
}

}  // namespace sim
