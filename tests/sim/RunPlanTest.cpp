// A run's plan: what each form of run draws, written as JSON and read back as the same plan, a
// damaged plan refused with its field, and the plan's setup as the options the parser reads.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "cli/OptionParser.h"
#include "explore/PlanCuts.h"
#include "explore/SwarmDraw.h"
#include "record/PlanJson.h"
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
    return options;
}

struct PlanCase {
    const char* name;
    sim::RunPlan (*plan)();
};
void PrintTo(const PlanCase& c, std::ostream* os) { *os << c.name; }

class PlanRoundTripTest : public testing::TestWithParam<PlanCase> {};

TEST_P(PlanRoundTripTest, WrittenAndReadBackIsTheSamePlan) {
    const sim::RunPlan plan = GetParam().plan();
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
                             }}),
    [](const testing::TestParamInfo<PlanCase>& info) { return std::string(info.param.name); });

TEST(RunPlanTest, EveryFeatureIsInTheDrawnPlan) {
    const sim::RunPlan plan = sim::DrawPlan(Busy());
    ASSERT_EQ(plan.kickoffs.size(), 9u);
    for (const sim::PlannedKickoff& kickoff : plan.kickoffs) {
        EXPECT_EQ(kickoff.shots.size(), 6u);
        EXPECT_EQ(kickoff.views, 3);
        ASSERT_TRUE(kickoff.change.has_value()) << "--changes 1: every kickoff";
        EXPECT_LT(kickoff.change->game, 5);
    }
    // The kinds of change come in turn: nine kickoffs in a row try each once.
    std::vector<int> kinds;
    for (const sim::PlannedKickoff& kickoff : plan.kickoffs) kinds.push_back(kickoff.change->kind);
    std::sort(kinds.begin(), kinds.end());
    EXPECT_EQ(kinds, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_TRUE(sim::DrawPlan([] {
                    sim::SimOptions window = Busy();
                    window.window = true;
                    return window;
                }())
                    .kickoffs.empty())
        << "a window session's kickoffs are its user's";
}

// A kickoff plays the same in any plan that keeps it: what a cut of a run plays.
TEST(RunPlanTest, AKickoffIsTheSameInACutOfTheRun) {
    sim::SimOptions cut = Busy();
    cut.playKickoffs = {3, 7};
    const sim::RunPlan whole = sim::DrawPlan(Busy());
    const sim::RunPlan part = sim::DrawPlan(cut);
    ASSERT_EQ(part.kickoffs.size(), 2u);
    EXPECT_EQ(part.kickoffs[0], whole.kickoffs[2]);
    EXPECT_EQ(part.kickoffs[1], whole.kickoffs[6]);
}

// A stop while a long run's plan is drawn ends the drawing soon after, with what was drawn so far.
TEST(RunPlanTest, DrawingALongPlanStopsWhenAsked) {
    sim::SimOptions longRun;
    longRun.kickoffs = 1000000;
    int asked = 0;
    const sim::RunPlan plan = sim::DrawPlan(longRun, [&asked] { return ++asked > 2; });
    EXPECT_GT(plan.kickoffs.size(), 0u);
    EXPECT_LT(plan.kickoffs.size(), 10000u);
    const sim::RunPlan whole = sim::DrawPlan(Busy());
    EXPECT_EQ(sim::DrawPlan(Busy(), [] { return false; }), whole) << "a stop never asked for changes nothing";
}

// The setup as options (a header's, a search's child's) and back through the program's own parser.
TEST(RunPlanTest, TheSetupsOptionsParseBackToTheSameSetup) {
    for (const sim::SimOptions& options : {sim::SimOptions{}, Busy()}) {
        const sim::MatchSetup setup = sim::SetupOf(options);
        std::vector<std::string> words{"flitpost-sim"};
        for (const auto& [name, value] : sim::SetupOptionValues(setup)) {
            if (value == "every kickoff" || value == "at start") continue;  // the defaults' words
            words.insert(words.end(), {name, value});
        }
        std::vector<char*> argv;
        for (std::string& word : words) argv.push_back(word.data());
        sim::SimOptions parsed;
        ASSERT_FALSE(sim::ParseOptions(static_cast<int>(argv.size()), argv.data(), parsed).has_value());
        EXPECT_EQ(sim::SetupOf(parsed), setup);
        for (const auto& [name, value] : sim::SetupOptionValues(setup))
            EXPECT_TRUE(sim::SetByPlan(name)) << name;
    }
}

TEST(RunPlanTest, UsingAPlanSetsTheOptionsItsSetupSays) {
    const sim::RunPlan plan = sim::DrawPlan(Busy());
    sim::SimOptions options;
    sim::UsePlan(plan, options);
    EXPECT_EQ(sim::SetupOf(options), plan.setup);
    EXPECT_EQ(options.seed, plan.seed);
    EXPECT_EQ(options.kickoffs, 9);
    EXPECT_TRUE(options.playKickoffs.empty()) << "kickoffs 1 to 9";
}

struct DamagedCase {
    const char* name;
    const char* pointer;  // a JSON pointer into a good plan
    nlohmann::json value;
    const char* says;
};
void PrintTo(const DamagedCase& c, std::ostream* os) { *os << c.name; }

class DamagedPlanTest : public testing::TestWithParam<DamagedCase> {};

TEST_P(DamagedPlanTest, IsRefusedNamingWhatIsWrong) {
    nlohmann::json plan = sim::PlanToJson(sim::DrawPlan(Busy()));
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
                    DamagedCase{"NoSetup", "/setup", nullptr, "\"games\""}),
    [](const testing::TestParamInfo<DamagedCase>& info) { return std::string(info.param.name); });

}  // namespace
