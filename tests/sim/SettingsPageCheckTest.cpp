// Clicks on a game's settings page in a run: the box's variable must hold what the box then shows,
// the tick after (a team switch is written on the game's next tick), and what the games do
// afterwards is judged as for any change.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "checks/SettingsPageCheck.h"
#include "run/DrawnChanges.h"
#include "SimTestSupport.h"

namespace {

struct BoxCase {
    const char* name;
    int game;
    const char* variable;
};
std::ostream& operator<<(std::ostream& out, const BoxCase& c) { return out << c.name; }

class SettingsPageClickTest : public testing::TestWithParam<BoxCase> {};

TEST_P(SettingsPageClickTest, TheRightPluginSetsWhatItsBoxShows) {
    const BoxCase& c = GetParam();
    SimRun run(SmallRun(1));
    const host::CVar* variable = run.match().game(c.game).cvars().Find(c.variable);
    ASSERT_NE(variable, nullptr);
    const std::string before = variable->text();
    sim::DrawnChange change;
    change.afterShot = 0;  // before the kickoff's first shot
    change.game = c.game;
    change.kind = -1;
    for (int kind = 0; kind < sim::kChangeKindCount; ++kind)
        if (sim::kChangeKinds[static_cast<size_t>(kind)].way == sim::ChangeWay::Page &&
            std::string(sim::kChangeKinds[static_cast<size_t>(kind)].variable) == c.variable)
            change.kind = kind;
    ASSERT_GE(change.kind, 0) << "the settings page has a box for " << c.variable;
    sim::RunPlan plan = sim::WholePlan(sim::DrawPlan(SmallRun(1)));
    plan.kickoffs.front().change = change;
    run.Run(plan);
    EXPECT_NE(variable->text(), before) << "the click toggled " << c.variable;
    EXPECT_TRUE(run.recorder.violations.empty()) << run.recorder.violations.front().what;
}

INSTANTIATE_TEST_SUITE_P(Boxes, SettingsPageClickTest,
                         testing::Values(BoxCase{"HostsOrangeGoalSwitch", 0, "flit_post_blue"},
                                         BoxCase{"HostsBlueGoalSwitch", 0, "flit_post_orange"},
                                         BoxCase{"ClientsOutlines", 1, "flit_post_render"}),
                         [](const testing::TestParamInfo<BoxCase>& info) { return std::string(info.param.name); });

// A page whose box writes the opposite of what it shows leaves its variable where the box does not
// say: the check reads the variable against the box's state.
TEST(SettingsPageCheckTest, AVariableOtherThanTheBoxShowsIsCaught) {
    SimRun run(SmallRun(1));
    run.Run();
    sim::SettingsPageCheck check;
    sim::SettingChange change;
    change.game = 1;
    change.variable = "flit_post_render";
    change.onPage = true;
    change.clicked = true;
    change.how = "a click on the settings page's \"Show new goals\" box";
    change.value = run.match().game(1).cvars().Find("flit_post_render")->text();
    check.OnSettingChanged(run.match(), change);
    EXPECT_TRUE(check.TakeFindings().empty()) << "the variable holds what the box shows";

    change.value = change.value == "1" ? "0" : "1";
    check.OnSettingChanged(run.match(), change);
    const std::vector<sim::Check::Finding> found = check.TakeFindings();
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found.front().kind, sim::Violation::Kind::SettingsPage);
    EXPECT_NE(found.front().what.find("where the box asks for"), std::string::npos) << found.front().what;

    change.clicked = false;  // the page showed no such box
    check.OnSettingChanged(run.match(), change);
    EXPECT_EQ(check.TakeFindings().size(), 1u);
}

}  // namespace
