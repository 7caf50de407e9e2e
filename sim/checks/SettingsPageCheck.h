#pragma once
// A click on a game's settings page, judged by the variable it must set: a box clicked shows the
// other state, and the variable it stands for must hold that state the tick after (a team switch is
// written on the game's next tick). What the games do afterwards (what is sent, what is drawn) is
// the other checks' business, told of the same change.
//
// And every text the page shows, from what the host's UI layer was asked to draw (the draw data read
// back, never the plugin): the window's title, each widget's label, the separator and the three
// credit lines, in the design's order (kSettingsPageItems), none missing and none other. Judged once
// for every load of the plugin in each game, the host showing the page for a frame as a player who
// opens it would, at the first countdown after the load and at the run's end; and as the page stands
// after each click on it.
#include <cstdint>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "checks/Check.h"

namespace host {
class DrawnScreen;
}

namespace sim {

// Every way the page drawn in `window` of `screen` departs from its design, one sentence each.
// `popup`: the colour picker's popup window, judged when it is up (its label stands in it).
std::vector<std::string> JudgePageTexts(const host::DrawnScreen& screen, const std::string& window,
                                        const std::string& popup = {});

class SettingsPageCheck : public Check {
public:
    void OnCountdown(SimulatedMatch& match, int kickoff) override;
    void OnSettingChanged(SimulatedMatch& match, const SettingChange& change) override;
    void OnFinish(SimulatedMatch& match) override;

private:
    void JudgeNewLoads(SimulatedMatch& match);
    void JudgeShown(SimulatedMatch& match, int game, const std::string& when);
    std::set<std::pair<int, std::uint64_t>> judged_;  // (game, the plugin's owner id)
};

}  // namespace sim
