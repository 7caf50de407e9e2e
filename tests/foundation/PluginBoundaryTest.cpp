// A second plugin unloads Flitpost, or throws, from inside each kind of callback. The unload waits
// until the outermost call into plugin code has returned, so no plugin's code is unmapped while it
// runs; under the sanitizer build a premature unload shows as a crash here. Where the case says so,
// Flitpost's own code is on the stack when the unload is asked for: its switch handler or kickoff
// hook sends through the relay, and the meddler listens to the relay's outgoing variable.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/TestGame.h"

namespace {

enum class Trigger {
    ConsoleSet,  // "flit_post_blue 1": Flitpost's switch handler sends
    Kickoff,     // the kickoff countdown: Flitpost's hook sends four messages
    CarInput,    // one host tick of a match: car-input hooks
    RelayRetry,  // the clock reaches 2 s: Flitpost's relay search retries
    Tick,        // one host tick
    Frame,       // one rendered frame
};

struct MeddleCase {
    const char* name;
    const char* meddlerIn;  // the meddler's kind of callback that acts
    bool relayLoaded;       // else Flitpost searches for it on a timer
    Trigger trigger;
};

class MeddlerTest : public ::testing::TestWithParam<MeddleCase> {
protected:
    void LoadPlugins(bool relayLoaded) {
        if (relayLoaded) {
            game.host().InstallPluginFile(NETCODE_MODULE_PATH, "NetcodePlugin");
            ASSERT_TRUE(game.host().LoadPlugin("NetcodePlugin"));
        }
        // Before Flitpost: its callbacks come first in every delivery.
        game.host().InstallPluginFile(MEDDLER_MODULE_PATH, "Meddler");
        ASSERT_TRUE(game.host().LoadPlugin("Meddler"));
        ASSERT_TRUE(game.LoadFlitpost());
        host::World& world = game.host().world();
        world.StartLocalMatch();
        world.AddPlayer(1, "Striker", host::Team::Blue);
        world.SetLocalPlayer(1);
    }

    void Run(Trigger trigger) {
        switch (trigger) {
            case Trigger::ConsoleSet:
                game.Set("flit_post_blue", "1");
                return;
            case Trigger::Kickoff:
                game.host().world().Kickoff(game.host());
                return;
            case Trigger::CarInput:
            case Trigger::Tick:
                game.host().Tick();
                return;
            case Trigger::RelayRetry:
                // Into the tick in which both timers set for 2 s are due.
                game.host().AdvanceClock(2.0 + host::kTickSeconds);
                return;
            case Trigger::Frame:
                game.host().RenderFrame();
                return;
        }
    }

    long IndexOf(const std::string& line) {
        const auto& lines = game.Log();
        const auto found = std::find(lines.begin(), lines.end(), line);
        return found == lines.end() ? -1 : static_cast<long>(found - lines.begin());
    }

    TestGame game{"meddler"};
};

TEST_P(MeddlerTest, UnloadAskedForInsideACallbackWaitsForTheOutermostCall) {
    const MeddleCase& c = GetParam();
    LoadPlugins(c.relayLoaded);
    game.Set("meddler_command", "\"plugin unload Flitpost\"");
    game.Set("meddler_in", "\"" + std::string(c.meddlerIn) + "\"");

    Run(c.trigger);

    EXPECT_FALSE(game.host().plugins().IsLoaded("Flitpost"));
    EXPECT_EQ(game.CountLines("Unloaded plugin Flitpost"), 1u);
    const long carriedOn = IndexOf("meddler carried on after its " + std::string(c.meddlerIn));
    ASSERT_GE(carriedOn, 0);
    EXPECT_LT(carriedOn, IndexOf("Unloaded plugin Flitpost"));
    EXPECT_FALSE(game.host().boundary().PluginCodeRunning());

    // The host goes on: Flitpost loads again and its handlers run.
    game.Set("meddler_in", "\"\"");
    ASSERT_TRUE(game.LoadFlitpost());
    game.Set("flit_post_back", "5100");
    game.host().Tick();
    game.host().RenderFrame();
    EXPECT_TRUE(game.host().plugins().IsLoaded("Flitpost"));
}

TEST_P(MeddlerTest, AThrowingCallbackIsReportedAndTheHostCarriesOn) {
    const MeddleCase& c = GetParam();
    LoadPlugins(c.relayLoaded);
    game.Set("meddler_throws", "1");
    game.Set("meddler_in", "\"" + std::string(c.meddlerIn) + "\"");

    Run(c.trigger);

    const auto& lines = game.Log();
    const auto reported = std::count_if(lines.begin(), lines.end(), [](const std::string& line) {
        return line.rfind("Plugin Meddler threw in its ", 0) == 0 &&
               line.find(": meddler failed on purpose") != std::string::npos;
    });
    EXPECT_GE(reported, 1);
    EXPECT_FALSE(game.host().boundary().PluginCodeRunning()) << "the mark must come down";
    // Nothing waits for a mark left raised: an unload now happens at once.
    game.host().UnloadPlugin("Meddler");
    EXPECT_FALSE(game.host().plugins().IsLoaded("Meddler"));
    EXPECT_TRUE(game.host().plugins().IsLoaded("Flitpost"));
}

INSTANTIATE_TEST_SUITE_P(
    Callbacks, MeddlerTest,
    ::testing::Values(
        MeddleCase{"ListenerUnderFlitpostsSwitchHandler", "listener", true, Trigger::ConsoleSet},
        MeddleCase{"ListenerUnderFlitpostsKickoffHook", "listener", true, Trigger::Kickoff},
        MeddleCase{"Hook", "hook", true, Trigger::Kickoff},
        MeddleCase{"CallerHook", "caller hook", true, Trigger::CarInput},
        MeddleCase{"TimerBesideFlitpostsRelaySearch", "timer", false, Trigger::RelayRetry},
        MeddleCase{"Deferred", "deferred", true, Trigger::Tick},
        MeddleCase{"DrawCallback", "draw", true, Trigger::Frame}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PluginBoundaryTest, AThrowingCallbackLinesNameThePluginAndTheEvent) {
    TestGame game("meddler-line");
    game.host().InstallPluginFile(MEDDLER_MODULE_PATH, "Meddler");
    ASSERT_TRUE(game.host().LoadPlugin("Meddler"));
    game.Set("meddler_throws", "1");
    game.Set("meddler_in", "listener");
    game.Set("meddler_poke", "1");
    EXPECT_EQ(game.CountLines("Plugin Meddler threw in its listener of \"meddler_poke\": "
                              "meddler failed on purpose"),
              1u);
}

}  // namespace
