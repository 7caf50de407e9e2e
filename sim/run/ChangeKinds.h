#pragma once
// What a player changes mid-kickoff (--changes), one row per kind: six settings through a game's
// console, three with a click on a box of its settings page, where the row holds the box's label as
// a player reads it, the plugin's object created again in its library kept loaded, and its library
// closed and opened again. The draw
// takes the kinds in turn (DrawnChanges), the runner makes each as its row says
// (MatchRunner::ChangeSetting), and the help names the boxes from here.
#include <array>
#include <string>

namespace sim {

// ObjectAgain: "plugin recreate NAME" in the console, where the row's variable is the plugin's
// name: the host unloads the plugin, keeps its library loaded and creates the object again, which
// must register the module's current values as its numeric defaults and keep what the module held.
// LibraryAgain: "plugin reload NAME": the host unloads the plugin, closes its library and loads
// it again, a fresh module at its initial values while the host's variables keep theirs.
enum class ChangeWay { Console, Page, ObjectAgain, LibraryAgain };
// What a change does to the variable: a switch flips, a number or a colour is drawn (one the
// variable already holds is moved, so that a change always changes something); Nothing for a
// change that sets no variable.
enum class ChangeValue { Switch, Number, Colour, Nothing };

struct ChangeKind {
    const char* variable;
    ChangeWay way;
    ChangeValue value;
    int low = 0;   // a Number's range
    int high = 0;
    const char* pageLabel = "";  // a Page change's box
};

inline constexpr std::array<ChangeKind, 11> kChangeKinds{{
    {"flit_post_blue", ChangeWay::Console, ChangeValue::Switch},
    {"flit_post_orange", ChangeWay::Console, ChangeValue::Switch},
    {"flit_post_render", ChangeWay::Console, ChangeValue::Switch},
    // The numbers take any whole number a player types: 0 and below play too.
    {"flit_post_num_slices", ChangeWay::Console, ChangeValue::Number, -2, 24},
    {"flit_post_line_width", ChangeWay::Console, ChangeValue::Number, -2, 12},
    {"flit_post_line_color", ChangeWay::Console, ChangeValue::Colour},
    {"flit_post_blue", ChangeWay::Page, ChangeValue::Switch, 0, 0, "Move orange's goal"},
    {"flit_post_orange", ChangeWay::Page, ChangeValue::Switch, 0, 0, "Move blue's goal"},
    {"flit_post_render", ChangeWay::Page, ChangeValue::Switch, 0, 0, "Show new goals"},
    {"Flitpost", ChangeWay::ObjectAgain, ChangeValue::Nothing},
    {"Flitpost", ChangeWay::LibraryAgain, ChangeValue::Nothing},
}};
inline constexpr int kChangeKindCount = static_cast<int>(kChangeKinds.size());

// The settings page's colour swatch: a click opens the picker a colour change may be made in.
inline constexpr const char* kColourSwatchLabel = "Line Color";

// The label of the settings page's box for `variable`; empty when the page has none.
inline std::string PageLabelOf(const std::string& variable) {
    for (const ChangeKind& kind : kChangeKinds)
        if (kind.way == ChangeWay::Page && variable == kind.variable) return kind.pageLabel;
    return "";
}

}  // namespace sim
