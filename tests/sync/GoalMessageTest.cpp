// OnNetcodeMessage through the real receive path: a value set on NETCODE_Message_In reaches the
// plugin's manager, which hands the content and sender to the handler.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "GoalStateSupport.h"
#include "support/TestGame.h"

namespace {

constexpr int kLocalPlayer = 1;
constexpr int kOtherPlayer = 2;

// Writes the envelope as the tag, the sender's handle in decimal and the bare content. The
// variable must already exist, since the result of Var is used unchecked. The tests look at the
// goals and the log right after this call, so they rely on the message being handled before
// SetText returns.
void Deliver(TestGame& game, const std::string& content, std::uintptr_t sender) {
    game.Var("NETCODE_Message_In")->SetText("[Flitpost][" + std::to_string(sender) + "]" + content);
}

// The lines logged from `from` on.
std::vector<std::string> LinesSince(TestGame& game, size_t from) {
    // `from` must be a log size taken earlier in the same game; the lines are copied, so later
    // logging does not change the result.
    return {game.Log().begin() + static_cast<std::ptrdiff_t>(from), game.Log().end()};
}

// ---- Contents, from the match host's own player
// -------------------------------------------------------

struct ContentCase {
    const char* name;
    std::string content;
    GoalState expected;
    // Only the fixed part of the line; the test appends the content to it.
    std::string errorLine;  // empty: nothing beyond "message received"
};

// Expected states: the starting state with one change.
GoalState Unchanged() { return {}; }
// A message carries only x and z. The y of 5015 is the back wall in the starting state, which the
// plugin fills in itself.
GoalState BlueSpotAt(float x, float z) {
    GoalState state;
    state.blueLocation = {x, 5015.0f, z};
    return state;
}
GoalState OrangeSpotAt(float x, float z) {
    GoalState state;
    state.orangeLocation = {x, 5015.0f, z};
    return state;
}
// Enable messages act across the teams: "benable1" switches the orange goal on and "oenable0"
// switches the blue goal off. Goal messages move the spot of their own team letter.
GoalState OrangeSwitchedOn() {
    GoalState state;
    state.orangeEnabled = true;
    return state;
}
GoalState BlueSwitchedOff() {
    GoalState state;
    state.blueEnabled = false;
    return state;
}

class ContentTest : public ::testing::TestWithParam<ContentCase> {
protected:
    // The goals live in module variables shared by every test in the process, so they are reset
    // first. The relay and the match are in place before the plugin's onLoad runs. If the relay
    // fails to load, the test body is skipped but TearDown still runs, where resetting the null
    // pointer does nothing.
    void SetUp() override {
        SetStartingGoalState();
        ASSERT_TRUE(game.LoadRelay());
        game.StartLocalMatch(kLocalPlayer, {kOtherPlayer});
        plugin = std::make_unique<InProcessFlitpost>(game.host(), true);
    }
    void TearDown() override { plugin.reset(); }

