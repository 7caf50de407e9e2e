// The elements of a plan, a plan rebuilt from some of them, and a plan in words.
#include "explore/PlanCuts.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

#include "common/Wording.h"
#include "options/RelayFaultTable.h"

namespace sim {

namespace {

// A setting of the match's setup the shrink may put back to its default, and how it reads.
struct SettingCut {
    // Decides whether the row counts at all: a setting equal to that of a default-built MatchSetup
    // becomes no element and is not put in words.
    bool (*differs)(const MatchSetup& setup, const MatchSetup& standard);
    // Puts back this one setting and leaves the others as they are, so Build may reset rows in any
    // combination.
    void (*reset)(MatchSetup& setup, const MatchSetup& standard);
    // Asked only after differs has held for the same setup, here by the constructor for Describe
    // and by PlanInWords itself.
    std::string (*words)(const MatchSetup& setup);
};

// %g gives up to six significant digits and drops trailing zeros: 0.25 reads "0.25", 20.0 reads
// "20", 1234567 reads "1.23457e+06". That is for reading, not for getting the exact value back.
std::string Number(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

// The fault's index is a template parameter, not a function argument, because SettingCut holds
// plain function pointers: a lambda converts to one only if it captures nothing, and these need no
// capture to know their row of kRelayFaultKinds.
template <size_t Fault>
SettingCut FaultCut() {
    // The table's rate is a pointer to a member of the faults, so a cut touches that one rate; the
    // longest delay has a row of its own below.
    return {[](const MatchSetup& s, const MatchSetup& d) { return s.faults.*kRelayFaultKinds[Fault].rate != d.faults.*kRelayFaultKinds[Fault].rate; },
            [](MatchSetup& s, const MatchSetup& d) { s.faults.*kRelayFaultKinds[Fault].rate = d.faults.*kRelayFaultKinds[Fault].rate; },
            [](const MatchSetup& s) { return std::string(kRelayFaultKinds[Fault].word) + " " + Number(s.faults.*kRelayFaultKinds[Fault].rate); }};
}

// In the order they are left out: the relay's faults and what makes a run busier first.
const std::array<SettingCut, 17> kSettingCuts{{
    {[](const MatchSetup& s, const MatchSetup& d) { return s.forgeSenders != d.forgeSenders; },
     [](MatchSetup& s, const MatchSetup& d) { s.forgeSenders = d.forgeSenders; },
     [](const MatchSetup&) { return std::string("forged senders"); }},
    {[](const MatchSetup& s, const MatchSetup& d) { return s.malformedMessages != d.malformedMessages; },
     [](MatchSetup& s, const MatchSetup& d) { s.malformedMessages = d.malformedMessages; },
     [](const MatchSetup&) { return std::string("malformed messages"); }},
    {[](const MatchSetup& s, const MatchSetup& d) { return s.relayAfter != d.relayAfter; },
     [](MatchSetup& s, const MatchSetup& d) { s.relayAfter = d.relayAfter; },
     [](const MatchSetup& s) {
         // Needs a value in relayAfter, which is why the row is put in words only where it differs
         // from the default. An infinite time reads "no relay", 12.5 reads "relay after 12.5 s".
         return std::isinf(*s.relayAfter) ? std::string("no relay") : "relay after " + Number(*s.relayAfter) + " s";
     }},
    {[](const MatchSetup& s, const MatchSetup& d) { return s.kickoffInterval != d.kickoffInterval; },
     [](MatchSetup& s, const MatchSetup& d) { s.kickoffInterval = d.kickoffInterval; },
     [](const MatchSetup& s) { return "a kickoff every " + Number(s.kickoffInterval) + " s"; }},
    {[](const MatchSetup& s, const MatchSetup& d) { return s.netcodeLogLevel != d.netcodeLogLevel; },
     [](MatchSetup& s, const MatchSetup& d) { s.netcodeLogLevel = d.netcodeLogLevel; },
     [](const MatchSetup& s) { return "NETCODE_Log_Level " + std::to_string(s.netcodeLogLevel); }},
    FaultCut<0>(), FaultCut<1>(), FaultCut<2>(), FaultCut<3>(),
    {[](const MatchSetup& s, const MatchSetup& d) { return s.faults.maxDelayTicks != d.faults.maxDelayTicks; },
     [](MatchSetup& s, const MatchSetup& d) { s.faults.maxDelayTicks = d.faults.maxDelayTicks; },
     [](const MatchSetup& s) { return "delays up to " + std::to_string(s.faults.maxDelayTicks) + " ticks"; }},
    {[](const MatchSetup& s, const MatchSetup& d) { return s.faultsUntil != d.faultsUntil; },
     [](MatchSetup& s, const MatchSetup& d) { s.faultsUntil = d.faultsUntil; },
     [](const MatchSetup& s) { return "faults until kickoff " + std::to_string(s.faultsUntil); }},
    {[](const MatchSetup& s, const MatchSetup& d) { return s.playlistId != d.playlistId; },
     [](MatchSetup& s, const MatchSetup& d) { s.playlistId = d.playlistId; },
     [](const MatchSetup& s) { return "playlist " + std::to_string(s.playlistId); }},
    {[](const MatchSetup& s, const MatchSetup& d) { return s.lineColor != d.lineColor; },
     [](MatchSetup& s, const MatchSetup& d) { s.lineColor = d.lineColor; },
     [](const MatchSetup& s) { return "flit_post_line_color " + s.lineColor; }},
    {[](const MatchSetup& s, const MatchSetup& d) { return s.backWall != d.backWall; },
     [](MatchSetup& s, const MatchSetup& d) { s.backWall = d.backWall; },
     [](const MatchSetup& s) { return "flit_post_back " + std::to_string(s.backWall); }},
    {[](const MatchSetup& s, const MatchSetup& d) { return s.renderGoals != d.renderGoals; },
     [](MatchSetup& s, const MatchSetup& d) { s.renderGoals = d.renderGoals; },
     [](const MatchSetup& s) { return std::string("flit_post_render ") + (s.renderGoals ? "1" : "0"); }},
    {[](const MatchSetup& s, const MatchSetup& d) { return s.blueSwitch != d.blueSwitch; },
     [](MatchSetup& s, const MatchSetup& d) { s.blueSwitch = d.blueSwitch; },
     [](const MatchSetup& s) { return std::string("flit_post_blue ") + (s.blueSwitch ? "1" : "0"); }},
    {[](const MatchSetup& s, const MatchSetup& d) { return s.orangeSwitch != d.orangeSwitch; },
     [](MatchSetup& s, const MatchSetup& d) { s.orangeSwitch = d.orangeSwitch; },
     [](const MatchSetup& s) { return std::string("flit_post_orange ") + (s.orangeSwitch ? "1" : "0"); }},
}};

// The kickoff must have a change: it is dereferenced at once, and PlanInWords checks for it before
// calling.
std::string ChangeInWords(const PlannedKickoff& kickoff) {
    const DrawnChange& change = *kickoff.change;
    const ChangeKind& kind = change.Kind();
    // Games are indexed from 0 but told from 1: game 0 reads "game 1's".
    std::string what = "game " + std::to_string(change.game + 1) + "'s " + kind.variable;
    // The order of the cases matters: the way of the change is told first, since the first three
    // ways name no value. Of the rest, one picked on the page is told before the console ones,
    // where a switch set to "1" reads "switched" and any other value is spelled out.
    if (kind.way == ChangeWay::ObjectAgain)
        what += " object created again, its library kept loaded";
    else if (kind.way == ChangeWay::LibraryAgain)
        what += " library closed and opened again";
    else if (kind.way == ChangeWay::Page)
        what += std::string(" switched by a click on its settings page's \"") + kind.pageLabel + "\" box";
    else if (change.pickedOnPage)
        what += " set to " + change.value + " in its settings page's \"" + kColourSwatchLabel + "\" picker";
    else if (kind.value == ChangeValue::Switch && change.value == "1")
        what += " switched in its console";
    else
        what += " set to " + change.value + " in its console";
    // Judged by the shots the kickoff still has, not by afterShot alone. With afterShot 2 and
    // shots 3 and 4 left, the change reads "before any shot"; with shots 1 and 4 left it reads
    // "after shot 2", though shot 2 itself is gone.
    const bool afterAShot = std::any_of(kickoff.shots.begin(), kickoff.shots.end(),
                                        [&change](const PlannedShot& shot) { return shot.number <= change.afterShot; });
    return what + (afterAShot ? " after shot " + std::to_string(change.afterShot) : std::string(" before any shot")) +
           " of kickoff " + std::to_string(kickoff.number);
}

// "shot_wall at positive_y at tick 312".
std::string StepWithTick(const SessionStep& step) { return StepInWords(step) + " at tick " + std::to_string(step.tick); }

// A session's steps but its close, and the shots among them.
struct SessionSteps {
    long long steps = 0;
    long long shots = 0;
};
// A kickoff played in a session is a step but not a shot: a kickoff, two other plays, a setting
// and the close count as 4 steps and 2 shots.
SessionSteps CountSteps(const RunPlan& plan) {
    SessionSteps counted;
    for (const SessionStep& step : plan.steps) {
        if (step.kind == SessionStep::Kind::Closed) continue;
        ++counted.steps;
        if (step.kind == SessionStep::Kind::Play && step.play != Play::Kickoff) ++counted.shots;
    }
    return counted;
}

}  // namespace

// Lists what can be left out, from whole_ and not from the plan as passed in. An element's place
// in elements_ is its identity: All, Build and Describe all speak of it by that index, so the list
// must not change once built. Whole kickoffs, steps, games and settings come before the parts
// inside kickoffs.
PlanCuts::PlanCuts(RunPlan whole) : whole_(WholePlan(std::move(whole))) {
    const MatchSetup standard;
    // An element is its kind, a place and an item. The place indexes whole_.kickoffs, except for a
    // step, where it indexes whole_.steps; games and settings belong to no kickoff and carry 0.
    for (int i = 0; i < static_cast<int>(whole_.kickoffs.size()); ++i) elements_.push_back({Kind::Kickoff, i, 0});
    // The close ends the session where it ended: it stays.
    for (int i = 0; i < static_cast<int>(whole_.steps.size()); ++i)
        if (whole_.steps[static_cast<size_t>(i)].kind != SessionStep::Kind::Closed) elements_.push_back({Kind::Step, i, 0});
    // Starts at 2 because the first game can't be left out: 3 games give two elements, 1 game
    // gives none.
    for (int game = 2; game <= whole_.setup.games; ++game) elements_.push_back({Kind::Game, 0, game});
    for (int row = 0; row < static_cast<int>(kSettingCuts.size()); ++row)
        if (kSettingCuts[static_cast<size_t>(row)].differs(whole_.setup, standard))
            elements_.push_back({Kind::Setting, 0, row});
    // A kickoff's change, its views together and each of its shots can go while the kickoff stays.
    for (int i = 0; i < static_cast<int>(whole_.kickoffs.size()); ++i) {
        const PlannedKickoff& kickoff = whole_.kickoffs[static_cast<size_t>(i)];
        if (kickoff.change) elements_.push_back({Kind::Change, i, 0});
        if (kickoff.views > 0) elements_.push_back({Kind::Views, i, 0});
        for (int shot = 0; shot < static_cast<int>(kickoff.shots.size()); ++shot)
            elements_.push_back({Kind::Shot, i, shot});
    }
}

// The set that leaves nothing out: for 5 elements, 0 to 4 in order.
Elements PlanCuts::All() const {
    Elements all;
    for (int i = 0; i < static_cast<int>(elements_.size()); ++i) all.push_back(i);
    return all;
}

// Copies the whole plan and takes out what `kept` does not name, so whatever has no element, such
// as the seed, carries over. The indexes may come in any order and twice, but must be in range:
// they are not checked. With nothing kept, a plan of kickoffs has none left, one game and each
// listed setting at its default.
RunPlan PlanCuts::Build(const Elements& kept) const {
    RunPlan plan = whole_;
    const MatchSetup standard;
    std::vector<bool> keep(elements_.size(), false);
    for (const int element : kept) keep[static_cast<size_t>(element)] = true;
    // Kickoffs start as left out, since each has an element that decides it. Steps start as kept,
    // since the close has no element and nothing would set it back to true.
    std::vector<bool> keepKickoff(whole_.kickoffs.size(), false);
    std::vector<bool> keepStep(whole_.steps.size(), true);
    // Counted up again from the game that stays: of 4 games, keeping two of the three game
    // elements gives 3.
    plan.setup.games = 1;
    for (size_t i = 0; i < elements_.size(); ++i) {
        const Element& element = elements_[i];
        // Handled before the kickoff is looked up, because the place of a step is an index into
        // the steps and could lie past the end of the kickoffs.
        if (element.kind == Kind::Step) {
            keepStep[static_cast<size_t>(element.kickoff)] = keep[i];
            continue;
        }
        // A plan without kickoffs can still have game and setting elements, whose place 0 would
        // index an empty list. The null is never followed: changes, views and shots are elements
        // only where there is a kickoff.
        PlannedKickoff* kickoff =
            plan.kickoffs.empty() ? nullptr : &plan.kickoffs[static_cast<size_t>(element.kickoff)];
        switch (element.kind) {
            case Kind::Kickoff: keepKickoff[static_cast<size_t>(element.kickoff)] = keep[i]; break;
            case Kind::Step: break;
            case Kind::Game: plan.setup.games += keep[i] ? 1 : 0; break;
            case Kind::Setting:
                if (!keep[i]) kSettingCuts[static_cast<size_t>(element.item)].reset(plan.setup, standard);
                break;
            case Kind::Change:
                if (!keep[i]) kickoff->change.reset();
                break;
            case Kind::Views:
                if (!keep[i]) kickoff->views = 0;
                break;
            case Kind::Shot:
                // Not erased here, because the items of later elements index the shots as they
                // first stood: with shots 1, 2 and 3, erasing the first at once would move shot 3
                // to where shot 2 is looked for. The mark relies on no real shot being numbered 0.
                if (!keep[i]) kickoff->shots[static_cast<size_t>(element.item)].number = 0;  // marked to go
                break;
        }
    }
    std::vector<PlannedKickoff> kickoffs;
    // Kept kickoffs stay in order and keep their numbers, so leaving out kickoff 2 of 3 gives 1
    // and 3. One whose shots have all gone stays as a kickoff without shots.
    for (size_t i = 0; i < plan.kickoffs.size(); ++i) {
        if (!keepKickoff[i]) continue;
        PlannedKickoff kickoff = plan.kickoffs[i];
        kickoff.shots.erase(std::remove_if(kickoff.shots.begin(), kickoff.shots.end(),
                                           [](const PlannedShot& shot) { return shot.number == 0; }),
                            kickoff.shots.end());
        kickoffs.push_back(std::move(kickoff));
    }
    plan.kickoffs = std::move(kickoffs);
    // A setting in a game left out goes with it.
    std::vector<SessionStep> steps;
    // Runs after the loop over the elements, since it needs the final count of games. With 2 games
    // left, a setting step in game index 2 goes even if its own element is kept.
    for (size_t i = 0; i < whole_.steps.size(); ++i) {
        const SessionStep& step = whole_.steps[i];
        if (keepStep[i] && (step.kind != SessionStep::Kind::Setting || step.game < plan.setup.games))
            steps.push_back(step);
    }
    plan.steps = std::move(steps);
    return plan;
}

// Words come from whole_, so an element reads the same whatever else has been left out.
std::string PlanCuts::Describe(int index) const {
    const Element& element = elements_[static_cast<size_t>(index)];
    // The empty kickoff stands in for plans without any, whose elements don't use it.
    const PlannedKickoff& kickoff = whole_.kickoffs.empty() ? PlannedKickoff{} : whole_.kickoffs[static_cast<size_t>(element.kickoff)];
    switch (element.kind) {
        case Kind::Kickoff: return "kickoff " + std::to_string(kickoff.number);
        case Kind::Step: return StepWithTick(whole_.steps[static_cast<size_t>(element.kickoff)]);
        case Kind::Game: return "a client's game";  // games count, whichever is left out
        case Kind::Setting: return kSettingCuts[static_cast<size_t>(element.item)].words(whole_.setup);
        case Kind::Change: return "the change of kickoff " + std::to_string(kickoff.number);
        case Kind::Views: return "the views of kickoff " + std::to_string(kickoff.number);
        case Kind::Shot:
            return "shot " + std::to_string(kickoff.shots[static_cast<size_t>(element.item)].number) + " of kickoff " +
                   std::to_string(kickoff.number);
    }
    return "?";
}

// A session is measured by its steps, any other plan by its kickoffs.
std::string PlanSize(const RunPlan& plan) {
    if (plan.windowSession) {
        const SessionSteps steps = CountSteps(plan);
        return Plural(steps.steps, "step") + ", " + Plural(plan.setup.games, "game") + ", " + Plural(steps.shots, "shot");
    }
    // Counted without drawing: every drawn kickoff has the draw's shots.
    const long long kickoffs = KickoffCount(plan);
    // The kickoffs not listed in the plan are counted at the draw's shots each, and the listed
    // ones add their own below. With 100 kickoffs, 2 of them listed, and 3 shots a draw, that is
    // 98 * 3 = 294, plus the shots of those 2.
    long long shots = (kickoffs - static_cast<long long>(plan.kickoffs.size())) * plan.drawn.shots;
    for (const PlannedKickoff& kickoff : plan.kickoffs) shots += static_cast<long long>(kickoff.shots.size());
    return Plural(kickoffs, "kickoff") + ", " + Plural(plan.setup.games, "game") + ", " + Plural(shots, "shot");
}

// Both forms end with the settings that differ from the defaults, in the table's order, and the
// seed.
std::string PlanInWords(const RunPlan& plan) {
    if (plan.windowSession) {
        std::string text = Plural(CountSteps(plan).steps, "step");
        std::string steps;
        for (const SessionStep& step : plan.steps)
            if (step.kind != SessionStep::Kind::Closed) steps += (steps.empty() ? "" : "; ") + StepWithTick(step);
        if (!steps.empty()) text += " (" + steps + ")";
        text += ", " + Plural(plan.setup.games, "game");
        const MatchSetup standard;
        for (const SettingCut& cut : kSettingCuts)
            if (cut.differs(plan.setup, standard)) text += ", " + cut.words(plan.setup);
        return text + ", seed " + std::to_string(plan.seed);
    }
    std::vector<std::string> changes;
    int shots = 0;
    int views = 0;
    std::string numbers;
    long long kickoffs = 0;
    // Unlike PlanSize, this walks through every kickoff the cursor gives until it returns null,
    // and lists each number, so the time and the text grow with the length of the run.
    for (PlanKickoffs cursor(plan); const PlannedKickoff* kickoff = cursor.Next();) {
        ++kickoffs;
        shots += static_cast<int>(kickoff->shots.size());
        views += kickoff->views;
        // A change in a game the plan no longer has is not told or counted: Build leaves it on its
        // kickoff when it lowers the number of games.
        if (kickoff->change && kickoff->change->game < plan.setup.games) changes.push_back(ChangeInWords(*kickoff));
        numbers += (numbers.empty() ? "" : ", ") + std::to_string(kickoff->number);
    }
    std::string text = Plural(kickoffs, "kickoff");
    if (!numbers.empty()) text += " (" + numbers + ")";
    text += ", " + Plural(plan.setup.games, "game") + ", " + Plural(static_cast<long long>(changes.size()), "change");
    // Two changes read " (first; second)"; without any, no brackets are written.
    for (size_t i = 0; i < changes.size(); ++i) text += (i == 0 ? " (" : "; ") + changes[i] + (i + 1 == changes.size() ? ")" : "");
    text += ", " + Plural(shots, "shot") + ", " + Plural(views, "view");
    const MatchSetup standard;
    for (const SettingCut& cut : kSettingCuts)
        if (cut.differs(plan.setup, standard)) text += ", " + cut.words(plan.setup);
    return text + ", seed " + std::to_string(plan.seed);
}

}  // namespace sim
