/*
 * Measures how often a search from one master seed plays each input and each class of an input's
 * values, and words the shares as text. Both counts draw the search's runs by number: InputShares
 * looks at the options a run drew, while InputClassShares also lays out the run's kickoffs and
 * puts the whole to the test of each entry in kInputClasses. The resulting shares are tied to that
 * table by position, and ClassesWithShares ties the table to a row's own wording by exact text, so
 * the names in both places must agree. The table is built at program start, so static initialisers
 * elsewhere must not rely on it.
 */
#include "explore/InputShares.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "run/ChangeKinds.h"
#include "run/Shots.h"

namespace sim {

namespace {

std::string Percent(double share) { return std::to_string(static_cast<int>(std::lround(share * 100.0))) + "%"; }

// A class's share, one below 1% to two places, so that a class drawn now and then shows as drawn.
std::string ClassPercent(double share) {
    // Exactly zero stays "0%", so a class that was not drawn at all looks different from a rare
    // one.
    if (share <= 0.0 || share >= 0.01) return Percent(share);
    // Only shares between 0 and 0.01 get here, so the longest text is "1.00%" (0.00999 rounds up
    // to it), well inside the buffer.
    char text[16];
    // One run in 400 is a share of 0.0025 and is written "0.25%".
    std::snprintf(text, sizeof text, "%.2f%%", share * 100.0);
    return text;
}

// A reference into the run handed in: use it while that run lives.
const MatchSetup& Setup(const DrawnRun& r) { return r.run.plan.setup; }

// ---- What a run's kickoffs play ----------------------------------------------------------------

template <typename Test>
bool AnyKickoff(const DrawnRun& r, Test test) {
    // One kickoff that passes is enough, and a run with no kickoffs passes no test.
    return std::any_of(r.kickoffs.begin(), r.kickoffs.end(), test);
}

bool AimedAt(const DrawnRun& r, Aim aim) {
    return AnyKickoff(r, [aim](const PlannedKickoff& k) {
        // A kickoff may hold several shots with different aims, so one run can count for several
        // of the "ball" classes.
        return std::any_of(k.shots.begin(), k.shots.end(), [aim](const PlannedShot& s) { return s.aim == aim; });
    });
}

template <typename Test>
bool AnyChange(const DrawnRun& r, Test test) {
    // A kickoff without a change is passed over before the dereference, so the tests built on this
    // can read their change without checking for one.
    return AnyKickoff(r, [&test](const PlannedKickoff& k) { return k.change && test(*k.change); });
}

// A change of `variable` made the way `way` says.
bool Changed(const DrawnRun& r, const char* variable, ChangeWay way) {
    // The way is compared first, so the variable's name is only looked at for a change made in
    // that way. A colour picked on the page is left out here: the "setting-page-colour" classes
    // count those by pickedOnPage and pickHeld.
    return AnyChange(r, [variable, way](const DrawnChange& c) {
        return c.Kind().way == way && std::string(c.Kind().variable) == variable && !c.pickedOnPage;
    });
}

// Typed in the console or ticked on the page, either counts as a flip. The new value is not looked
// at, only that the variable was changed.
bool Flipped(const DrawnRun& r, const char* variable) {
    return Changed(r, variable, ChangeWay::Console) || Changed(r, variable, ChangeWay::Page);
}

// A number typed for `variable` in [low, high].
bool Typed(const DrawnRun& r, const char* variable, int low, int high) {
    // Both ends belong to the range: "1" is in [1, 1] and "0" in [-1000, 0]. Only console changes
    // are considered, so a value set on the page does not count as typed.
    return AnyChange(r, [=](const DrawnChange& c) {
        if (c.Kind().way != ChangeWay::Console || std::string(c.Kind().variable) != variable) return false;
        // stoi throws on text that does not begin with a number, so the check of the variable has
        // to come first, and Typed may only be asked about variables whose typed values are whole
        // numbers.
        const int value = std::stoi(c.value);
        return value >= low && value <= high;
    });
}

// ---- Colours: "#RRGGBBAA" ----------------------------------------------------------------------

int Channel(const std::string& colour, int channel) {
    // Text of another shape gives -1, which equals no channel value and lies in no alpha range, so
    // callers need no check of their own.
    if (colour.size() != 9 || colour[0] != '#') return -1;
    // Channels count from 0 in the order red, green, blue, alpha, two hex digits each after the
    // "#". In "#FFD400FF" channel 1 starts at position 3: "D4", which is 212.
    return std::stoi(colour.substr(1 + 2 * static_cast<size_t>(channel), 2), nullptr, 16);
}

// The colours a run sets: its setup's and each typed or picked one.
bool AnyColour(const DrawnRun& r, int channel, int value) {
    // The colour the run starts with counts even if a later change replaces it. One colour can
    // fill several classes: "#FFD400FF" is red 255, blue 0 and alpha 255 at once.
    if (Channel(Setup(r).lineColor, channel) == value) return true;
    return AnyChange(r, [=](const DrawnChange& c) {
        // The kind's value type is asked rather than its way, so console and page colours both
        // count, and numbers typed for other variables are not read as colours.
        return c.Kind().value == ChangeValue::Colour && Channel(c.value, channel) == value;
    });
}

// The change's game is not looked at, unlike in ObjectAgainIn.
bool LibraryAgain(const DrawnRun& r) {
    return AnyChange(r, [](const DrawnChange& c) { return c.Kind().way == ChangeWay::LibraryAgain; });
}

// Game 0 is the match host's and any other number a client's. Comparing the two truths covers both
// cases: with matchHost false, a change in game 2 passes and one in game 0 does not.
bool ObjectAgainIn(const DrawnRun& r, bool matchHost) {
    return AnyChange(r, [matchHost](const DrawnChange& c) {
        return c.Kind().way == ChangeWay::ObjectAgain && (c.game == 0) == matchHost;
    });
}

bool FreshInstall(const DrawnRun& r) {
    const MatchSetup& s = Setup(r);
    // These values repeat the registered defaults, so a default that changes must be changed here
    // too. Only the setup is compared: a setting changed during a kickoff does not make the
    // install less fresh. The other "install" class is this test negated, so a run counts in
    // exactly one of the two.
    return !s.blueSwitch && !s.orangeSwitch && !s.renderGoals && s.lineColor == "#000000FF" && s.backWall == 5015;
}

// For classes that hold in whatever run is drawn, such as "two goals": their share is 100% as soon
// as one run is counted.
bool Always(const DrawnRun&) { return true; }

}  // namespace

// In the order of the rows, each row's classes in its order.
const std::vector<InputClass> kInputClasses{
    // Host calls.
    {"games", "1 game", [](const DrawnRun& r) { return Setup(r).games == 1; }},
    {"games", "2 to 4", [](const DrawnRun& r) { return Setup(r).games >= 2 && Setup(r).games <= 4; }},
    {"games", "5 to 16", [](const DrawnRun& r) { return Setup(r).games >= 5 && Setup(r).games <= 16; }},
    {"games", "16 (the most)", [](const DrawnRun& r) { return Setup(r).games == 16; }},
    {"match-online", "playlist 24", [](const DrawnRun& r) { return Setup(r).games > 1 && Setup(r).playlistId == 24; }},
    {"match-online", "another playlist", [](const DrawnRun& r) { return Setup(r).games > 1 && Setup(r).playlistId != 24; }},
    // A kickoff ends in a goal where a shot goes in at an end that is on, or through the goal mouth
    // of one that is off.
    {"match-replay", "the goal's replay, after a kickoff that ends in a goal, in every game",
     [](const DrawnRun& r) {
         // Any one of these aims, in any kickoff of the run, is enough. Shots on the edge, outside
         // it or at the wall elsewhere do not count as ending in a goal.
         return AimedAt(r, Aim::RelocatedGoal) || AimedAt(r, Aim::EdgeInside) || AimedAt(r, Aim::GoalMouth);
     }},
    {"match-missing", "an online game the host cannot give", [](const DrawnRun& r) { return Setup(r).games > 1; }},
    {"match-missing", "an online game without a playlist",
     [](const DrawnRun& r) { return Setup(r).games > 1 && r.kickoffs.size() >= 2; }},
    {"match-missing", "no match at all", [](const DrawnRun& r) { return Setup(r).games > 1 && r.kickoffs.size() >= 3; }},
    {"goals", "two goals", Always},
    {"ball", "through the relocated goal", [](const DrawnRun& r) { return AimedAt(r, Aim::RelocatedGoal); }},
    {"ball", "on its edge", [](const DrawnRun& r) { return AimedAt(r, Aim::EdgeOn); }},
    {"ball", "half a unit outside its edge", [](const DrawnRun& r) { return AimedAt(r, Aim::EdgeOutside); }},
    {"ball", "half a unit inside its edge", [](const DrawnRun& r) { return AimedAt(r, Aim::EdgeInside); }},
    {"ball", "the wall elsewhere", [](const DrawnRun& r) { return AimedAt(r, Aim::Wall); }},
    {"ball", "the game's own goal mouth", [](const DrawnRun& r) { return AimedAt(r, Aim::GoalMouth); }},
    // Every shot flies towards its wall, judged at each tick before it gets there.
    {"ball", "moving inward", [](const DrawnRun& r) { return AnyKickoff(r, [](const PlannedKickoff& k) { return !k.shots.empty(); }); }},
    {"ball", "not reaching the wall", [](const DrawnRun& r) { return AnyKickoff(r, [](const PlannedKickoff& k) { return !k.shots.empty(); }); }},
    {"camera", "facing each back wall whole", Always},
    {"camera",
     "drawn from the seed: anywhere in the field, close to a wall (the near plane cuts the goal), a goal at "
     "the view's edge or corner",
     [](const DrawnRun& r) { return AnyKickoff(r, [](const PlannedKickoff& k) { return k.views > 0; }); }},
    {"relay-presence", "at the start", [](const DrawnRun& r) { return !Setup(r).relayAfter.has_value(); }},
    {"relay-presence", "after 1 to 30 s",
     [](const DrawnRun& r) { return Setup(r).relayAfter && *Setup(r).relayAfter >= 1.0 && *Setup(r).relayAfter <= 30.0; }},
    {"relay-presence", "never", [](const DrawnRun& r) { return Setup(r).relayAfter && std::isinf(*Setup(r).relayAfter); }},
    {"relay-clock", "found at the first attempt", [](const DrawnRun& r) { return !Setup(r).relayAfter.has_value(); }},
    {"relay-clock", "an attempt every 2 s until found or given up",
     [](const DrawnRun& r) { return Setup(r).relayAfter.has_value(); }},
    {"relay-log-level", "1 (the match's)", [](const DrawnRun& r) { return Setup(r).netcodeLogLevel == 1; }},
    {"relay-log-level", "0 and below (nothing logged but the search's failures)",
     [](const DrawnRun& r) { return Setup(r).netcodeLogLevel <= 0; }},
    {"relay-log-level", "2 (the connection lines, as at 1)", [](const DrawnRun& r) { return Setup(r).netcodeLogLevel == 2; }},
    {"relay-log-level", "3 and above (every message sent, received and parsed besides)",
     [](const DrawnRun& r) { return Setup(r).netcodeLogLevel >= 3; }},
    // Settings variables.
    {"back-wall", "5015", [](const DrawnRun& r) { return Setup(r).backWall == 5015; }},
    {"back-wall", "2600 to 5100 (in the arena)",
     [](const DrawnRun& r) { return Setup(r).backWall >= 2600 && Setup(r).backWall <= 5100 && Setup(r).backWall != 5015; }},
    {"back-wall", "500 to 2600 (near the centre)",
     [](const DrawnRun& r) { return Setup(r).backWall >= 500 && Setup(r).backWall < 2600; }},
    {"back-wall", "5100 to 7000 (beyond the wall)",
     [](const DrawnRun& r) { return Setup(r).backWall > 5100 && Setup(r).backWall <= 7000; }},
    {"back-wall", "0 and below (each plane at or past the other)",
     [](const DrawnRun& r) { return Setup(r).backWall <= 0; }},
    {"blue-switch", "1", [](const DrawnRun& r) { return Setup(r).blueSwitch; }},
    {"blue-switch", "0", [](const DrawnRun& r) { return !Setup(r).blueSwitch; }},
    {"blue-switch", "flipped during a kickoff", [](const DrawnRun& r) { return Flipped(r, "flit_post_blue"); }},
    {"orange-switch", "1", [](const DrawnRun& r) { return Setup(r).orangeSwitch; }},
    {"orange-switch", "0", [](const DrawnRun& r) { return !Setup(r).orangeSwitch; }},
    {"orange-switch", "flipped during a kickoff", [](const DrawnRun& r) { return Flipped(r, "flit_post_orange"); }},
    {"render-switch", "1", [](const DrawnRun& r) { return Setup(r).renderGoals; }},
    {"render-switch", "0", [](const DrawnRun& r) { return !Setup(r).renderGoals; }},
    {"render-switch", "flipped during a kickoff", [](const DrawnRun& r) { return Flipped(r, "flit_post_render"); }},
    {"render-switch", "another number, 2 or -1, typed during a kickoff (on, as any but 0)",
     [](const DrawnRun& r) {
         return AnyChange(r, [](const DrawnChange& c) {
             return c.Kind().way == ChangeWay::Console && std::string(c.Kind().variable) == "flit_post_render" &&
                    c.value != "1";
         });
     }},
    {"slices", "10", Always},
    {"slices", "1 (no slice line)", [](const DrawnRun& r) { return Typed(r, "flit_post_num_slices", 1, 1); }},
    {"slices", "2 to 24", [](const DrawnRun& r) { return Typed(r, "flit_post_num_slices", 2, 24); }},
    {"slices", "0 and below", [](const DrawnRun& r) { return Typed(r, "flit_post_num_slices", -1000, 0); }},
    {"line-width", "4", Always},
    {"line-width", "1 to 12", [](const DrawnRun& r) { return Typed(r, "flit_post_line_width", 1, 12); }},
    {"line-width", "0 and below", [](const DrawnRun& r) { return Typed(r, "flit_post_line_width", -1000, 0); }},
    {"line-colour", "#FFD400FF", [](const DrawnRun& r) { return Setup(r).lineColor == "#FFD400FF"; }},
    {"line-colour", "red 0", [](const DrawnRun& r) { return AnyColour(r, 0, 0); }},
    {"line-colour", "red 255", [](const DrawnRun& r) { return AnyColour(r, 0, 255); }},
    {"line-colour", "green 0", [](const DrawnRun& r) { return AnyColour(r, 1, 0); }},
    {"line-colour", "green 255", [](const DrawnRun& r) { return AnyColour(r, 1, 255); }},
    {"line-colour", "blue 0", [](const DrawnRun& r) { return AnyColour(r, 2, 0); }},
    {"line-colour", "blue 255", [](const DrawnRun& r) { return AnyColour(r, 2, 255); }},
    {"line-colour", "alpha 0 (nothing to see)", [](const DrawnRun& r) { return AnyColour(r, 3, 0); }},
    {"line-colour", "alpha 1 to 63", [](const DrawnRun& r) {
         // AnyColour tests for one exact value, so a range reads the channel itself. Only the
         // setup's colour is looked at: "#FFD40020" has alpha 32 and counts, and a malformed
         // colour gives -1 and does not.
         const int alpha = Channel(Setup(r).lineColor, 3);
         return alpha >= 1 && alpha <= 63;
     }},
    {"line-colour", "alpha 64", [](const DrawnRun& r) { return AnyColour(r, 3, 64); }},
    {"line-colour", "alpha 255", [](const DrawnRun& r) { return AnyColour(r, 3, 255); }},
    // Player actions.
    {"kickoff", "the first of the match", [](const DrawnRun& r) { return !r.kickoffs.empty(); }},
    {"kickoff", "one after another (spots and switches sent again each time)",
     [](const DrawnRun& r) { return r.kickoffs.size() >= 2; }},
    {"kickoff", "10 (the most)", [](const DrawnRun& r) { return r.kickoffs.size() == 10; }},
    {"kickoff-rhythm", "the game's own (after a goal)", [](const DrawnRun& r) { return Setup(r).kickoffInterval == 0.0; }},
    {"kickoff-rhythm", "a fixed 0.3 to 3 s, messages crossing kickoffs",
     [](const DrawnRun& r) { return Setup(r).kickoffInterval >= 0.3 && Setup(r).kickoffInterval <= 3.0; }},
    {"setting-console", "flit_post_blue", [](const DrawnRun& r) { return Changed(r, "flit_post_blue", ChangeWay::Console); }},
    {"setting-console", "flit_post_orange", [](const DrawnRun& r) { return Changed(r, "flit_post_orange", ChangeWay::Console); }},
    {"setting-console", "flit_post_render", [](const DrawnRun& r) { return Changed(r, "flit_post_render", ChangeWay::Console); }},
    {"setting-console", "flit_post_num_slices",
     [](const DrawnRun& r) { return Changed(r, "flit_post_num_slices", ChangeWay::Console); }},
    {"setting-console", "flit_post_line_width",
     [](const DrawnRun& r) { return Changed(r, "flit_post_line_width", ChangeWay::Console); }},
    {"setting-console", "flit_post_line_color",
     [](const DrawnRun& r) { return Changed(r, "flit_post_line_color", ChangeWay::Console); }},
    {"setting-console", "in the match host's game",
     [](const DrawnRun& r) { return AnyChange(r, [](const DrawnChange& c) { return c.Kind().way == ChangeWay::Console && c.game == 0; }); }},
    {"setting-console", "in a client's game",
     [](const DrawnRun& r) { return AnyChange(r, [](const DrawnChange& c) { return c.Kind().way == ChangeWay::Console && c.game > 0; }); }},
    {"setting-page-box", "Move orange's goal", [](const DrawnRun& r) { return Changed(r, "flit_post_blue", ChangeWay::Page); }},
    {"setting-page-box", "Move blue's goal", [](const DrawnRun& r) { return Changed(r, "flit_post_orange", ChangeWay::Page); }},
    {"setting-page-box", "Show new goals", [](const DrawnRun& r) { return Changed(r, "flit_post_render", ChangeWay::Page); }},
    {"setting-page-colour", "a colour other than the one held",
     [](const DrawnRun& r) { return AnyChange(r, [](const DrawnChange& c) { return c.pickedOnPage && !c.pickHeld; }); }},
    {"setting-page-colour", "the one held, picked again (nothing is written)",
     [](const DrawnRun& r) { return AnyChange(r, [](const DrawnChange& c) { return c.pickHeld; }); }},
    // Peer actions.
    {"relay-loss", "rate 0.05 to 0.6", [](const DrawnRun& r) { return Setup(r).faults.dropRate > 0.0; }},
    {"relay-loss", "until a kickoff", [](const DrawnRun& r) { return Setup(r).faultsUntil > 0; }},
    {"relay-duplication", "rate 0.05 to 0.6", [](const DrawnRun& r) { return Setup(r).faults.duplicateRate > 0.0; }},
    {"relay-reordering", "rate 0.05 to 0.6", [](const DrawnRun& r) { return Setup(r).faults.reorderRate > 0.0; }},
    {"relay-delay", "rate 0.05 to 0.6", [](const DrawnRun& r) { return Setup(r).faults.delayRate > 0.0; }},
    {"refused-sender", "another game's player, one who left, a car, the ball, 0, none",
     [](const DrawnRun& r) { return Setup(r).forgeSenders; }},
    {"refused-sender", "in the match host's game any player but its own",
     [](const DrawnRun& r) { return Setup(r).forgeSenders && Setup(r).games > 1; }},
    {"peer-message-forms",
     "accepted: a blank, sign or text around a number, another letter for the x, other switch values",
     [](const DrawnRun& r) { return Setup(r).malformedMessages; }},
    {"peer-message-forms",
     "rejected: a bad team letter, an enable or goal number missing, out of range or without z, a goal message "
     "ending after \"goal\", an unknown kind, nothing",
     [](const DrawnRun& r) { return Setup(r).malformedMessages; }},
    // Lifecycle.
    {"install", "saved settings, applied as changes after the load", [](const DrawnRun& r) { return !FreshInstall(r); }},
    {"install", "every setting at its registered default (a fresh install: nothing typed)", FreshInstall},
    {"object-again", "in the match host's game", [](const DrawnRun& r) { return ObjectAgainIn(r, true); }},
    {"object-again", "in a client's game", [](const DrawnRun& r) { return ObjectAgainIn(r, false); }},
    {"object-again", "the library closed and opened again mid-match", LibraryAgain},
};

// Returns one share per entry of kInputRows, in that order. With the same seed and count of runs
// it goes through the same run numbers as InputClassShares, so the two results can be set side by
// side.
std::vector<double> InputShares(std::uint32_t masterSeed, int runs) {
    std::vector<int> playing(kInputRows.size(), 0);
    for (int index = 0; index < runs; ++index) {
        const SwarmRun run = DrawSwarmRun(masterSeed, index);
        for (size_t row = 0; row < kInputRows.size(); ++row) {
            const InputRow& input = kInputRows[row];
            // A row tied to no swarm option is played by every run if it says how it is produced,
            // and by none if that text is empty. A row with an option starts as not played and
            // waits for the loop below.
            bool plays = input.swarmOption == nullptr && *input.produced != '\0';
            // The null test must stay ahead of the comparison, since comparing a string with a
            // null pointer is undefined.
            for (const std::string& option : run.drawnOptions)
                plays = plays || (input.swarmOption != nullptr && option == input.swarmOption);
            // Counted once per run however many options matched, which keeps a share at 1 or
            // below.
            if (plays) ++playing[row];
        }
    }
    std::vector<double> shares;
    // The cast comes before the division, as whole numbers would drop the fraction: 3 of 200 runs
    // is 0.015, not 0. No runs at all gives zeros instead of a division by zero.
    for (const int count : playing) shares.push_back(runs > 0 ? static_cast<double>(count) / runs : 0.0);
    return shares;
}

// The order of the tests matters: an input that is not produced reads "none" even when everyRun is
// set, and the number is used only when neither case applies.
std::string ShareText(double share, bool everyRun, bool produced) {
    if (!produced) return "none";
    if (everyRun) return "every run";
    return Percent(share);
}

// The names are views into the row's own text, not copies, so they are valid only as long as that
// text is.
std::vector<std::string_view> ClassesOf(const InputRow& row) {
    const std::string_view classes = row.classes;
    std::vector<std::string_view> names;
    size_t from = 0;
    // With "<=" an empty text still gives one empty name, and a text ending in "; " gives an empty
    // last one.
    while (from <= classes.size()) {
        // Without a further separator find returns npos, the largest size_t, which min brings down
        // to the end of the text.
        const size_t to = std::min(classes.find("; ", from), classes.size());
        names.push_back(classes.substr(from, to - from));
        // Skips the two characters of the separator. For "a; b" from goes 0, 3, 6: the last step
        // passes the size of 4 and ends the loop.
        from = to + 2;
    }
    return names;
}

// The marker may stand anywhere in the name but must match exactly, colon and blank included: "1
// (no slice line)" is not marked as unplayed.
bool UnplayedClass(std::string_view name) {
    return name.find("(none: ") != std::string_view::npos || name.find("(not yet: ") != std::string_view::npos;
}

// Returns one share per entry of kInputClasses, in that order, which ClassesWithShares relies on.
std::vector<double> InputClassShares(std::uint32_t masterSeed, int runs) {
    std::vector<int> playing(kInputClasses.size(), 0);
    for (int index = 0; index < runs; ++index) {
        const SwarmRun run = DrawSwarmRun(masterSeed, index);
        DrawnRun drawn{run, {}};
        // Next hands out the kickoffs one by one and ends with null. They are gathered first
        // because some classes look at the run as a whole: "one after another" needs at least two
        // kickoffs.
        for (PlanKickoffs kickoffs(run.plan); const PlannedKickoff* kickoff = kickoffs.Next();)
            drawn.kickoffs.push_back(*kickoff);
        // Classes may overlap: a run with 16 games counts in both "5 to 16" and "16 (the most)",
        // so the shares of one row can add up to more than 1.
        for (size_t i = 0; i < kInputClasses.size(); ++i)
            if (kInputClasses[i].plays(drawn)) ++playing[i];
    }
    std::vector<double> shares;
    for (const int count : playing) shares.push_back(runs > 0 ? static_cast<double>(count) / runs : 0.0);
    return shares;
}

// Shares of 0.25 and 0.004 turn "1 game; 2 to 4" into "1 game, 25%; 2 to 4, 0.40%". A name with no
// entry in kInputClasses is written without a number, so a name reworded in only one of the two
// places loses its share without any error.
std::string ClassesWithShares(const InputRow& row, const std::vector<double>& classShares) {
    std::string text;
    for (const std::string_view name : ClassesOf(row)) {
        text += (text.empty() ? "" : "; ") + std::string(name);
        // Row and name must both match, since names such as "1" and "0" occur in several rows. The
        // second bound keeps a list shorter than the table from being read past its end; classes
        // beyond it get no number.
        for (size_t i = 0; i < kInputClasses.size() && i < classShares.size(); ++i)
            if (row.key == std::string_view(kInputClasses[i].row) && name == kInputClasses[i].name)
                text += ", " + ClassPercent(classShares[i]);
    }
    return text;
}

}  // namespace sim
