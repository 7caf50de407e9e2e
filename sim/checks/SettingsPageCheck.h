#pragma once
// A click on a game's settings page, judged by the variable it must set: a box clicked shows the
// other state, and the variable it stands for must hold that state the tick after (a team switch is
// written on the game's next tick). What the games do afterwards (what is sent, what is drawn) is
// the other checks' business, told of the same change.
#include "checks/Check.h"

namespace sim {

class SettingsPageCheck : public Check {
public:
    void OnSettingChanged(SimulatedMatch& match, const SettingChange& change) override;
};

}  // namespace sim
