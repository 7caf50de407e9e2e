// NetcodeManager in a stand-in host with the relay stand-in loaded: received envelopes through the
// real receive path (a value set on NETCODE_Message_In), sending, and the log lines at each level.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <regex>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "support/TestGame.h"
#include "netcode/NetcodeManager.h"

namespace {

// The parsed record is handed to its log line as a copy of its own, as the manager's interface has
// it; a change to a reference (to save the copy) once slipped in unnoticed.
static_assert(std::is_same_v<decltype(&NetcodeManager::LogParsedMessage),
                             void (NetcodeManager::*)(ParsedMessage)>);

// One call of the handler. The sender is kept as the plain number of its handle, so a test can
// compare handles that belong to no live player without touching the object behind them.
struct Received {
    std::string content;
    std::uint64_t sender;
};

// The braces clear every field not set here. The class name becomes the tag: with "Flitpost",
// messages go out as "[Flitpost]..." and only envelopes that begin with exactly that tag reach the
// handler.
PluginExportRecord RecordNamed(const char* className) {
    PluginExportRecord record{};
    record.interfaceRevision = kPluginInterfaceRevision;
    record.typeName = className;
    return record;
}

// A manager owned by the test, as the plugin would own it, with a handler that records its calls.
class ManagerFixture {
public:
    explicit ManagerFixture(host::Host& game) : game_(game) {}
    // The manager has to go while received still exists, since its handler writes there; left to
    // member order, received would be destroyed first. DropOwner then removes what the host still
    // holds under this owner, and for that the game must outlive the fixture.
    ~ManagerFixture() {
        manager.reset();
        game_.DropOwner(owner_);
    }

    // Kept apart from the constructor so that a test can choose whether the relay is loaded before
    // or after the manager starts looking for it. The handler captures this, so the fixture must
    // outlive the manager.
    void Create() {
        manager = std::make_unique<NetcodeManager>(
            game_.MakeCvarManager(owner_), game_.MakeGameWrapper(owner_), RecordNamed("Flitpost"),
            [this](const std::string& content, PriWrapper sender) {
                received.push_back({content, sender.memory_address});
            });
    }

    std::unique_ptr<NetcodeManager> manager;
    std::vector<Received> received;

private:
    host::Host& game_;
    std::uint64_t owner_ = host::PluginLoader::NewOwnerId();
};

class ConnectedManagerTest : public ::testing::Test {
protected:
    // The relay comes first so that the manager connects while it is being created; in the
    // opposite order it would still be searching when the test body starts.
    void SetUp() override {
        ASSERT_TRUE(game.LoadRelay());
        client.Create();
    }
    // The handler runs before SetText returns, which is why tests look at received straight away
    // without a tick.
    void Receive(const std::string& text) { game.Var("NETCODE_Message_In")->SetText(text); }

