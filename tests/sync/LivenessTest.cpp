// The relay client's timer and change listener must never run once their manager is gone: the host
// cannot withdraw them, and a host that does not clean up keeps calling them.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "support/TestGame.h"
#include "host/platform/PluginLibrary.h"

namespace {

// Plugin objects made straight through the library, with host references of owners the loader does
// not know: the host holds their registrations and never drops them on its own.
class UnmanagedPlugins {
public:
    UnmanagedPlugins(host::Host& game, const std::filesystem::path& file)
        : game_(game), library_(file) {}
    // What the objects registered must go before the library's code does.
    ~UnmanagedPlugins() {
        for (std::uint64_t owner : owners_) game_.DropOwner(owner);
    }

    // Creates the module's plugin object, loads it, then lets go of it: deleteMe and the last
    // reference, so the object is destroyed while the library stays loaded.
    void LoadAndDestroyOne() {
        const std::uint64_t owner = host::PluginLoader::NewOwnerId();
        owners_.push_back(owner);
        std::shared_ptr<Quorvel::Plugin::QuorvelPlugin> plugin = *library_.Create();
        plugin->hostCvars = game_.MakeCvarManager(owner);
        plugin->hostGame = game_.MakeGameWrapper(owner);
        plugin->onLoad();
        library_.Destroy();
        std::weak_ptr<Quorvel::Plugin::QuorvelPlugin> watch = plugin;
        plugin.reset();
        ASSERT_TRUE(watch.expired());
    }

private:
    host::Host& game_;
    host::PluginLibrary library_;
    std::vector<std::uint64_t> owners_;
};

TEST(LivenessTest, DestroyedPluginLeavesTimerAndListenerThatDoNothing) {
    TestGame game{"liveness"};
    game.host().InstallPluginFile(FLITPOST_MODULE_PATH, "Flitpost");
    UnmanagedPlugins plugins(game.host(), game.host().PluginsFolder() / "Flitpost.dll");

    // The first object searches in vain: its next attempt is pending when it goes.
    plugins.LoadAndDestroyOne();
    ASSERT_EQ(game.host().scheduler().PendingTimers(), 1u);
    // The second finds the relay and listens on NETCODE_Message_In when it goes.
    ASSERT_TRUE(game.LoadRelay());
    plugins.LoadAndDestroyOne();
    const size_t lines = game.Log().size();

    game.host().AdvanceClock(10.0);
    game.Var("NETCODE_Message_In")->SetText("[Flitpost][0]benable1");
    game.Var("NETCODE_Message_Out")->SetText("[Flitpost]benable1");  // delivered by the relay
    game.host().Tick();

    EXPECT_EQ(game.host().scheduler().PendingTimers(), 0u);
    // Neither a failed attempt, nor a command, nor "message received".
    EXPECT_EQ(game.Log().size(), lines);
}

enum class Pending { Attempt, Listener };

struct UnloadCase {
    const char* name;
    Pending pending;
};

class UnloadTest : public ::testing::TestWithParam<UnloadCase> {};

TEST_P(UnloadTest, ClockAndMessagesAfterAnUnloadAreClean) {
    TestGame game{"unload"};
    game.host().InstallPluginFile(FLITPOST_MODULE_PATH, "Flitpost");
    if (GetParam().pending == Pending::Listener) {
        ASSERT_TRUE(game.LoadRelay());
    }
    ASSERT_TRUE(game.host().LoadPlugin("Flitpost"));
    ASSERT_EQ(game.host().scheduler().PendingTimers(),
              GetParam().pending == Pending::Attempt ? 1u : 0u);

    ASSERT_TRUE(game.host().UnloadPlugin("Flitpost"));
    const size_t lines = game.Log().size();
    game.host().AdvanceClock(60.0);
    if (host::CVar* in = game.Var("NETCODE_Message_In")) in->SetText("[Flitpost][0]benable1");
    game.host().Tick();

    EXPECT_EQ(game.Log().size(), lines);
}

INSTANTIATE_TEST_SUITE_P(Liveness, UnloadTest,
                         ::testing::Values(UnloadCase{"WithAttemptPending", Pending::Attempt},
                                           UnloadCase{"WhileListening", Pending::Listener}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