    // Declared before `plugin` so that it is destroyed after it: the plugin's destructor calls
    // DropOwner on this game's host.
    TestGame game{"content", RelayPackage::Offered};
    std::unique_ptr<InProcessFlitpost> plugin;
};

TEST_P(ContentTest, AppliesOrRejects) {
    const ContentCase& c = GetParam();
    // Taken after SetUp, so that lines logged while loading are not counted.
    const size_t before = game.Log().size();
    Deliver(game, c.content, game.world().PlayerHandle(kLocalPlayer));

    EXPECT_EQ(GoalState::Current(), c.expected);
    std::vector<std::string> expectedLines{"message received"};
    if (!c.errorLine.empty()) expectedLines.push_back(c.errorLine + c.content);
    // Compares the whole list, so an unexpected extra line fails as well. For "benable" the log
    // must hold "message received" and then kBadEnable followed by "benable".
    EXPECT_EQ(LinesSince(game, before), expectedLines);
}

// These must match the plugin's log text letter for letter, including the space at the end,
// because the content is appended directly.
const char* const kBadEnable = "error in receving enabled (invalid number) on message: ";
const char* const kBadGoal = "error in receving new goal (invalid number) on message: ";
const char* const kNoZ = "error in receving new goal (no z value) on message: ";
const char* const kBadTeam = "error in receving (invalid team) on message: ";

// Any number other than 0 switches on, as 7 and -1 show. The x value is judged before a missing z:
// "bgoal" has neither and gives kBadGoal, while "bgoalx12" has a good x and gives kNoZ. A z
// without digits, or a value outside 32 bits, is kBadGoal again. Contents with no complete word
// after a valid team letter, and the empty one, change nothing and log no error.
INSTANTIATE_TEST_SUITE_P(
    Contents, ContentTest,
    ::testing::Values(
        ContentCase{"BlueSpot", "bgoalx-1200z900", BlueSpotAt(-1200, 900), ""},
        ContentCase{"OrangeSpot", "ogoalx35z321", OrangeSpotAt(35, 321), ""},
        ContentCase{"SpotExtremes", "ogoalx-2051z1709", OrangeSpotAt(-2051, 1709), ""},
        ContentCase{"SpotFifthCharacterUnread", "bgoalq12z5", BlueSpotAt(12, 5), ""},
        ContentCase{"BlueSwitchOn", "benable1", OrangeSwitchedOn(), ""},
        ContentCase{"OrangeSwitchOff", "oenable0", BlueSwitchedOff(), ""},
        ContentCase{"SwitchSeven", "benable7", OrangeSwitchedOn(), ""},
        ContentCase{"SwitchMinusOne", "benable-1", OrangeSwitchedOn(), ""},
        ContentCase{"SwitchLeadingBlank", "benable 1", OrangeSwitchedOn(), ""},
        ContentCase{"SwitchRemainderIgnored", "benable1abc", OrangeSwitchedOn(), ""},
        ContentCase{"SwitchNoValue", "benable", Unchanged(), kBadEnable},
        ContentCase{"SwitchLetter", "benablex", Unchanged(), kBadEnable},
        // Would wrap to 0 (switching the blue goal off) if read into 32 bits unchecked.
        ContentCase{"SwitchWrapsTo32BitZero", "oenable4294967296", Unchanged(), kBadEnable},
        ContentCase{"SpotNoZ", "bgoalx12", Unchanged(), kNoZ},
        ContentCase{"SpotZBeforeX", "bgoalxz5", Unchanged(), kBadGoal},
        ContentCase{"SpotEmptyZ", "bgoalx12z", Unchanged(), kBadGoal},
        ContentCase{"SpotXTooLarge", "bgoalx99999999999z5", Unchanged(), kBadGoal},
        ContentCase{"SpotZTooLarge", "ogoalx1z2147483648", Unchanged(), kBadGoal},
        ContentCase{"BlueSpotBare", "bgoal", Unchanged(), kBadGoal},
        ContentCase{"OrangeSpotBare", "ogoal", Unchanged(), kBadGoal},
        ContentCase{"UpperCaseTeam", "Benable1", Unchanged(), kBadTeam},
        ContentCase{"UnknownTeam", "genable1", Unchanged(), kBadTeam},
        ContentCase{"TeamOnly", "b", Unchanged(), ""},
        ContentCase{"UnknownKind", "bfoo", Unchanged(), ""},
        ContentCase{"ShortKind", "bx", Unchanged(), ""},
        ContentCase{"Empty", "", Unchanged(), ""}),
    [](const auto& info) { return std::string(info.param.name); });

// A plain test on the parameterised fixture, so it must not call GetParam, which works only in
// TEST_P cases. The wall is moved before the messages arrive, and both spots must take 5100 rather
// than the starting 5015.
TEST_F(ContentTest, SpotTakesTheBackWallOfTheMomentAsY) {
    game.Set("flit_post_back", "5100");
    Deliver(game, "bgoalx1z2", game.world().PlayerHandle(kLocalPlayer));
    Deliver(game, "ogoalx3z4", game.world().PlayerHandle(kLocalPlayer));
    EXPECT_EQ(plugin_state::blueGoalLocation, (Vector{1.0f, 5100.0f, 2.0f}));
    EXPECT_EQ(plugin_state::orangeGoalLocation, (Vector{3.0f, 5100.0f, 4.0f}));
}

// ---- Senders and the game's situation
// ----------------------------------------------------------------

enum class Situation { MatchHost, Client24, Client23, ClientNoPlaylist, Replay, NoMatch };
enum class Sender {
    LocalPlayer,
    OtherLivePlayer,
    Null,
    UnknownHandle,
    RemovedPlayer,
    LocalCar,
    PlayerOfAnotherGame
};

struct GoalSenderCase {
    const char* name;
    Situation situation;
    Sender sender;
    // Whether both messages of the test take effect; a refusal must leave the whole goal state as
    // it started.
    bool applied;
};

class SenderTest : public ::testing::TestWithParam<GoalSenderCase> {
protected:
    void SetUp() override { SetStartingGoalState(); }

