#include "checks/SettingsPageCheck.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <optional>

#include "host/CVarRegistry.h"
#include "host/Host.h"
#include "host/settings/SettingsWindow.h"
#include "match/SimulatedMatch.h"
#include "model/SettingsPageTexts.h"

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

constexpr const char* kPagePlugin = "Flitpost";
// The popup the swatch opens, as the page names it.
constexpr const char* kPickerPopup = "Line Color selector";
constexpr const char* kPickerLabel = "Line Color";

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

// The window's extent, from the solid quads it drew (its title bar and background among them).
std::optional<host::ScreenRect> WindowExtent(const host::DrawnScreen& screen, const std::string& window) {
    std::optional<host::ScreenRect> extent;
    for (const host::DrawnQuad& quad : screen.quads) {
        if (quad.window != window) continue;
        if (!extent) extent = quad.rect;
        extent->min.x = std::min(extent->min.x, quad.rect.min.x);
        extent->min.y = std::min(extent->min.y, quad.rect.min.y);
        extent->max.x = std::max(extent->max.x, quad.rect.max.x);
        extent->max.y = std::max(extent->max.y, quad.rect.max.y);
    }
    return extent;
}

// A separator is a line of one colour across the window, below `above` and over `belowY`: some
// colour's vertices in that band reach across at least nine tenths of the window's width (Dear
// ImGui draws it from the window's left edge to its right, where nothing else on the page is that
// wide and of one colour).
bool SeparatorBetween(const host::DrawnScreen& screen, const std::string& window, float aboveY, float belowY,
                      const host::ScreenRect& extent) {
    std::uint32_t index = 0;
    while (index < screen.windows.size() && screen.windows[index] != window) ++index;
    std::map<std::uint32_t, std::pair<float, float>> spans;  // packed colour: least and most x
    for (const host::DrawnVertex& v : screen.vertices) {
        if (v.windowIndex != index || v.position.y <= aboveY || v.position.y >= belowY) continue;
        const std::uint32_t colour = static_cast<std::uint32_t>(v.colour.r) | (static_cast<std::uint32_t>(v.colour.g) << 8) |
                                     (static_cast<std::uint32_t>(v.colour.b) << 16) |
                                     (static_cast<std::uint32_t>(v.colour.a) << 24);
        if (v.colour.a == 0) continue;  // an anti-aliasing fringe's outer edge
        auto [at, added] = spans.emplace(colour, std::make_pair(v.position.x, v.position.x));
        if (!added) {
            at->second.first = std::min(at->second.first, v.position.x);
            at->second.second = std::max(at->second.second, v.position.x);
        }
    }
    for (const auto& [colour, span] : spans)
        if (span.second - span.first >= 0.9f * extent.Width()) return true;
    return false;
}

}  // namespace

std::vector<std::string> JudgePageTexts(const host::DrawnScreen& screen, const std::string& window,
                                        const std::string& popup) {
    std::vector<std::string> problems;
    std::vector<const host::DrawnText*> drawn = screen.TextsIn(window);
    std::vector<const char*> designed;
    for (const PageItem& item : kSettingsPageItems)
        if (*item.text != '\0') designed.push_back(item.text);
    const size_t common = std::min(drawn.size(), designed.size());
    for (size_t i = 0; i < common; ++i)
        if (drawn[i]->text != designed[i])
            problems.push_back("the page draws " + Quoted(drawn[i]->text) + " where its design shows " +
                               Quoted(designed[i]) + " (its text " + std::to_string(i + 1) + ")");
    for (size_t i = common; i < drawn.size(); ++i)
        problems.push_back("the page draws " + Quoted(drawn[i]->text) + " beyond the texts of its design");
    for (size_t i = common; i < designed.size(); ++i)
        problems.push_back("the page never draws " + Quoted(designed[i]));

    // The separator stands between the colour's row and the first credit line.
    const std::optional<host::ScreenRect> extent = WindowExtent(screen, window);
    const host::DrawnText* colourRow = nullptr;
    const host::DrawnText* firstCredit = nullptr;
    for (const host::DrawnText* text : drawn) {
        if (text->text == kPickerLabel && colourRow == nullptr) colourRow = text;
        else if (colourRow != nullptr && firstCredit == nullptr) firstCredit = text;
    }
    if (colourRow != nullptr && extent &&
        !SeparatorBetween(screen, window, colourRow->rect.max.y,
                          firstCredit != nullptr ? firstCredit->rect.min.y : extent->max.y, *extent))
        problems.push_back("the page draws no separator line between " + Quoted(kPickerLabel) + " and the credit lines");

    if (!popup.empty() && screen.HasWindow(popup) && screen.FindText(kPickerLabel, popup) == nullptr)
        problems.push_back("the colour picker's popup does not show its label " + Quoted(kPickerLabel));
    return problems;
}

void SettingsPageCheck::JudgeShown(SimulatedMatch& match, int game, const std::string& when) {
    host::SettingsWindow& window = match.game(game).settingsWindow();
    if (!window.Page().rendered) return;
    const std::string where = "game " + std::to_string(game + 1) + "'s settings page (" + when + "): ";
    for (const std::string& problem :
         JudgePageTexts(window.Screen(), window.WindowName(), window.PopupWindowName(kPickerPopup)))
        Found(Violation::Kind::SettingsPage, where + problem);
}

// Nothing in a run shows the page unless a player clicks on it, so the host shows it for a frame,
// with no input, once for each load: the page reads its variables and writes nothing then.
void SettingsPageCheck::JudgeNewLoads(SimulatedMatch& match) {
    for (int game = 0; game < match.GameCount(); ++game) {
        host::Host& host = match.game(game);
        const std::uint64_t owner = host.plugins().OwnerOf(kPagePlugin);
        if (owner == 0 || !judged_.insert({game, owner}).second) continue;
        host::SettingsWindow& window = host.settingsWindow();
        if (!window.IsOpen() && !window.Open(kPagePlugin)) continue;
        window.Idle();
        JudgeShown(match, game, "as shown");
    }
}

void SettingsPageCheck::OnCountdown(SimulatedMatch& match, int) { JudgeNewLoads(match); }

void SettingsPageCheck::OnFinish(SimulatedMatch& match) { JudgeNewLoads(match); }

void SettingsPageCheck::OnSettingChanged(SimulatedMatch& match, const SettingChange& change) {
    JudgeNewLoads(match);
    if (!change.onPage) return;
    if (change.clicked) JudgeShown(match, change.game, "after " + change.how);
    const std::string game = "game " + std::to_string(change.game + 1);
    if (!change.clicked) {
        Found(Violation::Kind::SettingsPage, game + "'s settings page shows no box for " + change.variable +
                                                 " to click (" + change.how + ")");
        return;
    }
    const host::CVar* variable = match.game(change.game).cvars().Find(change.variable);
    const std::string holds = variable != nullptr ? variable->text() : std::string("nothing (no such variable)");
    if (variable != nullptr && variable->holdsColor()) {
        // The colour held, typed again field by field: the picker reports no change, so the page
        // writes nothing (the host's count of writes, one leaving the value as it was included).
        if (change.pickedHeld && change.writes > 0)
            Found(Violation::Kind::SettingsPage, change.how + " in " + game + " wrote " + change.variable + " " +
                                                     std::to_string(change.writes) +
                                                     (change.writes == 1 ? " time" : " times") +
                                                     ", where a pick that changes nothing writes nothing");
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
