// Every form a run takes (a check scenario, a random search's draw, a shrink's candidate, a window
// session) is played by PlayRun, and plays what its plan says: its kickoffs by number, each with
// its planned shots, in the match its setup describes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "explore/PlanCuts.h"
#include "explore/SwarmDraw.h"
#include "run/CheckScenarios.h"
#include "run/PlayRun.h"
#include "SimTestSupport.h"

namespace {

// What a run played, as its observers saw it.
struct Played : sim::RunObserver {
    void OnStart(sim::SimulatedMatch& match) override { games = match.GameCount(); }
    void OnKickoff(sim::SimulatedMatch&, const sim::KickoffRecord& kickoff) override { kickoffs.push_back(kickoff.number); }
    void OnShot(sim::SimulatedMatch&, const sim::KickoffRecord& kickoff, const sim::ShotRecord& shot) override {
        shots.emplace_back(kickoff.number, shot.number);
    }
    void OnSessionStep(const sim::SessionStep&) override { ++steps; }
    int games = 0;
    std::vector<int> kickoffs;
    std::vector<std::pair<int, int>> shots;
    int steps = 0;
};

// At most two kickoffs of two shots each, so that each form plays in moments.
sim::RunPlan Short(sim::RunPlan plan) {
    sim::KickoffDraw& drawn = plan.drawn;
    if (drawn.only.size() > 2) drawn.only.resize(2);
    drawn.count = std::min(drawn.count, drawn.only.empty() ? 2 : drawn.only.back());
    drawn.shots = std::min(drawn.shots, 2);
    if (plan.kickoffs.size() > 2) plan.kickoffs.resize(2);
    for (sim::PlannedKickoff& kickoff : plan.kickoffs)
        if (kickoff.shots.size() > 2) kickoff.shots.resize(2);
    plan.setup.relayAfter.reset();
    return plan;
}

struct FormCase {
    const char* name;
    sim::RunPlan (*plan)();
};
void PrintTo(const FormCase& c, std::ostream* os) { *os << c.name; }

class PlayRunFormTest : public testing::TestWithParam<FormCase> {};

TEST_P(PlayRunFormTest, PlaysItsPlan) {
    const sim::RunPlan plan = GetParam().plan();
    ASSERT_FALSE(plan.windowSession);
    TempFolder folder("play-run");
    Played played;
    sim::SimOptions shown;
    shown.progress = false;
    const sim::RunSeat seat{{FLITPOST_MODULE_PATH, NETCODE_MODULE_PATH}, folder.path(), nullptr, nullptr};
    const sim::Totals totals = sim::PlayRun(plan, shown, seat, {&played});
    EXPECT_EQ(played.games, plan.setup.games);
    std::vector<int> kickoffs;
    std::vector<std::pair<int, int>> shots;
    for (sim::PlanKickoffs cursor(plan); const sim::PlannedKickoff* kickoff = cursor.Next();) {
        kickoffs.push_back(kickoff->number);
        for (const sim::PlannedShot& shot : kickoff->shots) shots.emplace_back(kickoff->number, shot.number);
    }
    EXPECT_EQ(played.kickoffs, kickoffs);
    // A goal ends its kickoff's shots early: what was shot is the plan's, in order.
    ASSERT_LE(played.shots.size(), shots.size());
    EXPECT_TRUE(std::equal(played.shots.begin(), played.shots.end(), shots.begin()));
    EXPECT_EQ(totals.kickoffs, static_cast<int>(kickoffs.size()));
    EXPECT_EQ(totals.violations, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Forms, PlayRunFormTest,
    testing::Values(FormCase{"CheckScenario", [] { return Short(sim::ScenarioPlan(sim::CheckScenarios().at(1), 9)); }},
                    FormCase{"SwarmDraw", [] { return Short(sim::DrawSwarmRun(2, 3).plan); }},
                    FormCase{"ShrinkCandidate",
                             [] {
                                 sim::SimOptions options;
                                 options.kickoffs = 4;
                                 options.shotsPerKickoff = 3;
                                 options.changeRate = 1.0;
                                 const sim::PlanCuts cuts(sim::DrawPlan(options));
                                 // Every other element: kickoffs 1 and 3, some of their shots.
                                 sim::Elements half;
                                 for (const int element : cuts.All())
                                     if (element % 2 == 0) half.push_back(element);
                                 return cuts.Build(half);
                             }}),
    [](const testing::TestParamInfo<FormCase>& info) { return std::string(info.param.name); });

TEST(PlayRunWindowSessionTest, PlaysItsUsersStepsInPlaceOfKickoffs) {
    sim::SimOptions options;
    options.window = true;
    options.progress = false;
    const sim::RunPlan plan = sim::DrawPlan(options);
    ASSERT_TRUE(plan.windowSession);
    TempFolder folder("play-run");
    Played played;
    const sim::RunSeat seat{{FLITPOST_MODULE_PATH, NETCODE_MODULE_PATH}, folder.path(), nullptr, nullptr};
    sim::RunHooks hooks;
    hooks.play = [](sim::SimulatedMatch&, sim::MatchRunner& runner) {
        runner.Begin();
        runner.Take(sim::PlayStep(sim::Play::ShootWall, 1));
        runner.Take(sim::PlayStep(sim::Play::Kickoff, 1));
        runner.Take(sim::PlayStep(sim::Play::ShootEdge, -1));
        runner.Take(sim::CloseStep());
        return runner.Finish();
    };
    const sim::Totals totals = sim::PlayRun(plan, options, seat, {&played}, hooks);
    EXPECT_EQ(played.kickoffs, (std::vector<int>{1, 2}));
    EXPECT_EQ(played.shots, (std::vector<std::pair<int, int>>{{1, 1}, {2, 1}}));
    EXPECT_EQ(played.steps, 4);
    EXPECT_EQ(totals.violations, 0);
}

// The same steps as a window session's plan, each at a world step: played by PlayRun alone, as any
// plan is, with nothing handed in to take them.
TEST(PlayRunWindowSessionTest, PlaysAPlanOfStepsAtTheirTicks) {
    sim::SimOptions options;
    options.window = true;
    options.progress = false;
    sim::RunPlan plan = sim::DrawPlan(options);
    const auto at = [](sim::SessionStep step, std::uint64_t tick) {
        step.tick = tick;
        return step;
    };
    plan.steps = {at(sim::PlayStep(sim::Play::ShootWall, 1), 600), at(sim::PlayStep(sim::Play::Kickoff), 1400),
                  at(sim::PlayStep(sim::Play::ShootEdge, -1), 1500), at(sim::CloseStep(), 2400)};
    TempFolder folder("play-run");
    struct Ticks : Played {
        void OnSessionStep(const sim::SessionStep& step) override { ticks.push_back(step.tick); }
        std::vector<std::uint64_t> ticks;
    } played;
    const sim::RunSeat seat{{FLITPOST_MODULE_PATH, NETCODE_MODULE_PATH}, folder.path(), nullptr, nullptr};
    const sim::Totals totals = sim::PlayRun(plan, sim::SimOptions{}, seat, {&played});
    EXPECT_EQ(played.kickoffs, (std::vector<int>{1, 2}));
    EXPECT_EQ(played.shots, (std::vector<std::pair<int, int>>{{1, 1}, {2, 1}}));
    EXPECT_EQ(played.ticks, (std::vector<std::uint64_t>{600, 1400, 1500, 2400})) << "each step at its own tick";
    EXPECT_EQ(totals.violations, 0);
}

// A step whose tick went by before it could be taken (the match's games are still being set up at
// tick 1; a shrink's cut plays fewer ticks before a step) is said to be off its plan and taken at
// once, as between ticks: a queued setting is then set, not only looked for.
TEST(PlayRunWindowSessionTest, AStepPastItsTickIsTakenAtOnceAndSaidOffPlan) {
    sim::SimOptions options;
    options.window = true;
    sim::RunPlan plan = sim::DrawPlan(options);
    sim::SessionStep late = sim::SettingStep(0, "flit_post_line_width", "6", sim::SessionStep::When::Queued);
    late.tick = 1;
    sim::SessionStep close = sim::CloseStep();
    close.tick = 2000;
    plan.steps = {late, close};
    TempFolder folder("play-run");
    struct OffPlan : sim::RunObserver {
        void OnStepOffPlan(const std::string& why) override { said.push_back(why); }
        void OnSessionStep(const sim::SessionStep& step) override { taken.push_back(step); }
        void OnFinish(sim::SimulatedMatch& match, const sim::Totals&) override {
            width = match.game(0).cvars().Find("flit_post_line_width")->text();
        }
        std::vector<std::string> said;
        std::vector<sim::SessionStep> taken;
        std::string width;
    } seen;
    const sim::RunSeat seat{{FLITPOST_MODULE_PATH, NETCODE_MODULE_PATH}, folder.path(), nullptr, nullptr};
    sim::PlayRun(plan, sim::SimOptions{}, seat, {&seen});
    ASSERT_EQ(seen.said.size(), 1u);
    EXPECT_NE(seen.said[0].find("passed tick 1 without taking the step planned there"), std::string::npos) << seen.said[0];
    ASSERT_EQ(seen.taken.size(), 2u);
    EXPECT_GT(seen.taken[0].tick, 1u);
    EXPECT_EQ(seen.taken[0].when, sim::SessionStep::When::BetweenTicks);
    EXPECT_EQ(seen.width, "6");
    EXPECT_EQ(seen.taken[1].tick, 2000u) << "the steps after it keep their ticks";
}

}  // namespace
