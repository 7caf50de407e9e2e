// The goal-sync senders: the kickoff hook and the two switch handlers, in a stand-in host with the
// relay stand-in loaded and the plugin compiled into the test.
#include <gtest/gtest.h>

#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "GoalStateSupport.h"
#include "support/TestGame.h"

namespace {

// Checks what the plugin sends when a kickoff happens or a goal switch is set, and that its own
// goal state stays untouched until a message comes back. Start puts the game in a local or online
// match, hooks a recorder onto NETCODE_Message_Out and creates the plugin last. Each test then
// triggers a kickoff or sets a variable and compares the recorded envelopes, the log lines or a
// GoalState snapshot. Start has to run first, because the plugin pointer is null until then.
constexpr int kLocalPlayerId = 1;
const char* const kSendFailed =
    "NetcodeManager function (NetcodeManager::SendNewMessage) failed. NetcodePlugin is not loaded.";

class SenderFixture : public ::testing::Test {
protected:
    // The goal state lives outside the fixture, in the plugin code linked into the test, so a test
    // would otherwise begin with whatever the one before it left behind.
    void SetUp() override { SetStartingGoalState(); }
    void TearDown() override { plugin.reset(); }

    // Loads the plugin; with `relay`, the relay is loaded first and every envelope sent is
    // recorded.
    void Start(bool online, bool relay = true) {
        if (online) {
            game.JoinOnlineMatch(kLocalPlayerId, {2}, 24);
        } else {
            game.StartLocalMatch(kLocalPlayerId, {2});
        }
        // The recorder is attached before the plugin is created, so an envelope sent while the
        // plugin starts up would show in sent as well. A failed ASSERT here only leaves Start; the
        // calling test goes on with a null plugin.
        if (relay) {
            ASSERT_TRUE(game.LoadRelay());
            game.Var("NETCODE_Message_Out")->AddListener(0, [this](std::string, CVarWrapper cvar) {
                sent.push_back(cvar.getStringValue());
            });
        }
        plugin = std::make_unique<InProcessFlitpost>(game.host(), true);
    }
    void Kickoff() { game.world().Kickoff(game.host()); }

    TestGame game{"senders", RelayPackage::Offered};
    std::unique_ptr<InProcessFlitpost> plugin;
    std::vector<std::string> sent;
};

TEST_F(SenderFixture, KickoffSendsFourMessagesInOrderAndAppliesNothingItself) {
    Start(/*online=*/false);
    game.Set("flit_post_blue", "1");
    sent.clear();
    const GoalState before = GoalState::Current();

    Kickoff();

    ASSERT_EQ(sent.size(), 4u);
    const std::regex spot(R"(\[Flitpost\]([bo])goalx(-?[0-9]+)z([0-9]+))");
    // Both matches keep iterators into sent[0] and sent[1], so sent must not change until the last
    // use of blue and orange below.
    std::smatch blue, orange;
    ASSERT_TRUE(std::regex_match(sent[0], blue, spot)) << sent[0];
    ASSERT_TRUE(std::regex_match(sent[1], orange, spot)) << sent[1];
    EXPECT_EQ(blue[1], "b");
    EXPECT_EQ(orange[1], "o");
    for (const std::smatch* m : {&blue, &orange}) {
        EXPECT_GE(std::stoi((*m)[2]), -2051);
        EXPECT_LE(std::stoi((*m)[2]), 2051);
        EXPECT_GE(std::stoi((*m)[3]), 321);
        EXPECT_LE(std::stoi((*m)[3]), 1709);
    }
    EXPECT_EQ(sent[2], "[Flitpost]benable1");
    EXPECT_EQ(sent[3], "[Flitpost]oenable0");
    EXPECT_EQ(game.Log().back(), "sent messages");
    EXPECT_EQ(GoalState::Current(), before);

    // They take effect when the relay hands them back, with this game's own player as sender.
    game.host().Tick();
    const GoalState after = GoalState::Current();
    // Only x and z travel in the message; the Y of 5015 is expected for both goals. The delivered
    // benable1 and oenable0 must leave orangeEnabled set and blueEnabled cleared, the reverse of
    // the starting flags.
    EXPECT_EQ(after.blueLocation, (Vector{std::stof(blue[2]), 5015.0f, std::stof(blue[3])}));
    EXPECT_EQ(after.orangeLocation, (Vector{std::stof(orange[2]), 5015.0f, std::stof(orange[3])}));
    EXPECT_TRUE(after.orangeEnabled);
    EXPECT_FALSE(after.blueEnabled);
}

TEST_F(SenderFixture, KickoffInAnOnlineGameSendsNothing) {
    Start(/*online=*/true);
    Kickoff();
    EXPECT_TRUE(sent.empty());
    EXPECT_EQ(game.CountLines("sent messages"), 0u);
}

TEST_F(SenderFixture, KickoffWithoutRelayLogsFourFailuresThenSentMessages) {
    Start(/*online=*/false, /*relay=*/false);
    const size_t before = game.Log().size();
    Kickoff();
    // Only lines logged after Start count. The closing line appears even though all four sends
    // failed.
    const std::vector<std::string> lines(game.Log().begin() + static_cast<std::ptrdiff_t>(before),
                                         game.Log().end());
    EXPECT_EQ(lines, (std::vector<std::string>{kSendFailed, kSendFailed, kSendFailed, kSendFailed,
                                               "sent messages"}));
}

struct SwitchCase {
    const char* name;
    bool online;
    const char* variable;
    const char* value;
    std::vector<std::string> expected;
};

class SwitchSenderTest : public SenderFixture, public ::testing::WithParamInterface<SwitchCase> {};

// sent is not cleared after Start, so the comparison also fails if creating the plugin sends
// something.
TEST_P(SwitchSenderTest, SendsTheNewValueOnlyOutsideOnlineGames) {
    const SwitchCase& c = GetParam();
    Start(c.online);
    const GoalState before = GoalState::Current();
    game.Set(c.variable, c.value);
    EXPECT_EQ(sent, c.expected);
    EXPECT_EQ(GoalState::Current(), before);  // nothing applied before the message comes back
}

INSTANTIATE_TEST_SUITE_P(
    Switches, SwitchSenderTest,
    ::testing::Values(
        SwitchCase{"BlueOn", false, "flit_post_blue", "1", {"[Flitpost]benable1"}},
        SwitchCase{"OrangeOn", false, "flit_post_orange", "1", {"[Flitpost]oenable1"}},
        SwitchCase{"OrangeOff", false, "flit_post_orange", "0", {"[Flitpost]oenable0"}},
        // The host clamps to the variable's bounds before the handler reads it.
        SwitchCase{"BlueClamped", false, "flit_post_blue", "5", {"[Flitpost]benable1"}},
        SwitchCase{"BlueOnline", true, "flit_post_blue", "1", {}},
        SwitchCase{"OrangeOnline", true, "flit_post_orange", "1", {}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
