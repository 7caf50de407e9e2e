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
    // An infinite relayAfter means never, so it is written as that word instead of going through
    // the digit loop.
    if (std::isinf(value)) return "never";
    char text[40];
    // Seventeen significant digits tell any two doubles apart, so the last pass reads back exactly
    // at the latest. 0.25 prints as 0.2 with one digit, which reads back as another number, then
    // as 0.25 with two, and the loop stops there.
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

// Of the faults only the four rates and the longest delay are compared, so setups that differ in
// another member of faults still count as equal. A field added to MatchSetup has to be added here
// too, or two plans that differ in it compare equal.
bool MatchSetup::operator==(const MatchSetup& o) const {
    return games == o.games && playlistId == o.playlistId && blueSwitch == o.blueSwitch &&
           orangeSwitch == o.orangeSwitch && renderGoals == o.renderGoals && lineColor == o.lineColor &&
           backWall == o.backWall && faults.dropRate == o.faults.dropRate &&
           faults.duplicateRate == o.faults.duplicateRate && faults.reorderRate == o.faults.reorderRate &&
           faults.delayRate == o.faults.delayRate && faults.maxDelayTicks == o.faults.maxDelayTicks &&
           faultsUntil == o.faultsUntil && forgeSenders == o.forgeSenders &&
           malformedMessages == o.malformedMessages && relayAfter == o.relayAfter &&
           kickoffInterval == o.kickoffInterval && netcodeLogLevel == o.netcodeLogLevel;
}

// Copies field by field and is the inverse of the setup part of UsePlan: a setting carried by only
// one of the two would be lost between options and plan.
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
    setup.netcodeLogLevel = options.netcodeLogLevel;
    return setup;
}

namespace {

// Shared by DrawKickoff, which brings a fresh planner, and PlanKickoffs, which keeps one for all
// its kickoffs. Both must get the same kickoff for a number, so nothing here may depend on the
// kickoffs drawn before it.
PlannedKickoff DrawKickoffWith(ShotPlanner& planner, const RunPlan& plan, int number) {
    const KickoffDraw& draw = plan.drawn;
    PlannedKickoff kickoff;
    kickoff.number = number;
    // A negative shot count is held at 0 first, since cast to size_t it would ask for an enormous
    // reservation; the loop below then plans no shot.
    kickoff.shots.reserve(static_cast<size_t>(std::max(0, draw.shots)));
    for (int shot = 1; shot <= draw.shots; ++shot) kickoff.shots.push_back(planner.Plan(number, shot));
    kickoff.views = draw.views;
    // A change comes between shots: a kickoff without shots has none.
    if (draw.shots > 0) kickoff.change = DrawChange(plan.seed, number, draw.changeRate, plan.setup.games, draw.shots);
    return kickoff;
}

}  // namespace

PlannedKickoff DrawKickoff(const RunPlan& plan, int number) {
    ShotPlanner planner(plan.seed);
    return DrawKickoffWith(planner, plan, number);
}

// Kickoff numbers start at 1, which leaves 0 free to mean that no drawn kickoff is left. Without a
// list, the number is the count taken so far plus one: after two taken, the next is 3, as long as
// count is at least 3.
int PlanNumbers::DrawnAt() const {
    const KickoffDraw& draw = plan_->drawn;
    if (!draw.only.empty()) return drawn_ < draw.only.size() ? draw.only[drawn_] : 0;
    return drawn_ < static_cast<size_t>(std::max(0, draw.count)) ? static_cast<int>(drawn_) + 1 : 0;
}

// Merges two rising sequences and takes the lower number each time. With 1 to 3 drawn and 2 and 5
// written out, it gives 1, the written 2, 3, then the written 5. Both sequences must rise, or
// numbers come out of order or twice.
std::optional<PlanNumbers::Next> PlanNumbers::Take() {
    const int drawn = DrawnAt();
    const PlannedKickoff* written = written_ < plan_->kickoffs.size() ? &plan_->kickoffs[written_] : nullptr;
    if (drawn == 0 && !written) return std::nullopt;
    // A written kickoff goes first on a tie, and also once the drawn ones are used up, when drawn
    // is 0 and can't be compared as a number.
    if (written && (drawn == 0 || written->number <= drawn)) {
        // A kickoff written out plays in place of the drawn one of its number.
        if (written->number == drawn) ++drawn_;
        ++written_;
        return Next{written->number, written};
    }
    ++drawn_;
    return Next{drawn, nullptr};
}

