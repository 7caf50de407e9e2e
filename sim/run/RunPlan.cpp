// A run's plan drawn from its options, and its setup as options.
#include "run/RunPlan.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace sim {

namespace {

// The shortest text that reads back as the same number.
std::string Number(double value) {
    // An infinite relayAfter stands for never, so it is written as that word before the numeric
    // formatting below can see it.
    if (std::isinf(value)) return "never";
    char text[40];
    // Tries one significant digit more each time until the text parses to the identical double:
    // 0.125 fails at one and two digits and stops at three with "0.125". Seventeen digits are
    // enough for any finite double, so the loop needs no fallback.
    for (int digits = 1; digits <= 17; ++digits) {
        std::snprintf(text, sizeof text, "%.*g", digits, value);
        if (std::strtod(text, nullptr) == value) break;
    }
    return text;
}

std::string OnOff(bool on) { return on ? "1" : "0"; }

// Options a plan sets beside its setup.
constexpr const char* kPlannedOptions[] = {"--seed", "--kickoffs", "--shots", "--play-kickoffs", "--views",
                                           "--changes", "--fault-profile"};

}  // namespace

// Compares the faults by their four rates and longest delay, so anything else RelayFaults holds
// cannot make two setups differ. A new MatchSetup field has to be added here as well as in
// SetupOf, UsePlan and SetupOptionValues, or two different setups would count as equal.
bool MatchSetup::operator==(const MatchSetup& o) const {
    return games == o.games && playlistId == o.playlistId && blueSwitch == o.blueSwitch &&
           orangeSwitch == o.orangeSwitch && renderGoals == o.renderGoals && lineColor == o.lineColor &&
           backWall == o.backWall && faults.dropRate == o.faults.dropRate &&
           faults.duplicateRate == o.faults.duplicateRate && faults.reorderRate == o.faults.reorderRate &&
           faults.delayRate == o.faults.delayRate && faults.maxDelayTicks == o.faults.maxDelayTicks &&
           faultsUntil == o.faultsUntil && forgeSenders == o.forgeSenders &&
           malformedMessages == o.malformedMessages && relayAfter == o.relayAfter &&
           kickoffInterval == o.kickoffInterval;
}

// The counterpart of UsePlan's copying: a field carried in one direction has to be carried in the
// other, or it is lost between options and plan.
MatchSetup SetupOf(const SimOptions& options) {
    MatchSetup setup;
    setup.games = options.games;
    setup.playlistId = options.playlistId;
    setup.blueSwitch = options.blueSwitch;
    setup.orangeSwitch = options.orangeSwitch;
    setup.renderGoals = options.renderGoals;
    setup.lineColor = options.lineColor;
    setup.backWall = options.backWall;
    setup.faults = options.faults;
    setup.faultsUntil = options.faultsUntil;
    setup.forgeSenders = options.forgeSenders;
    setup.malformedMessages = options.malformedMessages;
    setup.relayAfter = options.relayAfter;
    setup.kickoffInterval = options.kickoffInterval;
    return setup;
}

RunPlan DrawPlan(const SimOptions& options, const std::function<bool()>& stopRequested) {
    RunPlan plan;
    plan.seed = options.seed;
    plan.setup = SetupOf(options);
    plan.windowSession = options.window;
    plan.sessionViews = options.window ? options.views : 0;
    // A window session leaves here with its seed, setup and views but no kickoffs.
    if (options.window) return plan;
    ShotPlanner planner(options.seed);
    for (const int number : options.KickoffNumbers()) {
        // Asked by kickoff number, not by how many were drawn: with kickoffs 1 to 5000 the request
        // is looked at before 1024, 2048, 3072 and 4096, and a yes at 2048 leaves 2047 kickoffs in
        // the plan. A list without a multiple of 1024 is drawn to its end.
        if (stopRequested && number % 1024 == 0 && stopRequested()) break;
        PlannedKickoff kickoff;
        kickoff.number = number;
        for (int shot = 1; shot <= options.shotsPerKickoff; ++shot) kickoff.shots.push_back(planner.Plan(number, shot));
        kickoff.views = options.views;
        // A change comes between shots: a kickoff without shots has none.
        if (options.shotsPerKickoff > 0)
            kickoff.change = DrawChange(options.seed, number, options.changeRate, options.games, options.shotsPerKickoff);
        plan.kickoffs.push_back(std::move(kickoff));
    }
    return plan;
}

