// A run's plan: what each form of run draws, each kickoff drawn as it is reached and the kickoffs
// written out merged with the drawn ones, written as JSON and read back as the same plan, a window
// session's steps through its events file and back as its plan, a damaged plan refused with its
// field, and the plan's setup as the options the parser reads.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <limits>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "cli/OptionParser.h"
#include "explore/PlanCuts.h"
#include "explore/SwarmDraw.h"
#include "record/EventLines.h"
#include "record/PlanJson.h"
#include "record/RecordedRun.h"
#include "run/CheckScenarios.h"
#include "run/RunPlan.h"
#include "support/TempFolder.h"

namespace {

// A run with every feature a plan can carry.
sim::SimOptions Busy() {
    sim::SimOptions options;
    options.seed = 4242;
    options.games = 5;
    options.kickoffs = 9;
    options.shotsPerKickoff = 6;
    options.views = 3;
    options.changeRate = 1.0;
    options.playlistId = 23;
    options.blueSwitch = false;
    options.renderGoals = false;
    options.lineColor = "#12345678";
    options.backWall = 4321;
    options.faults.dropRate = 0.25;
    options.faults.delayRate = 0.125;
    options.faults.maxDelayTicks = 77;
    options.faultsUntil = 4;
    options.forgeSenders = true;
    options.relayAfter = std::numeric_limits<double>::infinity();
    options.kickoffInterval = 1.75;
    options.netcodeLogLevel = 3;
    return options;
}

// Busy's plan with kickoffs written over some of the drawn ones and one past them: a shrink's cut
// replayed, a window's kickoff appended.
sim::RunPlan WrittenOverDrawn() {
    sim::RunPlan plan = sim::DrawPlan(Busy());
    plan.drawn.only = {1, 2, 4, 6, 9};
    sim::PlannedKickoff two = sim::DrawKickoff(plan, 2);
    two.shots.resize(1);
    sim::PlannedKickoff five = sim::DrawKickoff(plan, 5);
    five.views = 0;
    five.change.reset();
    sim::PlannedKickoff twelve = sim::DrawKickoff(plan, 12);
    plan.kickoffs = {two, five, twelve};
    return plan;
}

// Busy's plan written out, its first kickoff's change the held colour picked again on the page.
sim::RunPlan HeldColourPickedAgain() {
    sim::RunPlan plan = sim::WholePlan(sim::DrawPlan(Busy()));
    sim::DrawnChange change;
    change.game = 2;
    for (int kind = 0; kind < sim::kChangeKindCount; ++kind)
        if (sim::kChangeKinds[static_cast<size_t>(kind)].value == sim::ChangeValue::Colour) change.kind = kind;
    change.value = "#3366CCFF";
    change.pickedOnPage = change.pickHeld = true;
    plan.kickoffs.front().change = change;
    return plan;
}

// A session's step at world step `tick`.
sim::SessionStep At(sim::SessionStep step, std::uint64_t tick) {
    step.tick = tick;
    return step;
}

// A window session of Busy's setup whose user took a step of every kind: a kickoff, a shot of each
// aim at each end, a setting made on a page at once during a tick and between ticks, one handed to
// its game for the next tick, two steps at one tick, and the close.
sim::RunPlan SessionOfEveryStep() {
    sim::SimOptions options = Busy();
    options.window = true;
    sim::RunPlan plan = sim::DrawPlan(options);
    using When = sim::SessionStep::When;
    plan.steps = {At(sim::PlayStep(sim::Play::Kickoff), 3),
                  At(sim::PlayStep(sim::Play::ShootWall, 1), 40),
                  At(sim::PlayStep(sim::Play::ShootGoalMouth, -1), 610),
                  At(sim::SettingStep(0, "flit_post_blue", "0", When::DuringTick), 612),
                  At(sim::SettingStep(4, "flit_post_line_color", "#21D400FF", When::BetweenTicks), 612),
                  At(sim::PlayStep(sim::Play::ShootRelocatedGoal, 1), 900),
                  At(sim::SettingStep(2, "flit_post_render", "1", When::Queued), 1201),
                  At(sim::PlayStep(sim::Play::ShootEdge, -1), 1500),
                  At(sim::CloseStep(), 2400)};
    return plan;
}

struct PlanCase {
    const char* name;
    // A plain function pointer, which a lambda without captures converts to. The plan is therefore
    // drawn when its test runs, not while the cases are being listed.
    sim::RunPlan (*plan)();
};
void PrintTo(const PlanCase& c, std::ostream* os) { *os << c.name; }

class PlanRoundTripTest : public testing::TestWithParam<PlanCase> {};

TEST_P(PlanRoundTripTest, WrittenAndReadBackIsTheSamePlan) {
    const sim::RunPlan plan = GetParam().plan();
    // The JSON value alone comes first. It can still hold what text cannot, such as an infinity,
    // so passing here does not yet prove the two forms below.
    EXPECT_EQ(sim::PlanFromJson(sim::PlanToJson(plan)), plan);
    // Through the text of a header line, and through a plan file.
    EXPECT_EQ(sim::PlanFromJson(nlohmann::json::parse(sim::PlanToJson(plan).dump())), plan);
    const TempFolder folder("plan");
    sim::WritePlanFile(plan, folder.path() / "run.plan.json");
    EXPECT_EQ(sim::ReadPlanFile(folder.path() / "run.plan.json"), plan);
}

INSTANTIATE_TEST_SUITE_P(
    Forms, PlanRoundTripTest,
    testing::Values(PlanCase{"Default", [] { return sim::DrawPlan(sim::SimOptions{}); }},
                    PlanCase{"EveryFeature", [] { return sim::DrawPlan(Busy()); }},
                    PlanCase{"EveryFeatureWrittenOut", [] { return sim::WholePlan(sim::DrawPlan(Busy())); }},
                    PlanCase{"WrittenOverDrawn", WrittenOverDrawn},
                    PlanCase{"HeldColourPickedAgain", HeldColourPickedAgain},
                    PlanCase{"CheckScenario",
                             [] { return sim::ScenarioPlan(*sim::FindCheckScenario("late-relay"), 3); }},
                    PlanCase{"SwarmRun", [] { return sim::DrawSwarmRun(5, 17).plan; }},
                    PlanCase{"ShrinkCandidate",
                             [] {
                                 const sim::PlanCuts cuts(sim::DrawPlan(Busy()));
                                 sim::Elements some;
                                 for (const int element : cuts.All())
                                     if (element % 3 != 1) some.push_back(element);
                                 return cuts.Build(some);
                             }},
                    PlanCase{"WindowSession",
                             [] {
                                 sim::SimOptions options = Busy();
                                 options.window = true;
                                 return sim::DrawPlan(options);
                             }},
                    PlanCase{"WindowSessionOfEveryStep", SessionOfEveryStep}),
    [](const testing::TestParamInfo<PlanCase>& info) { return std::string(info.param.name); });

// A window session's events file as the session writes it: the header, each step as it is taken
// (other records between them are only compared by a replay), the summary. Read back, its plan is
// the session's, its steps taken from the records; the header holds none of them itself.
struct StepCase {
    const char* name;
    std::vector<sim::SessionStep> steps;  // the close is added when they end without it
};
void PrintTo(const StepCase& c, std::ostream* os) { *os << c.name; }

class SessionEventsRoundTripTest : public testing::TestWithParam<StepCase> {};

TEST_P(SessionEventsRoundTripTest, ReadsBackAsTheSessionsPlan) {
    sim::RunPlan plan = SessionOfEveryStep();
    plan.steps = GetParam().steps;
    if (plan.steps.empty() || plan.steps.back().kind != sim::SessionStep::Kind::Closed)
        plan.steps.push_back(At(sim::CloseStep(), 5000));
    const TempFolder folder("session-events");
    const std::filesystem::path file = folder.path() / "session.jsonl";
    sim::SimOptions options = Busy();
    sim::UsePlan(plan, options);
    const std::string header = sim::HeaderLine(options, plan);
    EXPECT_FALSE(nlohmann::json::parse(header).at("plan").contains("steps")) << header;
    {
        std::ofstream out(file, std::ios::binary);
        out << header;
        for (const sim::SessionStep& step : plan.steps) out << sim::SessionStepLine(step);
        out << sim::SummaryLine(sim::Totals{});
    }
    const sim::RecordedRun recording(file);
    EXPECT_TRUE(recording.windowSession());
    EXPECT_EQ(recording.header().plan, plan);
    // What the shrink hands a candidate of it: the same plan through a plan file.
    sim::WritePlanFile(recording.header().plan, folder.path() / "session.plan.json");
    EXPECT_EQ(sim::ReadPlanFile(folder.path() / "session.plan.json"), plan);
}

INSTANTIATE_TEST_SUITE_P(
    Steps, SessionEventsRoundTripTest,
    testing::Values(
        StepCase{"OnlyTheClose", {}},
        StepCase{"Kickoff", {At(sim::PlayStep(sim::Play::Kickoff), 1)}},
        StepCase{"ShotAtTheWall", {At(sim::PlayStep(sim::Play::ShootWall, -1), 9)}},
        StepCase{"ShotAtTheGoalMouth", {At(sim::PlayStep(sim::Play::ShootGoalMouth, 1), 9)}},
        StepCase{"ShotAtTheRelocatedGoal", {At(sim::PlayStep(sim::Play::ShootRelocatedGoal, -1), 9)}},
        StepCase{"ShotAtAnEdge", {At(sim::PlayStep(sim::Play::ShootEdge, 1), 9)}},
        StepCase{"SettingDuringATick",
                 {At(sim::SettingStep(0, "flit_post_orange", "0", sim::SessionStep::When::DuringTick), 77)}},
        StepCase{"SettingBetweenTicks",
                 {At(sim::SettingStep(4, "flit_post_line_width", "9", sim::SessionStep::When::BetweenTicks), 77)}},
        StepCase{"SettingQueued",
                 {At(sim::SettingStep(1, "flit_post_line_color", "#000000FF", sim::SessionStep::When::Queued), 77)}},
        StepCase{"EveryKind", SessionOfEveryStep().steps}),
    [](const testing::TestParamInfo<StepCase>& info) { return std::string(info.param.name); });

TEST(RunPlanTest, EveryFeatureIsInTheDrawnPlan) {
    const sim::RunPlan plan = sim::WholePlan(sim::DrawPlan(Busy()));
    ASSERT_EQ(plan.kickoffs.size(), 9u);
    for (const sim::PlannedKickoff& kickoff : plan.kickoffs) {
        EXPECT_EQ(kickoff.shots.size(), 6u);
        EXPECT_EQ(kickoff.views, 3);
        ASSERT_TRUE(kickoff.change.has_value()) << "--changes 1: every kickoff";
        EXPECT_LT(kickoff.change->game, 5);
    }
    // The kinds of change come in turn, each kickoff's the one after the kickoff before's: as many
    // kickoffs in a row as there are kinds try each once.
    for (size_t i = 1; i < plan.kickoffs.size(); ++i)
        EXPECT_EQ(plan.kickoffs[i].change->kind, (plan.kickoffs[i - 1].change->kind + 1) % sim::kChangeKindCount)
            << "kickoff " << plan.kickoffs[i].number;
    sim::SimOptions window = Busy();
    window.window = true;
    EXPECT_EQ(sim::KickoffCount(sim::DrawPlan(window)), 0) << "a window session's kickoffs are its user's";
}

// A kickoff plays the same in any plan that keeps it: what a cut of a run plays.
TEST(RunPlanTest, AKickoffIsTheSameInACutOfTheRun) {
    sim::SimOptions cut = Busy();
    cut.playKickoffs = {3, 7};
    const sim::RunPlan whole = sim::WholePlan(sim::DrawPlan(Busy()));
    const sim::RunPlan part = sim::WholePlan(sim::DrawPlan(cut));
    ASSERT_EQ(part.kickoffs.size(), 2u);
    EXPECT_EQ(part.kickoffs[0], whole.kickoffs[2]);
    EXPECT_EQ(part.kickoffs[1], whole.kickoffs[6]);
}

// A long run's plan holds how its kickoffs are drawn, not the kickoffs: it is made at once, its JSON
// is as short as a short run's, and its last kickoff is drawn as it would be in a run of one.
TEST(RunPlanTest, ALongRunsPlanIsDrawnAsItIsPlayed) {
    sim::SimOptions longRun = Busy();
    longRun.kickoffs = 1000000;
    const sim::RunPlan plan = sim::DrawPlan(longRun);
    EXPECT_TRUE(plan.kickoffs.empty());
    EXPECT_EQ(sim::KickoffCount(plan), 1000000);
    EXPECT_EQ(sim::PlanToJson(plan).dump().size(), sim::PlanToJson(sim::DrawPlan(Busy())).dump().size() + 6)
        << "only the count's digits differ";
    sim::SimOptions last = Busy();
    last.kickoffs = 1000000;
    last.playKickoffs = {1000000};
    EXPECT_EQ(sim::WholePlan(sim::DrawPlan(last)).kickoffs.at(0), sim::DrawKickoff(plan, 1000000));
}

// Where a plan writes a kickoff out, that kickoff plays as written; the others are drawn.
TEST(RunPlanTest, AWrittenKickoffPlaysInPlaceOfTheDrawnOne) {
    const sim::RunPlan plan = WrittenOverDrawn();
    std::vector<int> numbers;
    for (sim::PlanKickoffs cursor(plan); const sim::PlannedKickoff* kickoff = cursor.Next();) {
        numbers.push_back(kickoff->number);
        const auto written = std::find_if(plan.kickoffs.begin(), plan.kickoffs.end(),
                                          [&](const sim::PlannedKickoff& k) { return k.number == kickoff->number; });
        EXPECT_EQ(*kickoff, written != plan.kickoffs.end() ? *written : sim::DrawKickoff(plan, kickoff->number))
            << "kickoff " << kickoff->number;
    }
    EXPECT_EQ(numbers, (std::vector<int>{1, 2, 4, 5, 6, 9, 12}));
}

// Which kickoffs a plan plays, drawn and written merged: the cursor, the count, the last and the next
// after each number agree on every form of plan.
struct NumbersCase {
    const char* name;
    int count;
    std::vector<int> only;
    std::vector<int> written;
    std::vector<int> played;
};
void PrintTo(const NumbersCase& c, std::ostream* os) { *os << c.name; }

class PlanNumbersTest : public testing::TestWithParam<NumbersCase> {};

TEST_P(PlanNumbersTest, CursorCountLastAndNextAgree) {
    const NumbersCase& c = GetParam();
    sim::RunPlan plan;
    plan.drawn.count = c.count;
    plan.drawn.only = c.only;
    plan.drawn.shots = 1;
    for (const int number : c.written) plan.kickoffs.push_back(sim::PlannedKickoff{number, {}, 0, {}});
    std::vector<int> played;
    for (sim::PlanNumbers numbers(plan); const auto next = numbers.Take();) {
        played.push_back(next->number);
        const bool written = std::find(c.written.begin(), c.written.end(), next->number) != c.written.end();
        EXPECT_EQ(next->written != nullptr, written) << "kickoff " << next->number;
    }
    EXPECT_EQ(played, c.played);
    EXPECT_EQ(sim::KickoffCount(plan), static_cast<long long>(c.played.size()));
    EXPECT_EQ(sim::LastKickoff(plan), c.played.empty() ? 0 : c.played.back());
    for (int number = 0; number <= sim::LastKickoff(plan) + 1; ++number) {
        const auto after = std::upper_bound(c.played.begin(), c.played.end(), number);
        EXPECT_EQ(sim::KickoffAfter(plan, number),
                  after == c.played.end() ? std::nullopt : std::optional<int>(*after))
            << "after " << number;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PlanNumbersTest,
    testing::Values(NumbersCase{"Nothing", 0, {}, {}, {}},
                    NumbersCase{"DrawnOnly", 4, {}, {}, {1, 2, 3, 4}},
                    NumbersCase{"WrittenOnly", 0, {}, {2, 5}, {2, 5}},
                    NumbersCase{"WrittenOverDrawn", 4, {}, {1, 3}, {1, 2, 3, 4}},
                    NumbersCase{"WrittenPastDrawn", 3, {}, {5, 6}, {1, 2, 3, 5, 6}},
                    NumbersCase{"DrawnSome", 9, {3, 7}, {}, {3, 7}},
                    NumbersCase{"WrittenBetweenSomeDrawn", 9, {3, 7}, {1, 5, 7, 11}, {1, 3, 5, 7, 11}}),
    [](const testing::TestParamInfo<NumbersCase>& info) { return std::string(info.param.name); });

// The setup as options (a header's, a search's child's) and back through the program's own parser.
TEST(RunPlanTest, TheSetupsOptionsParseBackToTheSameSetup) {
    for (const sim::SimOptions& options : {sim::SimOptions{}, Busy()}) {
        const sim::MatchSetup setup = sim::SetupOf(options);
        // Stands in for argv[0], the program's own name.
        std::vector<std::string> words{"flitpost-sim"};
        for (const auto& [name, value] : sim::SetupOptionValues(setup)) {
            // These words describe a default to a reader and are not values for the parser. The
            // option is left out, and the parsed setup has to arrive at the same default by
            // itself.
            if (value == "every kickoff" || value == "at start") continue;  // the defaults' words
            words.insert(words.end(), {name, value});
        }
        // Gathered only once all words are in place: a vector that grows may move its strings, and
        // pointers taken earlier would then dangle.
        std::vector<char*> argv;
        for (std::string& word : words) argv.push_back(word.data());
        sim::SimOptions parsed;
        // ParseOptions returns a value when the run should not go on, so an empty result means
        // that all the words were taken.
        ASSERT_FALSE(sim::ParseOptions(static_cast<int>(argv.size()), argv.data(), parsed).has_value());
        EXPECT_EQ(sim::SetupOf(parsed), setup);
        // Goes over all the names again, including those skipped above.
        for (const auto& [name, value] : sim::SetupOptionValues(setup))
            EXPECT_TRUE(sim::SetByPlan(name)) << name;
    }
}

TEST(RunPlanTest, UsingAPlanSetsTheOptionsItsSetupSays) {
    for (const sim::RunPlan& plan : {sim::DrawPlan(Busy()), sim::WholePlan(sim::DrawPlan(Busy()))}) {
        sim::SimOptions options;
        sim::UsePlan(plan, options);
        EXPECT_EQ(sim::SetupOf(options), plan.setup);
        EXPECT_EQ(options.seed, plan.seed);
        EXPECT_EQ(options.kickoffs, 9);
        EXPECT_EQ(options.shotsPerKickoff, 6);
        EXPECT_EQ(options.views, 3);
        EXPECT_TRUE(options.playKickoffs.empty()) << "kickoffs 1 to 9";
    }
    // Written and drawn merged: the report names each kickoff, the most shots and views any has.
    sim::SimOptions options;
    sim::UsePlan(WrittenOverDrawn(), options);
    EXPECT_EQ(options.playKickoffs, (std::vector<int>{1, 2, 4, 5, 6, 9, 12}));
    EXPECT_EQ(options.kickoffs, 12);
    EXPECT_EQ(options.shotsPerKickoff, 6);
}

// The relay's log level is part of the setup: a plan written before it was there played at the
// relay's own 1, and the shrink may put it back there, saying the level it leaves out.
TEST(RunPlanTest, TheLogLevelReadsAsOneWhereAPlanHasNoneAndTheShrinkPutsItBack) {
    nlohmann::json old = sim::PlanToJson(sim::DrawPlan(Busy()));
    ASSERT_EQ(old["setup"]["netcode_log_level"], 3);
    old["setup"].erase("netcode_log_level");
    EXPECT_EQ(sim::PlanFromJson(old).setup.netcodeLogLevel, 1);

    const sim::PlanCuts cuts(sim::DrawPlan(Busy()));
    const sim::Elements all = cuts.All();
    const auto level = std::find_if(all.begin(), all.end(), [&cuts](int e) { return cuts.Describe(e) == "NETCODE_Log_Level 3"; });
    ASSERT_NE(level, all.end()) << "the shrink may leave the log level out";
    sim::Elements rest;
    for (const int element : all)
        if (element != *level) rest.push_back(element);
    EXPECT_EQ(cuts.Build(all).setup.netcodeLogLevel, 3);
    EXPECT_EQ(cuts.Build(rest).setup.netcodeLogLevel, 1);
    EXPECT_NE(sim::PlanInWords(cuts.Build(all)).find(", NETCODE_Log_Level 3,"), std::string::npos)
        << sim::PlanInWords(cuts.Build(all));
    EXPECT_EQ(sim::PlanInWords(cuts.Build(rest)).find("NETCODE_Log_Level"), std::string::npos);
}

struct DamagedCase {
    const char* name;
    // /kickoffs/1/kickoff, for example, is the number of the second kickoff, as list positions
    // count from 0.
    const char* pointer;  // a JSON pointer into a good plan
    nlohmann::json value;
    const char* says;
};
void PrintTo(const DamagedCase& c, std::ostream* os) { *os << c.name; }

class DamagedPlanTest : public testing::TestWithParam<DamagedCase> {};

TEST_P(DamagedPlanTest, IsRefusedNamingWhatIsWrong) {
    nlohmann::json plan = sim::PlanToJson(WrittenOverDrawn());
    plan[nlohmann::json::json_pointer(GetParam().pointer)] = GetParam().value;
    try {
        sim::PlanFromJson(plan);
        FAIL() << "taken: " << plan.dump();
    } catch (const sim::PlanRefused& refused) {
        EXPECT_NE(std::string(refused.what()).find(GetParam().says), std::string::npos) << refused.what();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedPlanTest,
    testing::Values(DamagedCase{"SeedNotANumber", "/seed", "one", "\"seed\""},
                    DamagedCase{"TooManyGames", "/setup/games", 17, "\"games\""},
                    DamagedCase{"RateAboveOne", "/setup/loss", 1.5, "\"loss\""},
                    DamagedCase{"KickoffsOutOfOrder", "/kickoffs/1/kickoff", 1, "\"kickoff\""},
                    DamagedCase{"ShotAimedNowhere", "/kickoffs/0/shots/0/1", "the moon", "aimed nowhere"},
                    DamagedCase{"ChangeOfNoKind", "/kickoffs/0/change/variable", "flit_post_moon",
                                "no change sets flit_post_moon"},
                    DamagedCase{"HeldColourOfAConsoleChange", "/kickoffs/0/change/held", true,
                                "only a \"picker\" change may"},
                    DamagedCase{"HeldNotAFlag", "/kickoffs/0/change/held", "yes", "\"held\" is not true or false"},
                    DamagedCase{"NoSetup", "/setup", nullptr, "\"games\""},
                    DamagedCase{"DrawsTooManyKickoffs", "/drawn/kickoffs", 1000001, "\"kickoffs\""},
                    DamagedCase{"DrawsShotsOfNoNumber", "/drawn/shots", "four", "\"shots\""},
                    DamagedCase{"DrawnOutOfOrder", "/drawn/only/1", 1, "out of order"},
                    DamagedCase{"DrawnBeyondItsCount", "/drawn/only/4", 10, "beyond"},
                    DamagedCase{"StepsOfARunWithoutTheWindow", "/steps", nlohmann::json::array(),
                                "no window session's"},
                    DamagedCase{"LogLevelNotWhole", "/setup/netcode_log_level", 2.5, "\"netcode_log_level\""}),
    [](const testing::TestParamInfo<DamagedCase>& info) { return std::string(info.param.name); });

}  // namespace