    // Two games exist side by side so that a handle can belong to a real player who is not in
    // `game`. Only `game` loads the relay and receives messages.
    TestGame game{"sender", RelayPackage::Offered};
    TestGame elsewhere{"elsewhere", RelayPackage::Offered};
};

TEST_P(SenderTest, OnlyTrustedSendersChangeTheGoals) {
    const GoalSenderCase& c = GetParam();
    ASSERT_TRUE(game.LoadRelay());
    constexpr int kRemovedPlayer = 3;
    switch (c.situation) {
        case Situation::MatchHost:
        case Situation::Replay:
            game.StartLocalMatch(kLocalPlayer, {kOtherPlayer, kRemovedPlayer});
            // The match is the same in both situations, so the replay flag alone makes the
            // difference.
            game.world().SetInReplay(c.situation == Situation::Replay);
            break;
        case Situation::Client24:
            game.JoinOnlineMatch(kLocalPlayer, {kOtherPlayer, kRemovedPlayer}, 24);
            break;
        case Situation::Client23:
            game.JoinOnlineMatch(kLocalPlayer, {kOtherPlayer, kRemovedPlayer}, 23);
            break;
        case Situation::ClientNoPlaylist:
            game.JoinOnlineMatch(kLocalPlayer, {kOtherPlayer, kRemovedPlayer}, 24);
            // Joins with playlist 24 first, so that the missing playlist is the only difference
            // from Client24.
            game.world().ClearPlaylist();
            break;
        case Situation::NoMatch:
            break;
    }
    elsewhere.StartLocalMatch(kLocalPlayer);
    // The handle has to be read while the player still exists; after the removal it stands for a
    // player who has left. Without a match no such player was added, and the one NoMatch case does
    // not use this handle.
    const std::uintptr_t removed = game.world().PlayerHandle(kRemovedPlayer);
    game.world().RemovePlayer(kRemovedPlayer);

    std::uintptr_t handle = 0;
    switch (c.sender) {
        case Sender::LocalPlayer:
            handle = game.world().PlayerHandle(kLocalPlayer);
            break;
        case Sender::OtherLivePlayer:
            handle = game.world().PlayerHandle(kOtherPlayer);
            break;
        case Sender::Null:
            handle = 0;
            break;
        case Sender::UnknownHandle:
            handle = 123456789;
            break;
        case Sender::RemovedPlayer:
            handle = removed;
            break;
        case Sender::LocalCar:
            // A handle of something that exists in this game but is not a player.
            handle = game.world().CarHandle(kLocalPlayer);
            break;
        case Sender::PlayerOfAnotherGame:
            handle = elsewhere.world().PlayerHandle(kLocalPlayer);
            break;
    }
    // Local to the test body, so it is destroyed before the fixture's games and can still call its
    // host.
    InProcessFlitpost plugin(game.host(), true);
    const size_t before = game.Log().size();

    // One message of each kind, so that the sender rule is shown to cover both the switches and
    // the spots.
    Deliver(game, "benable1", handle);
    Deliver(game, "bgoalx-7z800", handle);

    GoalState expected;
    if (c.applied) {
        expected.orangeEnabled = true;
        expected.blueLocation = {-7.0f, 5015.0f, 800.0f};
    }
    EXPECT_EQ(GoalState::Current(), expected);
    // Receipt is logged for refused senders too, and a refusal adds no line of its own, so only
    // the goal state tells the two outcomes apart.
    EXPECT_EQ(LinesSince(game, before),
              (std::vector<std::string>{"message received", "message received"}));
}

// The match host accepts its own local player and refuses the other live one. A client in playlist
// 24 accepts either live player of its game, but not a null, unknown or departed sender, a car, or
// a player of another game. In another playlist, without a playlist or in a replay, even the local
// player is refused. NoMatch uses an unknown handle because no player has been added to ask for
// one.
INSTANTIATE_TEST_SUITE_P(
    Senders, SenderTest,
    ::testing::Values(
        GoalSenderCase{"HostFromOwnPlayer", Situation::MatchHost, Sender::LocalPlayer, true},
        GoalSenderCase{"HostFromOtherPlayer", Situation::MatchHost, Sender::OtherLivePlayer, false},
        GoalSenderCase{"HostFromNull", Situation::MatchHost, Sender::Null, false},
        GoalSenderCase{"HostFromUnknownHandle", Situation::MatchHost, Sender::UnknownHandle, false},
        GoalSenderCase{"HostFromOwnCar", Situation::MatchHost, Sender::LocalCar, false},
        GoalSenderCase{"ClientFromOwnPlayer", Situation::Client24, Sender::LocalPlayer, true},
        GoalSenderCase{"ClientFromOtherPlayer", Situation::Client24, Sender::OtherLivePlayer, true},
        GoalSenderCase{"ClientFromNull", Situation::Client24, Sender::Null, false},
        GoalSenderCase{"ClientFromUnknownHandle", Situation::Client24, Sender::UnknownHandle, false},
        GoalSenderCase{"ClientFromRemovedPlayer", Situation::Client24, Sender::RemovedPlayer, false},
        GoalSenderCase{"ClientFromACar", Situation::Client24, Sender::LocalCar, false},
        GoalSenderCase{"ClientFromPlayerOfAnotherGame", Situation::Client24,
                   Sender::PlayerOfAnotherGame, false},
        GoalSenderCase{"ClientOfOtherPlaylist", Situation::Client23, Sender::LocalPlayer, false},
        GoalSenderCase{"ClientWithoutPlaylist", Situation::ClientNoPlaylist, Sender::LocalPlayer,
                   false},
        GoalSenderCase{"Replay", Situation::Replay, Sender::LocalPlayer, false},
        GoalSenderCase{"NoMatch", Situation::NoMatch, Sender::UnknownHandle, false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
