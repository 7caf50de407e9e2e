// The plugin's lifecycle as the host drives it: a fresh install, saved settings, the object created
// again with its library kept loaded, and a reload that closes the library. The numeric defaults
// the plugin registers are the texts of its module variables, so they show what the module holds.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "support/TestGame.h"

namespace {

constexpr std::array<const char*, 4> kNumericSettings{"flit_post_back", "flit_post_render", "flit_post_num_slices",
                                              "flit_post_line_width"};
using Texts = std::array<const char*, 4>;  // in the order of kNumericSettings
constexpr Texts kFreshDefaults{"5015", "0", "10", "4"};
constexpr Texts kPlayedValues{"5100", "1", "7", "-2"};  // what the player set before the step

enum class Step {
    FirstInstall,       // loaded once, nothing set
    Restart,            // the player's settings saved, the game started again
    RecreateKeptLibrary,  // "plugin recreate": the object created again in the library kept loaded
    ReloadClosedLibrary,  // "plugin reload": the library closed and opened again
};

struct LifecycleCase {
    const char* name;
    Step step;
    Texts defaults;   // registered by the load after the step
    Texts values;     // the host's variables after it
    bool keptLibrary;
};

class PluginLifecycleTest : public ::testing::TestWithParam<LifecycleCase> {};

TEST_P(PluginLifecycleTest, RegistersItsModuleVariablesAsDefaultsAndTheHostKeepsTheValues) {
    const LifecycleCase& c = GetParam();
    TestGame game("lifecycle");
    ASSERT_TRUE(game.LoadFlitpost());
    if (c.step != Step::FirstInstall)
        for (size_t i = 0; i < kNumericSettings.size(); ++i) game.Set(kNumericSettings[i], kPlayedValues[i]);
    const void* libraryBefore = game.host().plugins().Library("Flitpost")->SystemHandle();
    switch (c.step) {
        case Step::FirstInstall: break;
        case Step::Restart: game.Restart(); break;
        case Step::RecreateKeptLibrary: game.host().console().Execute("plugin recreate Flitpost"); break;
        case Step::ReloadClosedLibrary: game.host().console().Execute("plugin reload Flitpost"); break;
    }
    auto& plugins = game.host().plugins();
    ASSERT_TRUE(plugins.IsLoaded("Flitpost"));
    EXPECT_EQ(plugins.InKeptLibrary(plugins.OwnerOf("Flitpost")), c.keptLibrary);
    if (c.keptLibrary) {
        EXPECT_EQ(plugins.Library("Flitpost")->SystemHandle(), libraryBefore);
    }
    EXPECT_EQ(plugins.KeptLibraryCount(), 0u) << "the kept library is in use again";
    for (size_t i = 0; i < kNumericSettings.size(); ++i) {
        SCOPED_TRACE(kNumericSettings[i]);
        ASSERT_NE(game.Var(kNumericSettings[i]), nullptr);
        EXPECT_EQ(game.Var(kNumericSettings[i])->defaultValue(), c.defaults[i]);
        EXPECT_EQ(game.Var(kNumericSettings[i])->text(), c.values[i]);
    }
    // One set of callbacks: the earlier object's went with it.
    EXPECT_EQ(game.host().hooks().CountFor("Function GameEvent_Soccar_TA.Countdown.BeginState"), 1u);
    EXPECT_EQ(game.host().DrawableCount(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Steps, PluginLifecycleTest,
    ::testing::Values(LifecycleCase{"FreshInstall", Step::FirstInstall, kFreshDefaults, kFreshDefaults, false},
                      // The saved values arrive as changes after the load: the defaults are a fresh module's.
                      LifecycleCase{"SavedSettings", Step::Restart, kFreshDefaults, kPlayedValues, false},
                      LifecycleCase{"ObjectAgainInKeptLibrary", Step::RecreateKeptLibrary, kPlayedValues, kPlayedValues, true},
                      LifecycleCase{"ReloadWithLibraryClosed", Step::ReloadClosedLibrary, kFreshDefaults, kPlayedValues, false}),
    [](const auto& info) { return std::string(info.param.name); });

// A recreate asked for from inside the plugin's own callback waits until that call is over, and
// then gives one object again; the library kept in between is the one the new object lives in.
TEST(PluginLifecycle, RecreateAskedInsideACallbackWaitsAndKeepsTheLibrary) {
    TestGame game("recreate-inside");
    ASSERT_TRUE(game.LoadFlitpost());
    game.Set("flit_post_back", "3000");
    auto service = game.host().MakeGameWrapper(host::PluginLoader::NewOwnerId());
    const std::uint64_t before = game.host().plugins().OwnerOf("Flitpost");
    service->HookEventPost("recreate event", [&](const std::string&) {
        game.host().console().Execute("plugin recreate Flitpost");
        EXPECT_EQ(game.host().plugins().OwnerOf("Flitpost"), before) << "recreated while its code ran";
    });
    game.host().FireEvent("recreate event");
    const std::uint64_t after = game.host().plugins().OwnerOf("Flitpost");
    ASSERT_NE(after, 0u);
    EXPECT_NE(after, before);
    EXPECT_TRUE(game.host().plugins().InKeptLibrary(after));
    EXPECT_EQ(game.Var("flit_post_back")->defaultValue(), "3000");
}

// A library kept for a load that never comes is closed with the rest at shutdown, and an unload
// that keeps it says so.
TEST(PluginLifecycle, AKeptLibraryIsClosedAtShutdown) {
    TestGame game("kept-shutdown");
    ASSERT_TRUE(game.LoadFlitpost());
    ASSERT_TRUE(game.host().plugins().Unload("Flitpost", host::PluginLoader::KeepLibrary::Yes));
    EXPECT_EQ(game.Log().back(), "Unloaded plugin Flitpost, its library kept loaded");
    EXPECT_EQ(game.host().plugins().KeptLibraryCount(), 1u);
    game.host().plugins().UnloadAll();
    EXPECT_EQ(game.host().plugins().KeptLibraryCount(), 0u);
    ASSERT_TRUE(game.LoadFlitpost());
    EXPECT_FALSE(game.host().plugins().InKeptLibrary(game.host().plugins().OwnerOf("Flitpost")));
}

}  // namespace