std::vector<std::pair<std::string, std::string>> SetupOptionValues(const MatchSetup& setup) {
    std::vector<std::pair<std::string, std::string>> values{
        {"--games", std::to_string(setup.games)},
        {"--playlist", std::to_string(setup.playlistId)},
        {"--flit-post-blue", OnOff(setup.blueSwitch)},
        {"--flit-post-orange", OnOff(setup.orangeSwitch)},
        {"--render", OnOff(setup.renderGoals)},
        {"--line-color", setup.lineColor},
        {"--back-wall", std::to_string(setup.backWall)},
    };
    // Each kind names its option and points to its rate member, so the rates are read through the
    // table and a kind added there appears here too.
    for (const RelayFaultKind& kind : kRelayFaultKinds) values.emplace_back(kind.option, Number(setup.faults.*kind.rate));
    values.emplace_back("--max-delay", std::to_string(setup.faults.maxDelayTicks));
    values.emplace_back("--faults-until", setup.faultsUntil < 0 ? "every kickoff" : std::to_string(setup.faultsUntil));
    values.emplace_back("--forge-senders", OnOff(setup.forgeSenders));
    values.emplace_back("--malformed-messages", OnOff(setup.malformedMessages));
    // Three cases: no value gives "at start", infinity gives "never", and a finite 2.5 gives
    // "2.5".
    values.emplace_back("--relay-after", setup.relayAfter ? Number(*setup.relayAfter) : "at start");
    values.emplace_back("--kickoff-interval", Number(setup.kickoffInterval));
    return values;
}

// Matches the whole name with its dashes. The plan's own options are looked up first, then the
// names SetupOptionValues writes, so a new setup option is known here without a second list.
bool SetByPlan(const std::string& name) {
    if (std::find_if(std::begin(kPlannedOptions), std::end(kPlannedOptions),
                     [&name](const char* planned) { return name == planned; }) != std::end(kPlannedOptions))
        return true;
    // Only the names count, and they are the same whatever the setup: written once, not at every
    // look (every run a search plays looks at each option its command line gives).
    static const auto values = SetupOptionValues(MatchSetup{});
    return std::find_if(values.begin(), values.end(), [&name](const auto& entry) { return entry.first == name; }) !=
           values.end();
}

// Works in place, in this order: the setup fields, then the counts derived from the kickoffs, then
// the option texts.
void UsePlan(const RunPlan& plan, SimOptions& options) {
    const MatchSetup& setup = plan.setup;
    options.seed = plan.seed;
    options.games = setup.games;
    options.playlistId = setup.playlistId;
    options.blueSwitch = setup.blueSwitch;
    options.orangeSwitch = setup.orangeSwitch;
    options.renderGoals = setup.renderGoals;
    options.lineColor = setup.lineColor;
    options.backWall = setup.backWall;
    options.faults = setup.faults;
    // The plan carries the rates themselves, so no profile name may stay beside them; its text
    // becomes "none" below.
    options.faultProfile.clear();
    options.faultsUntil = setup.faultsUntil;
    options.forgeSenders = setup.forgeSenders;
    options.malformedMessages = setup.malformedMessages;
    options.relayAfter = setup.relayAfter;
    options.kickoffInterval = setup.kickoffInterval;
    if (plan.windowSession) {
        options.views = plan.sessionViews;
    } else {
        // What the report says of the run: its kickoffs by number (of the run it was cut from, when
        // the options say which), the most shots and views any has.
        const bool cutHere = !options.playKickoffs.empty();
        const int runKickoffs = options.kickoffs;
        options.playKickoffs.clear();
        options.shotsPerKickoff = 0;
        options.views = 0;
        options.kickoffs = 0;
        bool fromOne = true;
        for (size_t i = 0; i < plan.kickoffs.size(); ++i) {
            const PlannedKickoff& kickoff = plan.kickoffs[i];
            options.playKickoffs.push_back(kickoff.number);
            // Stays true only while the numbers run 1, 2, 3 without a gap. Kickoffs 2 and 5 fail
            // at the first, so playKickoffs keeps {2, 5} and the count becomes 5, the highest
            // number rather than how many there are.
            fromOne = fromOne && kickoff.number == static_cast<int>(i) + 1;
            options.kickoffs = std::max(options.kickoffs, kickoff.number);
            options.shotsPerKickoff = std::max(options.shotsPerKickoff, static_cast<int>(kickoff.shots.size()));
            options.views = std::max(options.views, kickoff.views);
        }
        // An unbroken run from 1 is told by the count alone, so the list is dropped. A plan
        // without kickoffs also ends here, with a count of 0.
        if (fromOne) options.playKickoffs.clear();
        // If the options already picked kickoffs out of a run of 20, a plan holding 2 and 5 still
        // reports 20.
        if (cutHere) options.kickoffs = std::max(options.kickoffs, runKickoffs);
    }
    // Overwrites the text of a name already listed, keeping its place, and appends a name that is
    // not, so no name is added twice.
    auto set = [&options](const std::string& name, const std::string& value) {
        for (auto& [known, text] : options.values)
            if (known == name) {
                text = value;
                return;
            }
        options.values.emplace_back(name, value);
    };
    for (const auto& [name, value] : SetupOptionValues(setup)) set(name, value);
    set("--seed", std::to_string(plan.seed));
    set("--fault-profile", "none");
}

}  // namespace sim