    TestGame game{"manager", RelayPackage::Offered};
    // Declared after game so that it is destroyed before it; its destructor still calls the host.
    ManagerFixture client{game.host()};
};

// ---- Envelopes
// -------------------------------------------------------------------------------------

struct EnvelopeCase {
    const char* name;
    std::string text;
    // When false, the test only checks that the handler was not called, and content and sender
    // below are ignored.
    bool handled;
    std::string content;
    std::uint64_t sender;
};

class EnvelopeTest : public ConnectedManagerTest,
                     public ::testing::WithParamInterface<EnvelopeCase> {};

TEST_P(EnvelopeTest, ReachesTheHandlerAsSplit) {
    const EnvelopeCase& c = GetParam();
    Receive(c.text);
    if (!c.handled) {
        EXPECT_TRUE(client.received.empty());
        return;
    }
    ASSERT_EQ(client.received.size(), 1u);
    EXPECT_EQ(client.received[0].content, c.content);
    EXPECT_EQ(client.received[0].sender, c.sender);
}

// The sender is read like strtoull reads a number: leading blanks are skipped, reading stops at
// the first non-digit, so "12abc" gives 12 and "abc" gives 0, "-1" wraps to UINT64_MAX and a value
// above 18446744073709551615 is capped there. A sender field that is never closed makes the whole
// text, tag included, the content. TagWithNul passes its length of 17 because a string built from
// the bare literal would end at the NUL and merely repeat TagNotClosed.
INSTANTIATE_TEST_SUITE_P(
    Receive, EnvelopeTest,
    ::testing::Values(
        EnvelopeCase{"SenderZero", "[Flitpost][0]benable1", true, "benable1", 0},
        EnvelopeCase{"NoSenderField", "[Flitpost]benable1", true, "benable1", 0},
        EnvelopeCase{"EmptySender", "[Flitpost][]x", true, "x", 0},
        EnvelopeCase{"BlankBeforeSender", "[Flitpost][ 42]c", true, "c", 42},
        EnvelopeCase{"BracketInContent", "[Flitpost][7]a]b", true, "a]b", 7},
        EnvelopeCase{"SenderNotClosed", "[Flitpost][12", true, "[Flitpost][12", 0},
        EnvelopeCase{"SenderTextAfterDigits", "[Flitpost][12abc]x", true, "x", 12},
        EnvelopeCase{"SenderNoDigits", "[Flitpost][abc]x", true, "x", 0},
        EnvelopeCase{"SenderNegativeWraps", "[Flitpost][-1]x", true, "x", UINT64_MAX},
        EnvelopeCase{"SenderTooLarge", "[Flitpost][99999999999999999999]x", true, "x", UINT64_MAX},
        EnvelopeCase{"ThirdFieldIsContent", "[Flitpost][5][6]x", true, "[6]x", 5},
        EnvelopeCase{"NothingBehindTag", "[Flitpost]", true, "", 0},
        EnvelopeCase{"NothingBehindSender", "[Flitpost][5]", true, "", 5},
        EnvelopeCase{"OtherTag", "[Other][5]abc", false, "", 0},
        EnvelopeCase{"LongerTag", "[Flitpostx][5]abc", false, "", 0},
        EnvelopeCase{"TagWithNul", std::string("[Flitpost\0][5]abc", 17), false, "", 0},
        EnvelopeCase{"TextBeforeTag", "x[Flitpost][5]abc", false, "", 0},
        EnvelopeCase{"TagNotClosed", "[Flitpost", false, "", 0},
        EnvelopeCase{"EmptyTag", "[]benable1", false, "", 0},
        EnvelopeCase{"EmptyText", "", false, "", 0}),
    [](const auto& info) { return std::string(info.param.name); });

// The first two texts are identical and still give two calls, so a repeated value must not be
// filtered out as unchanged.
TEST_F(ConnectedManagerTest, EveryChangeOfTheVariableIsOneMessage) {
    Receive("[Flitpost][1]a");
    Receive("[Flitpost][1]a");
    Receive("[Flitpost][2]b");
    ASSERT_EQ(client.received.size(), 3u);
    EXPECT_EQ(client.received[2].content, "b");
}

// ---- Sending
// ---------------------------------------------------------------------------------------

TEST_F(ConnectedManagerTest, SendWritesTheTaggedEnvelopeOnce) {
    std::vector<std::string> written;
    game.Var("NETCODE_Message_Out")->AddListener(0, [&](std::string, CVarWrapper cvar) {
        written.push_back(cvar.getStringValue());
    });
    client.manager->SendNewMessage("benable1");
    // Content that itself begins with a bracket goes out as it is, without escaping.
    client.manager->SendNewMessage("[x]");
    EXPECT_EQ(written, (std::vector<std::string>{"[Flitpost]benable1", "[Flitpost][x]"}));
}

TEST_F(ConnectedManagerTest, OwnMessageComesBackOnALaterTick) {
    client.manager->SendNewMessage("benable1");
    EXPECT_TRUE(client.received.empty());  // never inside the sender's own call
    game.host().Tick();
    ASSERT_EQ(client.received.size(), 1u);
    EXPECT_EQ(client.received[0].content, "benable1");
}

TEST(UnconnectedManagerTest, SendBeforeConnectionIsDroppedWithALine) {
    TestGame game{"unconnected"};
    ManagerFixture client{game.host()};
    client.Create();  // the relay is missing: the search goes on
    // Loading the relay does not connect the manager by itself; that waits for its next timed
    // attempt, so the send below still finds it unconnected.
    ASSERT_TRUE(game.LoadRelay());
    std::vector<std::string> written;
    game.Var("NETCODE_Message_Out")->AddListener(0, [&](std::string, CVarWrapper cvar) {
        written.push_back(cvar.getStringValue());
    });

    client.manager->SendNewMessage("benable1");

    EXPECT_EQ(
        game.Log().back(),
        "NetcodeManager function (NetcodeManager::SendNewMessage) failed. NetcodePlugin is not "
        "loaded.");
    EXPECT_TRUE(written.empty());
    // Nothing was kept for later: the next attempt connects, and still nothing goes out.
    game.host().AdvanceClock(2.1);
    // The count stays at one, so the dropped message was not tried again behind the scenes.
    ASSERT_EQ(game.CountLines("NetcodeManager function (NetcodeManager::SendNewMessage) failed. "
                              "NetcodePlugin is not loaded."),
              1u);
    EXPECT_TRUE(written.empty());
    // This send proves that the attempt did connect. Since written then holds a single entry, the
    // earlier message with the same text was lost rather than queued.
    client.manager->SendNewMessage("benable1");
    EXPECT_EQ(written, std::vector<std::string>{"[Flitpost]benable1"});
}

// ---- Log lines by level
// ------------------------------------------------------------------------------

struct LevelCase {
    const char* name;
    const char* level;
    bool showsReady;    // prefix A
    bool showsTraffic;  // prefix C
};

class LogLevelTest : public ::testing::TestWithParam<LevelCase> {};

// The pattern is a regular expression that must match the rest of the log entry, so brackets and
// dots in it need escaping. Prefix 'C' with "x" matches "(C: 12)   x". An entry may hold line
// breaks, as the parsed record does, and is still matched as one text.
bool HasPrefixedLine(const std::vector<std::string>& lines, char prefix,
                     const std::string& pattern) {
    const std::regex line(std::string("\\(") + prefix + ": [0-9]+\\)   " + pattern);
    for (const std::string& text : lines)
        if (std::regex_match(text, line)) return true;
    return false;
}

TEST_P(LogLevelTest, ShowsTheLinesOfItsLevel) {
    const LevelCase& c = GetParam();
    TestGame game{"levels", RelayPackage::Offered};
    ASSERT_TRUE(game.LoadRelay());
    // Set before Create, because the ready line is written while the manager connects and would
    // otherwise be judged at another level.
    game.Set("NETCODE_Log_Level", c.level);
    game.world().StartLocalMatch();
    game.world().AddPlayer(7, "Seven", host::Team::Blue);
    // The envelope carries the player's handle, not the id 7; the log must turn that handle back
    // into the name "Seven".
    const std::string seven = std::to_string(game.world().PlayerHandle(7));
    ManagerFixture client{game.host()};
    client.Create();

    client.manager->SendNewMessage("benable1");
    game.Var("NETCODE_Message_In")->SetText("[Flitpost][" + seven + "]benable1");
    game.Var("NETCODE_Message_In")->SetText("[Other][1]x");

    const auto& lines = game.Log();
    EXPECT_EQ(HasPrefixedLine(lines, 'A',
                              "NetcodeManager has successfully detected that NetcodePlugin is "
                              "loaded\\. Ready to go\\."),
              c.showsReady);
    EXPECT_EQ(HasPrefixedLine(lines, 'C', "Sending NetcodeManager message: \\[Flitpost\\]benable1"),
              c.showsTraffic);
    EXPECT_EQ(
        HasPrefixedLine(lines, 'C', "Receiving message: \\[Flitpost\\]\\[" + seven + "\\]benable1"),
        c.showsTraffic);
    EXPECT_EQ(HasPrefixedLine(lines, 'C',
                              "Parsed message:\nPluginClassName: Flitpost\nSender: Seven\n"
                              "MessageContent: benable1"),
              c.showsTraffic);
    // Other plugins' messages show only as received.
    EXPECT_EQ(HasPrefixedLine(lines, 'C', "Receiving message: \\[Other\\]\\[1\\]x"),
              c.showsTraffic);
    // An envelope with another tag is dropped before the parsed record is logged, so at no level
    // may a record for it appear.
    for (const std::string& line : lines)
        EXPECT_EQ(line.find("PluginClassName: Other"), std::string::npos);
}

// Levels add up: 1 brings the ready line and 3 the traffic lines. Level 2 shows the same as 1 for
// the lines checked here.
INSTANTIATE_TEST_SUITE_P(Levels, LogLevelTest,
                         ::testing::Values(LevelCase{"Zero", "0", false, false},
                                           LevelCase{"One", "1", true, false},
                                           LevelCase{"Two", "2", true, false},
                                           LevelCase{"Three", "3", true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// The fixture starts no match, so neither 0 nor 123456 can belong to a player. The pattern accepts
// either content, and the count of two requires both messages to be logged this way.
TEST_F(ConnectedManagerTest, UnnamedOrUnknownSenderIsLoggedAsNull) {
    game.Set("NETCODE_Log_Level", "3");
    Receive("[Flitpost][0]a");
    Receive("[Flitpost][123456]b");
    const std::regex parsedNull(
        "\\(C: [0-9]+\\)   Parsed message:\nPluginClassName: Flitpost\n"
        "Sender: NULL\nMessageContent: [ab]");
    EXPECT_EQ(
        std::count_if(game.Log().begin(), game.Log().end(),
                      [&](const std::string& line) { return std::regex_match(line, parsedNull); }),
        2);
}

// The sender field comes from another player's game. Only a live player of this game's match is
// named; any other handle, however real elsewhere, is logged as "NULL" without being asked its name.
struct ForgedSenderCase {
    const char* name;
    // A function rather than a number, because handles exist only once the test body has started
    // both matches, long after the table is built. Only lambdas without captures convert to this
    // pointer type.
    std::uintptr_t (*sender)(host::World& here, host::World& elsewhere);
    const char* logged;
};

class ForgedSenderTest : public ::testing::TestWithParam<ForgedSenderCase> {};

TEST_P(ForgedSenderTest, OnlyALivePlayerOfTheMatchIsNamed) {
    const ForgedSenderCase& c = GetParam();
    TestGame game{"forged", RelayPackage::Offered};
    TestGame other{"elsewhere", RelayPackage::Offered};
    ASSERT_TRUE(game.LoadRelay());
    game.Set("NETCODE_Log_Level", "3");
    game.StartLocalMatch(7, {8});
    other.StartLocalMatch(9);
    ManagerFixture client{game.host()};
    client.Create();

    // Has to come after both matches have started and before the message is received, since the
    // function may also change the match, as PlayerWhoLeft does.
    const std::uintptr_t sender = c.sender(game.world(), other.world());
    game.Var("NETCODE_Message_In")->SetText("[Flitpost][" + std::to_string(sender) + "]benable1");

    const std::regex parsed("\\(C: [0-9]+\\)   Parsed message:\nPluginClassName: Flitpost\nSender: " +
                            std::string(c.logged) + "\nMessageContent: benable1");
    EXPECT_TRUE(std::any_of(game.Log().begin(), game.Log().end(),
                            [&](const std::string& line) { return std::regex_match(line, parsed); }))
        << game.Log().back();
    // The handle itself reaches the handler unchanged; the handler checks it for itself.
    ASSERT_EQ(client.received.size(), 1u);
    EXPECT_EQ(client.received[0].sender, sender);
}

// Apart from the first, each case misses for its own reason: a player of a different world, a
// handle gone stale, two objects of this very match that are not players, and a number that was
// never handed out.
INSTANTIATE_TEST_SUITE_P(
    Senders, ForgedSenderTest,
    ::testing::Values(
        ForgedSenderCase{"PlayerOfTheMatch", [](host::World& here, host::World&) { return here.PlayerHandle(8); },
                   "Player 8"},
        ForgedSenderCase{"PlayerOfAnotherGame",
                   [](host::World&, host::World& elsewhere) { return elsewhere.PlayerHandle(9); }, "NULL"},
        ForgedSenderCase{"PlayerWhoLeft",
                   [](host::World& here, host::World&) {
                       // The handle is taken while player 8 is still in the match; the message
                       // that uses it arrives after the removal.
                       const std::uintptr_t handle = here.PlayerHandle(8);
                       here.RemovePlayer(8);
                       return handle;
                   },
                   "NULL"},
        ForgedSenderCase{"CarOfAPlayer", [](host::World& here, host::World&) { return here.CarHandle(7); }, "NULL"},
        ForgedSenderCase{"TheMatchItself", [](host::World& here, host::World&) { return here.MatchHandle(); }, "NULL"},
        ForgedSenderCase{"MadeUpNumber", [](host::World&, host::World&) { return std::uintptr_t{0x7fff12345678}; },
                   "NULL"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
