// A setting changed mid-kickoff in a run, as a player makes it: what the variable holds after it,
// and the checks judging the game by the plugin's own reading of it.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "SimTestSupport.h"
#include "checks/OutlineCheck.h"
#include "run/DrawnChanges.h"

namespace {

int KindOf(const char* variable, sim::ChangeWay way) {
    for (int kind = 0; kind < sim::kChangeKindCount; ++kind)
        if (std::string(sim::kChangeKinds[static_cast<size_t>(kind)].variable) == variable &&
            sim::kChangeKinds[static_cast<size_t>(kind)].way == way)
            return kind;
    return -1;
}

// One kickoff of a small run with `change` before its first shot.
sim::Totals RunWith(SimRun& run, const sim::SimOptions& options, sim::DrawnChange change) {
    change.afterShot = 0;
    sim::RunPlan plan = sim::WholePlan(sim::DrawPlan(options));
    plan.kickoffs.front().change = change;
    return run.Run(plan);
}

// flit_post_render is read as on unless 0 (getBoolValue): 2 and -1 draw the outlines as 1 does,
// and the outline check must judge them so, while 1 flips the switch.
struct RenderCase {
    const char* name;
    bool renderAtStart;
    const char* typed;
    const char* holds;
    bool drawn;
};
std::ostream& operator<<(std::ostream& out, const RenderCase& c) { return out << c.name; }

class RenderNumberTest : public testing::TestWithParam<RenderCase> {};

TEST_P(RenderNumberTest, AnyNumberButZeroDrawsTheOutlines) {
    const RenderCase& c = GetParam();
    sim::SimOptions options = SmallRun(1);
    options.renderGoals = c.renderAtStart;
    for (const int game : {0, 1}) {
        SCOPED_TRACE("in game " + std::to_string(game + 1));
        SimRun run(options);
        sim::DrawnChange change;
        change.game = game;
        change.kind = KindOf("flit_post_render", sim::ChangeWay::Console);
        ASSERT_GE(change.kind, 0);
        change.value = c.typed;
        const sim::Totals totals = RunWith(run, options, change);
        EXPECT_EQ(run.match().game(game).cvars().Find("flit_post_render")->text(), c.holds);
        EXPECT_TRUE(run.recorder.violations.empty()) << run.recorder.violations.front().what;
        if (c.drawn) {
            EXPECT_GT(totals.Count(sim::OutlineCheck::kFramesJudged), 0) << "the outlines drawn are judged";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Values, RenderNumberTest,
    testing::Values(RenderCase{"TwoWhileOn", true, "2", "2", true}, RenderCase{"MinusOneWhileOff", false, "-1", "-1", true},
                    RenderCase{"OneFlipsItOff", true, "1", "0", false}, RenderCase{"OneFlipsItOn", false, "1", "1", true}),
    [](const testing::TestParamInfo<RenderCase>& info) { return std::string(info.param.name); });

}  // namespace
