// The relay stand-in and the host's network between games: delivery to every game of the match on a
// later tick, in order, with the sender as each game sees it; faults on demand; the package store.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "support/TestGame.h"

namespace {

// A game with the relay loaded, recording every value the relay sets on NETCODE_Message_In.
class RelayedGame {
public:
    // `players` is the whole roster, `localPlayer` included. It is filtered out here because
    // StartLocalMatch adds the local player by itself and would otherwise get it twice.
    RelayedGame(const std::string& name, int localPlayer, const std::vector<int>& players)
        : game(name) {
        std::vector<int> others;
        for (int id : players)
            if (id != localPlayer) others.push_back(id);
        game.StartLocalMatch(localPlayer, others);
        Open();
    }

    // Loads the relay and listens to its incoming variable. Tests call it again after unloading
    // the relay. `received` is not cleared then, so a later check of it covers the time before the
    // reload as well. The listener keeps `this`, so the object must stay at one address while its
    // game runs.
    void Open() {
        EXPECT_TRUE(game.LoadRelay());
        game.Var("NETCODE_Message_In")->AddListener(0, [this](std::string, CVarWrapper cvar) {
            received.push_back(cvar.getStringValue());
        });
    }
    // Writing the variable is the whole send. An envelope is "[tag]content", without a sender; the
    // sender field is put in on the way to the receivers.
    void Send(const std::string& envelope) { game.Var("NETCODE_Message_Out")->SetText(envelope); }
    // The handle as decimal text, just as it stands in the sender field of a delivered message. It
    // is looked up in this game's world, so ask the receiving game for it, not the sending one.
    std::string Handle(int playerId) { return std::to_string(game.world().PlayerHandle(playerId)); }

    TestGame game{"game", RelayPackage::Offered};
    std::vector<std::string> received;
};

// Two games of one match: both know players 1 and 2, with player 1 sitting at `a` and player 2 at
// `b`. Each test gets a new network, so its counters start afresh.
class TwoGamesTest : public ::testing::Test {
protected:
    // The relays are already loaded by now, since the members' constructors open them; joining the
    // shared network afterwards is enough to connect the two games.
    void SetUp() override {
        a.game.host().network().Join(network);
        b.game.host().network().Join(network);
    }
    // Within a round `a` always ticks before `b`. Tests that need only one side to move on call
    // Tick on that host themselves.
    void TickBoth(int ticks = 1) {
        for (int i = 0; i < ticks; ++i) {
            a.game.host().Tick();
            b.game.host().Tick();
        }
    }