// A written kickoff is handed out as a pointer into the plan itself, a drawn one as a pointer to
// drawn_, which the next drawn kickoff overwrites. Callers that keep a kickoff must copy it, as
// WholePlan does.
const PlannedKickoff* PlanKickoffs::Next() {
    const std::optional<PlanNumbers::Next> next = numbers_.Take();
    if (!next) return nullptr;
    if (next->written) return next->written;
    // One planner for the whole run: it is seeded once, and each shot draws from a stream of its own.
    if (!planner_) planner_.emplace(plan_.seed);
    drawn_ = DrawKickoffWith(*planner_, plan_, next->number);
    return &drawn_;
}

// Counts each number once, whether drawn, written or both. With 1 to 3 drawn and 2 and 5 written
// out, it starts from 3 and adds one for 5, giving 4.
long long KickoffCount(const RunPlan& plan) {
    const KickoffDraw& draw = plan.drawn;
    long long count = draw.only.empty() ? std::max(0, draw.count) : static_cast<long long>(draw.only.size());
    for (const PlannedKickoff& kickoff : plan.kickoffs) {
        // The binary search needs the list in rising order, as KickoffDraw::only promises.
        const bool drawnToo = draw.only.empty()
                                  ? kickoff.number <= draw.count
                                  : std::binary_search(draw.only.begin(), draw.only.end(), kickoff.number);
        if (!drawnToo) ++count;
    }
    return count;
}

// Reads only the ends of the two lists, which works because both rise by number.
int LastKickoff(const RunPlan& plan) {
    const KickoffDraw& draw = plan.drawn;
    int last = draw.only.empty() ? std::max(0, draw.count) : draw.only.back();
    if (!plan.kickoffs.empty()) last = std::max(last, plan.kickoffs.back().number);
    return last;
}

// Finds the next drawn number and the next written one separately, then keeps the lower. No cursor
// is moved, so it can be asked for any number in any order.
std::optional<int> KickoffAfter(const RunPlan& plan, int number) {
    std::optional<int> next;
    const KickoffDraw& draw = plan.drawn;
    if (draw.only.empty()) {
        if (number < draw.count) next = std::max(number, 0) + 1;
    } else if (const auto at = std::upper_bound(draw.only.begin(), draw.only.end(), number); at != draw.only.end()) {
        next = *at;
    }
    const auto written = std::upper_bound(plan.kickoffs.begin(), plan.kickoffs.end(), number,
                                          [](int n, const PlannedKickoff& kickoff) { return n < kickoff.number; });
    // On a tie the number is the same either way, so only a strictly lower written one replaces
    // the drawn one.
    if (written != plan.kickoffs.end() && (!next || written->number < *next)) next = written->number;
    return next;
}

// Takes the plan by value, so the caller's own copy keeps its draw. The seed stays, since kickoffs
// still draw their views and shot targets from it when played.
RunPlan WholePlan(RunPlan plan) {
    std::vector<PlannedKickoff> kickoffs;
    kickoffs.reserve(static_cast<size_t>(KickoffCount(plan)));
    // The cursor reads the plan while it goes, so the kickoffs are gathered in a separate vector
    // and put into the plan only after the loop.
    for (PlanKickoffs cursor(plan); const PlannedKickoff* kickoff = cursor.Next();) kickoffs.push_back(*kickoff);
    plan.kickoffs = std::move(kickoffs);
    // An empty draw has count 0 and no list, so the written kickoffs are all that is left to play.
    plan.drawn = KickoffDraw{};
    return plan;
}

