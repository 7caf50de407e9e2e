// The whole loop from a click to every game of a match: the match host's player ticks "Move
// orange's goal" on the settings page; the host writes the switch on its next tick; the switch's
// handler sends it through the relay; every game of the match takes it from the relay and from then
// on outlines the positive-Y end, which the default camera looks at.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "SettingsPageGame.h"
#include "host/Host.h"
#include "support/TempFolder.h"

namespace {

// One player's game of a two-player match, with the relay and Flitpost loaded by its host.
class MatchGame {
public:
    MatchGame(const std::string& name, bool runsTheMatch, int localPlayer,
              const std::shared_ptr<host::MatchNetwork>& network)
        : folder_(name), host_(host::HostOptions{folder_.path(), name}) {
        host::World& world = host_.world();
        if (runsTheMatch) {
            world.StartLocalMatch();
        } else {
            world.JoinOnlineMatch();
            world.SetPlaylistId(24);
        }
        world.AddPlayer(1, "Blue One", host::Team::Blue);
        world.AddPlayer(2, "Orange Two", host::Team::Orange);
        world.SetLocalPlayer(localPlayer);
        host_.network().Join(network);
        host_.InstallPluginFile(kRelayModule, "NetcodePlugin");
        host_.InstallPluginFile(kFlitpostModule, "Flitpost");
        loaded_ = host_.LoadPlugin("NetcodePlugin") && host_.LoadPlugin("Flitpost");
        host_.console().Execute("flit_post_render 1");
    }

    bool loaded() const { return loaded_; }
    host::Host& host() { return host_; }
    size_t OutlineLines() { return host_.RenderFrame().lines.size(); }

private:
    TempFolder folder_;
    host::Host host_;
    bool loaded_ = false;
};

class SettingsLoopTest : public ::testing::Test {
protected:
    void TickAll(int ticks) {
        for (int i = 0; i < ticks; ++i)
            for (MatchGame* game : {&matchHost, &player})
                game->host().Tick();
    }

    std::shared_ptr<host::MatchNetwork> network = std::make_shared<host::MatchNetwork>();
    MatchGame matchHost{"match-host", true, 1, network};
    MatchGame player{"player", false, 2, network};
};

TEST_F(SettingsLoopTest, ClickOnATeamSwitchReachesEveryGameOfTheMatch) {
    ASSERT_TRUE(matchHost.loaded() && player.loaded());
    TickAll(2);
    ASSERT_EQ(matchHost.OutlineLines(), 0u);
    ASSERT_EQ(player.OutlineLines(), 0u);
    host::SettingsWindow& window = matchHost.host().settingsWindow();
    ASSERT_TRUE(window.Open("Flitpost"));
    window.Idle();
    const host::DrawnText* label = window.Screen().FindText("Move orange's goal", window.WindowName());
    ASSERT_NE(label, nullptr);

    window.Click(label->rect.Centre());
    TickAll(3);

    EXPECT_EQ(matchHost.host().cvars().Find("flit_post_blue")->text(), "1");
    // The other game's own variable stays: the switch travels as a message.
    EXPECT_EQ(player.host().cvars().Find("flit_post_blue")->text(), "0");
    EXPECT_GT(matchHost.OutlineLines(), 0u);
    EXPECT_GT(player.OutlineLines(), 0u);
}

}  // namespace
