// A colour picked on a game's settings page in a run: the player types each component into the
// picker its swatch opens, and the variable must hold what was typed.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "SimTestSupport.h"
#include "run/DrawnChanges.h"

namespace {

struct PickedColourCase {
    const char* name;
    const char* plugin;  // the plugin library every game loads
    bool holds;
};
std::ostream& operator<<(std::ostream& out, const PickedColourCase& c) { return out << c.name; }

class PickedColourRunTest : public testing::TestWithParam<PickedColourCase> {};

// The player types each component into the picker its swatch opens; the variable must hold what
// was typed. A page that takes blue from the green field holds (51, 102, 102) after #3366CCFF.
TEST_P(PickedColourRunTest, TheVariableHoldsTheTypedColour) {
    const PickedColourCase& c = GetParam();
    SimRun run(SmallRun(1), {c.plugin, NETCODE_MODULE_PATH});
    sim::DrawnChange change;
    change.afterShot = 0;  // before the kickoff's first shot
    change.game = 1;
    change.kind = -1;
    for (int kind = 0; kind < sim::kChangeKindCount; ++kind)
        if (sim::kChangeKinds[static_cast<size_t>(kind)].value == sim::ChangeValue::Colour) change.kind = kind;
    ASSERT_GE(change.kind, 0) << "a change sets the line colour";
    change.value = "#3366CCFF";
    change.pickedOnPage = true;
    sim::RunPlan plan = sim::WholePlan(sim::DrawPlan(SmallRun(1)));
    plan.kickoffs.front().change = change;
    run.Run(plan);
    const LinearColor held = run.match().game(1).cvars().Find("flit_post_line_color")->color();
    if (c.holds) {
        EXPECT_NEAR(held.R, 51.0f, 1e-3f);
        EXPECT_NEAR(held.G, 102.0f, 1e-3f);
        EXPECT_NEAR(held.B, 204.0f, 1e-3f);
        EXPECT_NEAR(held.A, 255.0f, 1e-3f);
        EXPECT_TRUE(run.recorder.violations.empty()) << run.recorder.violations.front().what;
    } else {
        ASSERT_FALSE(run.recorder.violations.empty());
        EXPECT_EQ(run.recorder.violations.front().kind, sim::Violation::Kind::SettingsPage);
        EXPECT_NE(run.recorder.violations.front().what.find("where the player typed #3366CCFF"), std::string::npos)
            << run.recorder.violations.front().what;
    }
}

INSTANTIATE_TEST_SUITE_P(Plugins, PickedColourRunTest,
                         testing::Values(PickedColourCase{"AsBuilt", FLITPOST_MODULE_PATH, true},
                                         PickedColourCase{"BlueFromTheGreenField", PLANTED_BLUE_FROM_GREEN_PLUGIN_PATH, false}),
                         [](const testing::TestParamInfo<PickedColourCase>& info) { return std::string(info.param.name); });

}  // namespace
