#pragma once
// What the plugin's settings page shows, top to bottom, as its design gives it: the window's title
// (the plugin's display name, which the host puts in the title bar), each widget's label, a
// separator, and the three credit lines under it. SettingsPageCheck holds what each game's host was
// asked to draw to these. The credit lines are the ones this build ships; a build that puts its own
// names in changes them here too.
#include <array>

namespace sim {

struct PageItem {
    const char* key;   // the output table's row
    const char* text;  // as drawn; empty for the separator, which draws no text
};

inline constexpr std::array<PageItem, 9> kSettingsPageItems{{
    {"page-title", "Flit Post"},
    {"page-move-orange", "Move orange's goal"},
    {"page-move-blue", "Move blue's goal"},
    {"page-show-goals", "Show new goals"},
    {"page-colour-label", "Line Color"},
    {"page-separator", ""},
    {"page-credit-commissioned", "Commissioned by a Flit Post player"},
    {"page-credit-channel", "Their video channel: not listed in this build"},
    {"page-credit-author", "Made by the Flit Post developers, who take requests for custom plugins"},
}};

}  // namespace sim
