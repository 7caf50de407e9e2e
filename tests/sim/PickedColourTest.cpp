// A colour picked on a game's settings page in a run: the player types each component into the
// picker its swatch opens, and the variable must hold what was typed; the colour it already held,
// typed again, must not be written at all.
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

#include "SimTestSupport.h"
#include "host/CVarRegistry.h"
#include "run/DrawnChanges.h"

namespace {

struct PickedColourCase {
    const char* name;
    const char* plugin;  // the plugin library every game loads
    bool pickHeld;       // the colour the variable holds picked again, #3366CCFF otherwise
    const char* found;   // words of the settings page's finding; nullptr when the run holds
};
std::ostream& operator<<(std::ostream& out, const PickedColourCase& c) { return out << c.name; }

class PickedColourRunTest : public testing::TestWithParam<PickedColourCase> {};

// The player types each component into the picker its swatch opens; the variable must hold what
// was typed. A page that takes blue from the green field holds (51, 102, 102) after #3366CCFF; one
// that writes the colour every frame its picker is open holds what was typed, and only the count
// of writes during a pick of the held colour shows it.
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
    change.pickHeld = c.pickHeld;
    sim::RunPlan plan = sim::WholePlan(sim::DrawPlan(SmallRun(1)));
    plan.kickoffs.front().change = change;
    const std::optional<LinearColor> before = host::ParseColorText(plan.setup.lineColor);
    ASSERT_TRUE(before);
    run.Run(plan);
    const LinearColor held = run.match().game(1).cvars().Find("flit_post_line_color")->color();
    const LinearColor typed = c.pickHeld ? *before : LinearColor{51.0f, 102.0f, 204.0f, 255.0f};
    if (c.found == nullptr) {
        EXPECT_NEAR(held.R, typed.R, 1e-3f);
        EXPECT_NEAR(held.G, typed.G, 1e-3f);
        EXPECT_NEAR(held.B, typed.B, 1e-3f);
        EXPECT_NEAR(held.A, typed.A, 1e-3f);
        EXPECT_TRUE(run.recorder.violations.empty()) << run.recorder.violations.front().what;
    } else {
        ASSERT_FALSE(run.recorder.violations.empty());
        EXPECT_EQ(run.recorder.violations.front().kind, sim::Violation::Kind::SettingsPage);
        EXPECT_NE(run.recorder.violations.front().what.find(c.found), std::string::npos)
            << run.recorder.violations.front().what;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Plugins, PickedColourRunTest,
    testing::Values(PickedColourCase{"AsBuilt", FLITPOST_MODULE_PATH, false, nullptr},
                    PickedColourCase{"BlueFromTheGreenField", PLANTED_BLUE_FROM_GREEN_PLUGIN_PATH, false,
                                     "where the player typed #3366CCFF"},
                    PickedColourCase{"HeldPickedAgainAsBuilt", FLITPOST_MODULE_PATH, true, nullptr},
                    PickedColourCase{"WrittenEveryFrameAnotherColour", PLANTED_WRITES_UNPICKED_COLOUR_PATH, false, nullptr},
                    PickedColourCase{"WrittenEveryFrameHeldPickedAgain", PLANTED_WRITES_UNPICKED_COLOUR_PATH, true,
                                     "where a pick that changes nothing writes nothing"}),
    [](const testing::TestParamInfo<PickedColourCase>& info) { return std::string(info.param.name); });

}  // namespace
