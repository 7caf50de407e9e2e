#include "checks/SettingsPageCheck.h"

#include <cmath>
#include <cstdio>
#include <optional>

#include "host/CVarRegistry.h"
#include "match/SimulatedMatch.h"

namespace sim {

namespace {

// Each component typed is a whole number from 0 to 255; the page keeps it as that number over 255
// in Dear ImGui's float and multiplies it back by 255 in float: two roundings of a value below 256,
// each at most half a unit in the last place (2^-16), so 1/1000 is far above any honest error and
// far below the 1 a component one off would be.
constexpr float kTypedComponentTolerance = 1e-3f;

bool SameColour(const LinearColor& held, const std::string& typed) {
    const std::optional<LinearColor> asked = host::ParseColorText(typed);
    return asked && std::fabs(held.R - asked->R) <= kTypedComponentTolerance &&
           std::fabs(held.G - asked->G) <= kTypedComponentTolerance &&
           std::fabs(held.B - asked->B) <= kTypedComponentTolerance &&
           std::fabs(held.A - asked->A) <= kTypedComponentTolerance;
}

std::string ColourText(const LinearColor& colour) {
    char text[80];
    std::snprintf(text, sizeof text, "(%.3f, %.3f, %.3f, %.3f)", static_cast<double>(colour.R),
                  static_cast<double>(colour.G), static_cast<double>(colour.B), static_cast<double>(colour.A));
    return text;
}

}  // namespace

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
    if (variable != nullptr && variable->holdsColor()) {
        if (!SameColour(variable->color(), change.value))
            Found(Violation::Kind::SettingsPage, "after " + change.how + " in " + game + ", " + change.variable +
                                                     " holds " + ColourText(variable->color()) + " where the player typed " +
                                                     change.value);
        return;
    }
    if (holds != change.value)
        Found(Violation::Kind::SettingsPage, "after " + change.how + " in " + game + ", " + change.variable +
                                                 " holds " + holds + " where the box asks for " + change.value);
}

}  // namespace sim
