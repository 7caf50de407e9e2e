#include "checks/SettingsPageCheck.h"

#include "match/SimulatedMatch.h"

namespace sim {

void SettingsPageCheck::OnSettingChanged(SimulatedMatch& match, const SettingChange& change) {
    if (!change.onPage) return;
    const std::string game = "game " + std::to_string(change.game + 1);
    if (!change.clicked) {
        Found(Violation::Kind::SettingsPage, game + "'s settings page shows no box for " + change.variable +
                                                 " to click (" + change.how + ")");
        return;
    }
    const host::CVar* variable = match.game(change.game).cvars().Find(change.variable);
    const std::string holds = variable != nullptr ? variable->text() : std::string("nothing (no such variable)");
    if (holds != change.value)
        Found(Violation::Kind::SettingsPage, "after " + change.how + " in " + game + ", " + change.variable +
                                                 " holds " + holds + " where the box asks for " + change.value);
}

}  // namespace sim
