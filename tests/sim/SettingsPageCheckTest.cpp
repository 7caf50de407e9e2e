// Clicks on a game's settings page in a run: the box's variable must hold what the box then shows,
// the tick after (a team switch is written on the game's next tick), and what the games do
// afterwards is judged as for any change.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

#include "checks/OutputTable.h"
#include "checks/SettingsPageCheck.h"
#include "host/Host.h"
#include "host/settings/SettingsWindow.h"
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

// ---- The page's texts ---------------------------------------------------------------------------

// The page as the match host's game shows it at the end of a one-kickoff run, which the check has
// shown once and judged.
class PageTextsTest : public testing::Test {
protected:
    static void SetUpTestSuite() {
        run_ = new SimRun(SmallRun(1));
        run_->Run();
        window_ = &run_->match().game(0).settingsWindow();
        window_->Idle();
        shown_ = new host::DrawnScreen(window_->Screen());
    }
    static void TearDownTestSuite() {
        delete shown_;
        delete run_;
    }
    static SimRun* run_;
    static host::SettingsWindow* window_;
    static host::DrawnScreen* shown_;
};
SimRun* PageTextsTest::run_ = nullptr;
host::SettingsWindow* PageTextsTest::window_ = nullptr;
host::DrawnScreen* PageTextsTest::shown_ = nullptr;

TEST_F(PageTextsTest, ThePageAsBuiltHoldsAndTheRunJudgedIt) {
    EXPECT_TRUE(run_->recorder.violations.empty()) << run_->recorder.violations.front().what;
    EXPECT_TRUE(window_->Page().rendered) << "the check showed the page";
    const std::vector<std::string> problems = sim::JudgePageTexts(*shown_, window_->WindowName());
    EXPECT_TRUE(problems.empty()) << problems.front();
}

// A page drawn otherwise: the real frame with one thing changed, as a fault in the page would.
struct PageFault {
    const char* name;
    std::function<void(host::DrawnScreen&, const std::string& window)> plant;
    const char* said;  // in the sentence the judge writes
};
void PrintTo(const PageFault& c, std::ostream* out) { *out << c.name; }

host::DrawnText* Text(host::DrawnScreen& screen, const std::string& text) {
    for (host::DrawnText& drawn : screen.texts)
        if (drawn.text == text) return &drawn;
    ADD_FAILURE() << "the page drew no " << text;
    static host::DrawnText none;
    return &none;
}

void Erase(host::DrawnScreen& screen, const std::string& text) {
    const host::DrawnText* drawn = Text(screen, text);
    screen.texts.erase(screen.texts.begin() + (drawn - screen.texts.data()));
}

class PageFaultTest : public PageTextsTest, public testing::WithParamInterface<PageFault> {};

TEST_P(PageFaultTest, IsFound) {
    host::DrawnScreen screen = *shown_;
    GetParam().plant(screen, window_->WindowName());
    const std::vector<std::string> problems = sim::JudgePageTexts(screen, window_->WindowName());
    ASSERT_FALSE(problems.empty());
    EXPECT_NE(problems.front().find(GetParam().said), std::string::npos) << problems.front();
}

INSTANTIATE_TEST_SUITE_P(
    Page, PageFaultTest,
    testing::Values(
        PageFault{"RewordedCreditLine",
                  [](host::DrawnScreen& s, const std::string&) {
                      Text(s, "Commissioned by a Flit Post player")->text = "Commissioned by a Flitpost player";
                  },
                  "draws \"Commissioned by a Flitpost player\" where its design shows \"Commissioned by a Flit Post player\""},
        PageFault{"OtherTitle", [](host::DrawnScreen& s, const std::string&) { Text(s, "Flit Post")->text = "Flitpost"; },
                  "where its design shows \"Flit Post\" (its text 1)"},
        PageFault{"SwappedTeamLabels",
                  [](host::DrawnScreen& s, const std::string&) {
                      Text(s, "Move orange's goal")->text = "Move blue's goal!";
                      Text(s, "Move blue's goal")->text = "Move orange's goal";
                      Text(s, "Move blue's goal!")->text = "Move blue's goal";
                  },
                  "draws \"Move blue's goal\" where its design shows \"Move orange's goal\" (its text 2)"},
        PageFault{"LastCreditMissing",
                  [](host::DrawnScreen& s, const std::string&) {
                      Erase(s, "Made by the Flit Post developers, who take requests for custom plugins");
                  },
                  "never draws \"Made by the Flit Post developers"},
        PageFault{"ATextTooMany",
                  [](host::DrawnScreen& s, const std::string& window) {
                      s.texts.push_back(host::DrawnText{"Version 2", {{30.0f, 250.0f}, {90.0f, 263.0f}}, window});
                  },
                  "draws \"Version 2\" beyond the texts of its design"},
        PageFault{"NoSeparator",
                  [](host::DrawnScreen& s, const std::string&) {
                      const float below = Text(s, "Line Color")->rect.max.y;
                      const float above = Text(s, "Commissioned by a Flit Post player")->rect.min.y;
                      std::vector<host::DrawnVertex> kept;
                      for (const host::DrawnVertex& v : s.vertices)
                          if (v.position.y <= below || v.position.y >= above) kept.push_back(v);
                      s.vertices = kept;
                  },
                  "draws no separator line"}),
    [](const testing::TestParamInfo<PageFault>& info) { return std::string(info.param.name); });

// The output table's rows of the page, each text in double quotes as the page draws it (a widget by
// its label, the part before "##" being what is shown), or nullptr.
const sim::OutputRow* RowShowing(const std::string& text) {
    for (const sim::OutputRow& row : sim::kOutputRows) {
        if (std::string(row.seenIn) != "settings page") continue;
        const std::string what = row.what;
        if (what.find("\"" + text + "\"") != std::string::npos || what.find("\"" + text + "##") != std::string::npos)
            return &row;
    }
    return nullptr;
}

// Every text the page draws in a run, its colour picker's open too, stands in a row of the output
// table judged by the settings page check: a text added to the page without a row fails here.
TEST_F(PageTextsTest, EveryTextThePageDrawsHasItsRow) {
    const std::string window = window_->WindowName();
    int texts = 0;
    for (const host::DrawnText* text : shown_->TextsIn(window)) {
        ++texts;
        const sim::OutputRow* row = RowShowing(text->text);
        ASSERT_NE(row, nullptr) << "the page draws \"" << text->text << "\", which no row of the output table lists";
        EXPECT_NE(std::string(row->judgedBy).find("settings_page"), std::string::npos) << row->key;
    }
    EXPECT_EQ(texts, 8) << "the title, four labels and three credit lines";

    // The picker's popup shows its label; the rest of it is the picker's fields, each the value of a
    // component, judged by what a player types into them.
    const host::DrawnText* label = window_->Screen().FindText("Line Color", window);
    ASSERT_NE(label, nullptr);
    const host::DrawnQuad* swatch = window_->Screen().QuadLeftOf(*label);
    ASSERT_NE(swatch, nullptr);
    window_->Click(swatch->rect.Centre());
    const std::string popup = window_->PopupWindowName("Line Color selector");
    ASSERT_TRUE(window_->Screen().HasWindow(popup));
    const host::DrawnText* pickerLabel = window_->Screen().FindText("Line Color", popup);
    ASSERT_NE(pickerLabel, nullptr) << "the picker shows its label";
    const sim::OutputRow* row = RowShowing("Line Color");
    ASSERT_NE(row, nullptr);
    EXPECT_TRUE(sim::JudgePageTexts(window_->Screen(), window, popup).empty());
    window_->Press(host::SettingsKey::Escape);
}

}  // namespace