RunPlan DrawPlan(const SimOptions& options) {
    RunPlan plan;
    plan.seed = options.seed;
    plan.setup = SetupOf(options);
    plan.windowSession = options.window;
    plan.sessionViews = options.window ? options.views : 0;
    // A window session leaves the draw empty: its kickoffs come from its user, and its views are
    // held in sessionViews instead.
    if (options.window) return plan;
    plan.drawn.count = options.kickoffs;
    plan.drawn.only = options.playKickoffs;
    plan.drawn.shots = options.shotsPerKickoff;
    plan.drawn.views = options.views;
    plan.drawn.changeRate = options.changeRate;
    return plan;
}

// The texts are for people as well as for a command line, so special values read as words: a
// negative faultsUntil becomes "every kickoff" and an unset relayAfter "at start".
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
    // Each fault kind carries its option name and a pointer to its rate member, so a kind added to
    // that table is listed here without a change.
    for (const RelayFaultKind& kind : kRelayFaultKinds) values.emplace_back(kind.option, Number(setup.faults.*kind.rate));
    values.emplace_back("--max-delay", std::to_string(setup.faults.maxDelayTicks));
    values.emplace_back("--faults-until", setup.faultsUntil < 0 ? "every kickoff" : std::to_string(setup.faultsUntil));
    values.emplace_back("--forge-senders", OnOff(setup.forgeSenders));
    values.emplace_back("--malformed-messages", OnOff(setup.malformedMessages));
    values.emplace_back("--relay-after", setup.relayAfter ? Number(*setup.relayAfter) : "at start");
    values.emplace_back("--kickoff-interval", Number(setup.kickoffInterval));
    values.emplace_back("--log-level", std::to_string(setup.netcodeLogLevel));
    return values;
}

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

// Setup and seed are copied over first, then the counts for the report, and last the option texts,
// so that values and texts describe the same plan.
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
    // The rates themselves now come from the plan, so no named profile may stand beside them; its
    // text is set to "none" below.
    options.faultProfile.clear();
    options.faultsUntil = setup.faultsUntil;
    options.forgeSenders = setup.forgeSenders;
    options.malformedMessages = setup.malformedMessages;
    options.relayAfter = setup.relayAfter;
    options.kickoffInterval = setup.kickoffInterval;
    options.netcodeLogLevel = setup.netcodeLogLevel;
    if (plan.windowSession) {
        options.views = plan.sessionViews;
    } else {
        // What the report says of the run: its kickoffs by number (of the run it was cut from, when
        // the options say which), the most shots and views any has. Counted without drawing.
        const bool cutHere = !options.playKickoffs.empty();
        // Read before options.kickoffs is overwritten. A run of 100 kickoffs cut to 7 and 42 has
        // 42 as its last, and the final step raises the count back to 100.
        const int runKickoffs = options.kickoffs;
        // True only if some drawn number isn't also written out. With 1 to 3 drawn and all three
        // written, both sides are 3, and the draw's shots and views don't count since none of its
        // kickoffs is played.
        const bool anyDrawn = KickoffCount(plan) > static_cast<long long>(plan.kickoffs.size());
        options.playKickoffs = std::vector<int>{};
        options.kickoffs = LastKickoff(plan);
        options.shotsPerKickoff = anyDrawn ? plan.drawn.shots : 0;
        options.views = anyDrawn ? plan.drawn.views : 0;
        for (const PlannedKickoff& kickoff : plan.kickoffs) {
            options.shotsPerKickoff = std::max(options.shotsPerKickoff, static_cast<int>(kickoff.shots.size()));
            options.views = std::max(options.views, kickoff.views);
        }
        // Kickoffs 1 to the last, all of them: no list.
        if (KickoffCount(plan) != options.kickoffs)
            for (PlanNumbers numbers(plan); const std::optional<PlanNumbers::Next> next = numbers.Take();)
                options.playKickoffs.push_back(next->number);
        if (cutHere) options.kickoffs = std::max(options.kickoffs, runKickoffs);
    }
    // Overwrites the text of an option already listed, keeping its place, and appends one that
    // isn't, so no name is added twice.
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