    // Declared before the games, so it is built first and destroyed last.
    std::shared_ptr<host::MatchNetwork> network = std::make_shared<host::MatchNetwork>();
    RelayedGame a{"a", 1, {1, 2}};
    RelayedGame b{"b", 2, {1, 2}};
};

// The sender gets its own messages back too. The three sends come from both games before either
// ticks, so the expected lists also fix the order across senders: first sent, first delivered.
TEST_F(TwoGamesTest, EveryGameGetsEachMessageNextTickInOrderWithItsOwnSenderHandle) {
    a.Send("[Flitpost]one");
    a.Send("[Flitpost]two");
    b.Send("[Other]three");
    EXPECT_TRUE(a.received.empty());  // never inside the sender's own call
    EXPECT_TRUE(b.received.empty());

    TickBoth();

    // The sender field goes between tag and content: "[Flitpost]one" sent by player 1 arrives as
    // "[Flitpost][handle of 1]one", with the handle that the receiving game has for that player.
    const std::vector<std::string> inA{"[Flitpost][" + a.Handle(1) + "]one",
                                       "[Flitpost][" + a.Handle(1) + "]two",
                                       "[Other][" + a.Handle(2) + "]three"};
    const std::vector<std::string> inB{"[Flitpost][" + b.Handle(1) + "]one",
                                       "[Flitpost][" + b.Handle(1) + "]two",
                                       "[Other][" + b.Handle(2) + "]three"};
    EXPECT_EQ(a.received, inA);
    EXPECT_EQ(b.received, inB);
    // Without this difference, a relay that passed the sender's own handle on unchanged would
    // satisfy the two lists above.
    EXPECT_NE(a.Handle(1), b.Handle(1));  // each game has handles of its own
    // Further ticks must not deliver anything a second time.
    TickBoth(5);
    EXPECT_EQ(a.received.size(), 3u);
}

// Sends once before and once after the relay's delivery within the same tick. Both must wait for
// the following tick, so the place of a send within the tick makes no difference.
TEST_F(TwoGamesTest, SentDuringATickArrivesOnTheNextOne) {
    // Timers run early in a tick, before the relay delivers: the message must still wait.
    a.game.host().scheduler().AddTimeout(0, 0.0,
                                         [this](GameWrapper*) { a.Send("[Flitpost]early"); });
    // Tick hooks added now run after the relay's own.
    a.game.host().hooks().Add(host::kTickEvent, 0, [this](const std::string&) {
        // The hook runs on each tick; the time condition lets it send on the first one, where the
        // clock is still below 0.01 seconds.
        if (a.game.host().scheduler().Now() < 0.01) a.Send("[Flitpost]late");
    });
    a.game.host().Tick();
    EXPECT_TRUE(a.received.empty());
    a.game.host().Tick();
    EXPECT_EQ(a.received.size(), 2u);
}

// Player 1 leaves only `b`'s world; `a` still sends as player 1. The field is kept and filled with
// 0 rather than left out, so the message has the same shape as others.
TEST_F(TwoGamesTest, SenderUnknownToTheReceivingGameIsZero) {
    b.game.world().RemovePlayer(1);
    a.Send("[Flitpost]x");
    TickBoth();
    EXPECT_EQ(b.received, std::vector<std::string>{"[Flitpost][0]x"});
}

// Neither text has a complete "[tag]" at its start, so there is no place for a sender field. Both
// are still delivered, in order.
TEST_F(TwoGamesTest, TextThatIsNoEnvelopePassesUnchanged) {
    a.Send("no tag");
    a.Send("[unclosed");
    TickBoth();
    EXPECT_EQ(b.received, (std::vector<std::string>{"no tag", "[unclosed"}));
}

// A message is not kept for a game whose relay is unloaded when it is delivered. The one message
// at `a` shows that the send itself worked, so the empty list at `b` is not just a failed send.
TEST_F(TwoGamesTest, AGameWithoutRelayGetsNothingAndCatchesUpOnNothingLater) {
    ASSERT_TRUE(b.game.host().UnloadPlugin("NetcodePlugin"));
    a.Send("[Flitpost]while away");
    TickBoth();
    b.Open();
    TickBoth(3);
    EXPECT_TRUE(b.received.empty());
    // The sender's own copy arrived, and only once, although five ticks' worth of chances passed
    // in between.
    EXPECT_EQ(a.received.size(), 1u);
}

// A forged message reaches only the game it was forged for, on its next tick, in order with what
// was sent, with exactly the sender field forged (or none), and counts as no send.
TEST_F(TwoGamesTest, ForgedMessageArrivesWithItsForgedSenderFieldOnlyWhereForged) {
    // This real message goes first, so the expected list also shows that forged ones queue behind
    // it.
    a.Send("[Flitpost]sent");
    // The handle of a car is a real handle in `b`, but not that of a player, and must come through
    // untranslated.
    ASSERT_TRUE(b.game.host().network().Forge("[Flitpost]car", b.game.world().CarHandle(2)));
    // Zero and no value differ: zero gives the field "[0]", while std::nullopt leaves the field
    // out, so that "[Flitpost]none" arrives as written.
    ASSERT_TRUE(b.game.host().network().Forge("[Flitpost]zero", std::uintptr_t{0}));
    ASSERT_TRUE(b.game.host().network().Forge("[Flitpost]none", std::nullopt));
    EXPECT_TRUE(b.received.empty());
    TickBoth();
    EXPECT_EQ(b.received, (std::vector<std::string>{
                              "[Flitpost][" + b.Handle(1) + "]sent",
                              "[Flitpost][" + std::to_string(b.game.world().CarHandle(2)) + "]car",
                              "[Flitpost][0]zero", "[Flitpost]none"}));
    EXPECT_EQ(a.received, std::vector<std::string>{"[Flitpost][" + a.Handle(1) + "]sent"});
    EXPECT_EQ(network->counters().sent, 1u);
}

// Forge reports the refusal by returning false, and the refused message does not turn up once the
// relay is loaded again.
TEST_F(TwoGamesTest, NothingIsForgedIntoAGameWithoutRelay) {
    ASSERT_TRUE(b.game.host().UnloadPlugin("NetcodePlugin"));
    EXPECT_FALSE(b.game.host().network().Forge("[Flitpost]x", std::nullopt));
    b.Open();
    TickBoth(2);
    EXPECT_TRUE(b.received.empty());
}

// This game joins no shared network, yet its message comes back on the next tick with its own
// player's handle, as in a match with others.
TEST(LoneGameTest, ARelayOnItsOwnHandsMessagesBack) {
    RelayedGame lone{"lone", 4, {4}};
    lone.Send("[Flitpost]echo");
    lone.game.host().Tick();
    EXPECT_EQ(lone.received, std::vector<std::string>{"[Flitpost][" + lone.Handle(4) + "]echo"});
}

// Uses TestGame directly, because RelayedGame always starts a match with a local player. With
// nobody to name as sender, the field is 0.
TEST(LoneGameTest, AGameWithoutPlayerSendsAsZero) {
    TestGame game{"playerless", RelayPackage::Offered};
    ASSERT_TRUE(game.LoadRelay());
    std::vector<std::string> received;
    game.Var("NETCODE_Message_In")->AddListener(0, [&](std::string, CVarWrapper cvar) {
        received.push_back(cvar.getStringValue());
    });
    game.Var("NETCODE_Message_Out")->SetText("[Flitpost]x");
    game.host().Tick();
    EXPECT_EQ(received, std::vector<std::string>{"[Flitpost][0]x"});
}

// ---- Faults
// -----------------------------------------------------------------------------------------

struct FaultCase {
    const char* name;
    // Set on the network before the first send.
    host::RelayFaults faults;
    int ticks;                          // ticks after sending
    std::vector<std::string> expected;  // contents received by the other game, in order
};

// Rates run from 0 for no message to 1 for every message, in the order drop, duplicate, reorder,
// delay. The seed keeps its default, which does not matter for rates of exactly 0 or 1.
host::RelayFaults Faults(double drop, double duplicate, double reorder, double delay,
                         int maxDelay = 30) {
    host::RelayFaults faults;
    faults.dropRate = drop;
    faults.duplicateRate = duplicate;
    faults.reorderRate = reorder;
    faults.delayRate = delay;
    faults.maxDelayTicks = maxDelay;
    return faults;
}

// Takes the two games from TwoGamesTest and only the parameter from WithParamInterface.
// TestWithParam would bring in ::testing::Test a second time.
class FaultTest : public TwoGamesTest, public ::testing::WithParamInterface<FaultCase> {};

TEST_P(FaultTest, ChangesDeliveryAsSet) {
    const FaultCase& c = GetParam();
    network->SetFaults(c.faults);
    for (const char* content : {"1", "2", "3"}) a.Send(std::string("[T]") + content);
    TickBoth(c.ticks);
    std::vector<std::string> contents;
    // Keeps what follows the last bracket: "[T][123]2" gives "2". This drops the handle, which the
    // table of cases cannot know; the contents themselves must hold no "]".
    for (const std::string& text : b.received) contents.push_back(text.substr(text.rfind(']') + 1));
    EXPECT_EQ(contents, c.expected);
}

// Rates of 0 and 1 leave nothing to chance, so exact lists can be expected. ReorderAll builds its
// queue as 1, then 2 1, then 2 3 1, since each newcomer passes only the last entry. With a maximum
// delay of 1 a delayed message waits one extra tick: nothing after one tick, all three after two.
INSTANTIATE_TEST_SUITE_P(
    Faults, FaultTest,
    ::testing::Values(FaultCase{"None", Faults(0, 0, 0, 0), 1, {"1", "2", "3"}},
                      FaultCase{"DropAll", Faults(1, 0, 0, 0), 5, {}},
                      FaultCase{
                          "DuplicateAll", Faults(0, 1, 0, 0), 1, {"1", "1", "2", "2", "3", "3"}},
                      // Each message overtakes the one queued last.
                      FaultCase{"ReorderAll", Faults(0, 0, 1, 0), 1, {"2", "3", "1"}},
                      FaultCase{"DelayAllNotYet", Faults(0, 0, 0, 1, 1), 1, {}},
                      FaultCase{"DelayAllThenInOrder", Faults(0, 0, 0, 1, 1), 2, {"1", "2", "3"}}),
    [](const auto& info) { return std::string(info.param.name); });

// Setting the faults again with the same seed must restart the random sequence, or the second run
// would continue it and give another result.
TEST_F(TwoGamesTest, FaultsAtPartialRatesAreSeededAndRepeatable) {
    auto run = [this](std::uint32_t seed) {
        host::RelayFaults faults = Faults(0.3, 0.2, 0.2, 0.2, 4);
        faults.seed = seed;
        network->SetFaults(faults);
        b.received.clear();
        for (int i = 0; i < 200; ++i) a.Send("[T]" + std::to_string(i));
        // More ticks than the longest delay of 4, so no message of one run is left to arrive in
        // the next.
        TickBoth(10);
        return b.received;
    };
    const std::vector<std::string> first = run(7);
    EXPECT_EQ(run(7), first);
    // The counters add up over both runs; setting the faults does not reset them. Sends count once
    // per message, drops once per receiving game.
    const host::RelayCounters& counters = network->counters();
    // 2 runs x 200 messages x 2 games, at a 30 % drop rate: far from none and far from all.
    EXPECT_EQ(counters.sent, 400u);
    // About 240 drops are expected, 30 % of 800 deliveries. The bounds are 20 % and 40 % of them.
    EXPECT_GT(counters.dropped, 160u);
    EXPECT_LT(counters.dropped, 320u);
    EXPECT_GT(counters.duplicated, 0u);
    EXPECT_GT(counters.reordered, 0u);
    EXPECT_GT(counters.delayed, 0u);
}

// ---- Package store
// ----------------------------------------------------------------------------------

struct InstallCase {
    const char* name;
    const char* command;
    bool installs;
    // The last console line after the command, compared in full.
    const char* line;
};

class PackageInstallTest : public ::testing::TestWithParam<InstallCase> {};

TEST_P(PackageInstallTest, InstallsOnlyKnownPackagesWithoutLoadingThem) {
    const InstallCase& c = GetParam();
    TestGame game{"store", RelayPackage::Offered};
    game.host().console().Execute(c.command);
    EXPECT_EQ(std::filesystem::is_regular_file(game.RelayFile()), c.installs);
    // Installing only puts the file in place; loading takes a command of its own.
    EXPECT_FALSE(game.host().plugins().IsLoaded("NetcodePlugin"));
    EXPECT_EQ(game.Log().back(), c.line);
    EXPECT_TRUE(game.host().FailedCopies().empty()) << "no copy was tried or it went through";
}

// Only 166 is in the store. An unknown number and a text that is no number get different messages,
// and a missing argument is reported as an empty id.
INSTANTIATE_TEST_SUITE_P(Store, PackageInstallTest,
                         ::testing::Values(InstallCase{"Relay", "qpm_install 166", true,
                                                       "qpm_install 166: installed NetcodePlugin"},
                                           InstallCase{"UnknownPackage", "qpm_install 167", false,
                                                       "qpm_install 167 failed: no such package"},
                                           InstallCase{"NotANumber", "qpm_install abc", false,
                                                       "qpm_install: \"abc\" is not a package id"},
                                           InstallCase{"NoArgument", "qpm_install", false,
                                                       "qpm_install: \"\" is not a package id"}),
                         [](const auto& info) { return std::string(info.param.name); });

// A package whose file cannot be read: nothing is left in the plugins folder, the console says why,
// and the host tells its owner the same line, so that a run can stop on it.
TEST(PackageInstallTest, ACopyThatFailsLeavesNothingAndIsToldToTheHost) {
    TestGame game{"store", RelayPackage::Offered};
    // The package stays known to the store, but its source lies in a folder that does not exist,
    // so the lookup succeeds and the copy fails.
    game.host().packageStore()[kRelayPackageId] = game.folder() / "missing" / "NetcodePlugin.so";
    game.host().console().Execute("qpm_install 166");
    EXPECT_FALSE(std::filesystem::exists(game.RelayFile()));
    // The temporary name beside the target must be gone too, not only the final one.
    EXPECT_FALSE(std::filesystem::exists(game.host().PluginsFolder() / ".NetcodePlugin.dll.partial"));
    // rfind with position 0 tests for a prefix. The rest of the line, with the target path, is
    // left out of the comparison.
    EXPECT_EQ(game.Log().back().rfind("qpm_install 166 failed: cannot copy NetcodePlugin.so to ", 0), 0u)
        << game.Log().back();
    EXPECT_EQ(game.host().FailedCopies(), std::vector<std::string>{game.Log().back()});
}

// What a failed or interrupted earlier install can leave at the target.
enum class LeftAtTarget { DanglingLink, ReadOnlyGarbage };

struct ReplaceCase {
    const char* name;
    LeftAtTarget left;
};

class PackageInstallReplaceTest : public ::testing::TestWithParam<ReplaceCase> {};

TEST_P(PackageInstallReplaceTest, InstalledRelayLoadsAndReplacesABrokenFile) {
    TestGame game{"replace", RelayPackage::Offered};
    if (GetParam().left == LeftAtTarget::DanglingLink) {
        std::error_code error;
        // The link's target does not exist, so a check that follows links reports the file as
        // absent although its name is taken.
        std::filesystem::create_symlink("missing-target", game.RelayFile(), error);
        if (error) GTEST_SKIP() << "this system cannot make symbolic links: " << error.message();
    } else {
        // The temporary stream closes at the end of this statement, so the content is written
        // before the file becomes read-only.
        std::ofstream(game.RelayFile(), std::ios::binary) << "not a library";
        // Windows refuses to delete a read-only file; Linux does not look at the file's mode.
        std::filesystem::permissions(game.RelayFile(), std::filesystem::perms::owner_read,
                                     std::filesystem::perm_options::replace);
    }
    game.host().console().Execute("qpm_install 166");
    game.host().console().Execute("plugin load NetcodePlugin");
    ASSERT_TRUE(game.host().plugins().IsLoaded("NetcodePlugin")) << game.Log().back();
    // The name comes from the loaded library's own record, which shows that the relay took the
    // place of the leftover.
    EXPECT_EQ(std::string(game.host().plugins().Library("NetcodePlugin")->record().typeName),
              "NetcodePlugin");
}

INSTANTIATE_TEST_SUITE_P(Leftovers, PackageInstallReplaceTest,
                         ::testing::Values(ReplaceCase{"DanglingLink", LeftAtTarget::DanglingLink},
                                           ReplaceCase{"ReadOnlyGarbage", LeftAtTarget::ReadOnlyGarbage}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
