// The plugin's library closed and opened again mid-match ("plugin reload Flitpost"): the fresh
// module starts from its initial values while the host's variables keep the player's, and the
// checks judge that game from what its module holds.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "SimTestSupport.h"
#include "model/ModuleState.h"
#include "run/DrawnChanges.h"

namespace {

int LibraryAgainKind() {
    for (int kind = 0; kind < sim::kChangeKindCount; ++kind)
        if (sim::kChangeKinds[static_cast<size_t>(kind)].way == sim::ChangeWay::LibraryAgain) return kind;
    return -1;
}

// Outlines on, a back wall and a colour other than the module's initial ones.
sim::SimOptions PlayerSettings() {
    sim::SimOptions options = SmallRun(2);
    options.renderGoals = true;
    options.backWall = 4000;
    options.lineColor = "#20C040FF";
    return options;
}

// The fixture follows one game by hand: game 2, a client, its relay client hooked up.
class ModuleStateTest : public testing::Test {
protected:
    ModuleStateTest() : run_(PlayerSettings()) {}
    host::Host& Game() { return run_.match().game(1); }
    sim::OutlineSettings Held() {
        sim::ModuleState* module = sim::ModuleState::Of(Game());
        EXPECT_NE(module, nullptr);
        const std::optional<sim::OutlineSettings> held = module ? module->Settings() : std::nullopt;
        EXPECT_TRUE(held.has_value()) << "a reloaded game's module is followed";
        return held.value_or(sim::OutlineSettings{});
    }
    void Command(const std::string& line) {
        Game().console().Execute(line);
        run_.match().Tick();
    }

    SimRun run_;
};

TEST_F(ModuleStateTest, AReloadStartsFromInitialValuesUntilTheHostReportsAChange) {
    run_.match().Kickoff();
    run_.match().TickFor(0.5);
    ASSERT_TRUE(run_.match().delivered().Held(1).positiveY.on) << "the kickoff's goals reached the game";
    EXPECT_FALSE(sim::ModuleState::Of(Game())->Settings()) << "the match's first module reads the host's variables";

    Command("plugin reload Flitpost");
    sim::OutlineSettings held = Held();
    EXPECT_FALSE(held.render);
    EXPECT_EQ(held.backWall, 5015);
    EXPECT_EQ(held.numSlices, 10);
    EXPECT_EQ(held.lineWidth, 4);
    EXPECT_EQ(held.color.A, 0.0f) << "no colour until one is reported";
    EXPECT_EQ(Game().cvars().Find("flit_post_back")->text(), "4000") << "the host's variable keeps the player's value";
    EXPECT_FALSE(run_.match().delivered().Held(1).positiveY.on) << "a fresh module holds no goals";
    EXPECT_FALSE(run_.match().delivered().Held(1).negativeY.on);

    Command("flit_post_render 1");
    held = Held();
    EXPECT_TRUE(held.render) << "reported since the reload";
    EXPECT_EQ(held.backWall, 5015) << "not reported since the reload";

    // An object created again in the library kept loaded keeps what the fresh module held.
    Command("plugin recreate Flitpost");
    held = Held();
    EXPECT_TRUE(held.render);
    EXPECT_EQ(held.backWall, 5015);

    Command("plugin reload Flitpost");
    EXPECT_FALSE(Held().render) << "another reload starts over again";

    run_.match().Kickoff();
    run_.match().TickFor(0.5);
    EXPECT_TRUE(run_.match().delivered().Held(1).positiveY.on) << "the next kickoff's messages after the reload";
}

// A reload before the first shot of a two-kickoff run, in the match host's game or a client's:
// the plugin as built holds; one that mirrors the host's variables at its load, which a fresh
// module must not do (registering runs no handler), breaks only where a library was opened again.
struct ReloadCase {
    const char* name;
    int game;
};
std::ostream& operator<<(std::ostream& out, const ReloadCase& c) { return out << c.name; }

class LibraryReloadRunTest : public testing::TestWithParam<ReloadCase> {
protected:
    static sim::RunPlan Plan(const sim::SimOptions& options, bool reload) {
        sim::RunPlan plan = sim::WholePlan(sim::DrawPlan(options));
        if (reload) {
            sim::DrawnChange change;
            change.game = GetParam().game;
            change.kind = LibraryAgainKind();
            change.afterShot = 0;
            plan.kickoffs.front().change = change;
        }
        return plan;
    }
};

TEST_P(LibraryReloadRunTest, AFreshModuleIsJudgedFromWhatItHolds) {
    ASSERT_GE(LibraryAgainKind(), 0);
    const sim::SimOptions options = PlayerSettings();
    {
        SimRun run(options);
        run.Run(Plan(options, true));
        EXPECT_TRUE(run.recorder.violations.empty()) << run.recorder.violations.front().what;
        EXPECT_EQ(run.match().game(GetParam().game).cvars().Find("flit_post_render")->text(), "1");
    }
    const sim::PluginFiles planted{PLANTED_KEEPS_HOST_SETTINGS_PATH, NETCODE_MODULE_PATH};
    {
        SimRun run(options, planted);
        run.Run(Plan(options, false));
        EXPECT_TRUE(run.recorder.violations.empty()) << "without a reload the planted plugin plays as built: "
                                                     << run.recorder.violations.front().what;
    }
    SimRun run(options, planted);
    run.Run(Plan(options, true));
    EXPECT_FALSE(run.recorder.violations.empty()) << "a fresh module that took the host's settings";
}

INSTANTIATE_TEST_SUITE_P(Games, LibraryReloadRunTest,
                         testing::Values(ReloadCase{"MatchHost", 0}, ReloadCase{"Client", 1}),
                         [](const testing::TestParamInfo<ReloadCase>& info) { return std::string(info.param.name); });

}  // namespace
