// Goal messages forged from senders the rules refuse: with the plugin as it is no game's goals
// change, a game that took them is caught by what it draws, and only what they changed is theirs.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "match/SenderForgery.h"
#include "record/EventLines.h"
#include "SimTestSupport.h"

namespace {

struct MessageCounter : sim::RunObserver {
    void OnMessage(const sim::DeliveredMessage& message) override {
        if (!message.forged) return;
        ++forged;
        if (message.applied) ++forgedApplied;
        if (message.senderPlayerId >= 0) ++forgedFromPlayers;
    }
    int forged = 0;
    int forgedApplied = 0;
    int forgedFromPlayers = 0;  // the match host's game: a live player who is not its own
};

TEST(ForgedSendersTest, ChangeNoGamesGoals) {
    sim::SimOptions options = SmallRun(5);
    options.forgeSenders = true;
    SimRun run(options);
    MessageCounter messages;
    run.runner().AddObserver(&messages);
    const sim::Totals totals = run.Run();
    EXPECT_EQ(totals.violations, 0) << (run.recorder.violations.empty() ? "" : run.recorder.violations.front().what);
    EXPECT_EQ(totals.kickoffsInDisagreement, 0);
    // Four contents from each of seven senders in the match host's game, six in each client's.
    EXPECT_EQ(totals.forgedMessages, 5 * (4 * 7 + 2 * 4 * 6));
    EXPECT_EQ(messages.forged, totals.forgedMessages) << "every forgery reached its game";
    EXPECT_EQ(messages.forgedApplied, 0);
    EXPECT_EQ(messages.forgedFromPlayers, 5 * 4);
    EXPECT_EQ(totals.outcomes[static_cast<int>(sim::Outcome::RelocatedGoal)], 5)
        << "the forgeries would have switched both ends off";
}

TEST(ForgedSendersTest, AreInTheHostileProfile) {
    sim::SimOptions options = SmallRun(3);
    options.faults = {0.5, 0.5, 0.0, 1.0, 120};
    options.forgeSenders = true;
    SimRun run(options);
    const sim::Totals totals = run.Run();
    EXPECT_EQ(totals.violations, 0) << (run.recorder.violations.empty() ? "" : run.recorder.violations.front().what);
    EXPECT_GT(totals.forgedMessages, 0);
}

// A peer's goal messages in other forms come from a sender every game accepts: the record marks
// only the forgeries "forged".
struct RecordedMarks : sim::RunObserver {
    void OnMessage(const sim::DeliveredMessage& message) override {
        const bool marked = sim::MessageLine(message).find("\"forged\":true") != std::string::npos;
        if (marked) ++forged;
        if (message.peer) ++peer;
        if (message.peer && marked) ++peerMarked;
    }
    int forged = 0;
    int peer = 0;
    int peerMarked = 0;
};

TEST(ForgedSendersTest, APeersMessagesAreRecordedAsNotForged) {
    sim::SimOptions options = SmallRun(3);
    options.forgeSenders = true;
    options.malformedMessages = true;
    SimRun run(options);
    RecordedMarks marks;
    run.runner().AddObserver(&marks);
    const sim::Totals totals = run.Run();
    EXPECT_EQ(totals.violations, 0) << (run.recorder.violations.empty() ? "" : run.recorder.violations.front().what);
    EXPECT_GT(marks.peer, 0) << "the peer's messages reached the games";
    EXPECT_EQ(marks.peerMarked, 0);
    EXPECT_EQ(marks.forged, totals.forgedMessages) << "every forgery marked, and nothing else";
}

// The forged contents would change every end of the goals a game holds.
TEST(ForgedContentsTest, FlipEachSwitchAndMoveEachSpotFar) {
    sim::HeldGoals held;
    held.negativeY = {true, 2051, 321};
    held.positiveY = {false, -2051, 1709};
    sim::HeldGoals changed = held;
    for (const std::string& content : sim::ForgedContents(held)) {
        const std::optional<sim::GoalChange> change = sim::ReadGoalMessage(content);
        ASSERT_TRUE(change) << content;
        sim::Apply(*change, changed);
    }
    EXPECT_FALSE(changed.negativeY.on);
    EXPECT_TRUE(changed.positiveY.on);
    EXPECT_EQ(changed.negativeY.x, 51);
    EXPECT_EQ(changed.negativeY.z, 921);
    EXPECT_EQ(changed.positiveY.x, -51);
    EXPECT_EQ(changed.positiveY.z, 1109);
}

// A game that takes the forged contents as if a sender it accepts had sent them (set where the
// relay writes, past the ground truth's record) is what the probe must catch.
struct TakenForgeryCase {
    const char* name;
    int game;
};
void PrintTo(const TakenForgeryCase& c, std::ostream* os) { *os << c.name; }

class TakenForgeryTest : public testing::TestWithParam<TakenForgeryCase> {};

TEST_P(TakenForgeryTest, IsCaughtByTheProbe) {
    const TakenForgeryCase& c = GetParam();
    sim::SimOptions options = SmallRun(1);
    SimRun run(options);
    run.runner().Begin();
    run.runner().Take(sim::PlayStep(sim::Play::Kickoff, 1));
    sim::SenderForgery forgery(run.match());
    ASSERT_GT(forgery.Forge(), 0);
    host::Host& game = run.match().game(c.game);
    for (const std::string& content : sim::ForgedContents(run.match().delivered().Held(c.game)))
        game.console().Execute("NETCODE_Message_In [Flitpost][" +
                               std::to_string(game.world().LocalPlayerHandle()) + "]" + content);
    run.match().Tick();
    const std::vector<std::string> problems = forgery.Probe();
    ASSERT_EQ(problems.size(), 2u) << "both ends switched off";
    for (const std::string& problem : problems)
        EXPECT_EQ(problem.find("game " + std::to_string(c.game + 1) + " draws no "), 0u) << problem;
    run.runner().Take(sim::CloseStep());
}

TEST(TakenForgeryTest, NothingToCatchWhenNoGameTakesThem) {
    sim::SimOptions options = SmallRun(1);
    SimRun run(options);
    run.runner().Begin();
    run.runner().Take(sim::PlayStep(sim::Play::Kickoff, 1));
    sim::SenderForgery forgery(run.match());
    ASSERT_GT(forgery.Forge(), 0);
    run.match().Tick();
    EXPECT_TRUE(forgery.Probe().empty());
    run.runner().Take(sim::CloseStep());
}

// What a game showed before the forgeries arrived, or what a message from a sender it accepts did in
// the same tick, is not theirs: the game is judged on what only they could have changed.
enum class Before { AlreadyTaken, WithAcceptedSender };
struct NotTheirsCase {
    const char* name;
    Before situation;
    int game;
};
void PrintTo(const NotTheirsCase& c, std::ostream* os) { *os << c.name; }

// Tells the forgery of every message delivered, as the forged-sender check does.
struct DeliveriesToForgery : sim::RunObserver {
    explicit DeliveriesToForgery(sim::SenderForgery& forgery) : forgery(forgery) {}
    void OnMessage(const sim::DeliveredMessage& message) override { forgery.Delivered(message); }
    sim::SenderForgery& forgery;
};

class NotTheForgeriesTest : public testing::TestWithParam<NotTheirsCase> {};

TEST_P(NotTheForgeriesTest, LeavesTheGameUnjudged) {
    const NotTheirsCase& c = GetParam();
    sim::SimOptions options = SmallRun(1);
    SimRun run(options);
    run.runner().Begin();
    run.runner().Take(sim::PlayStep(sim::Play::Kickoff, 1));
    sim::SenderForgery forgery(run.match());
    DeliveriesToForgery deliveries(forgery);
    run.runner().AddObserver(&deliveries);
    host::Host& game = run.match().game(c.game);
    // The forged contents taken as if from the game's own player: both its ends switched off.
    auto take = [&](const std::vector<std::string>& contents) {
        for (const std::string& content : contents)
            game.console().Execute("NETCODE_Message_In [Flitpost][" + std::to_string(game.world().LocalPlayerHandle()) +
                                   "]" + content);
    };
    const std::vector<std::string> contents = sim::ForgedContents(run.match().delivered().Held(c.game));
    if (c.situation == Before::AlreadyTaken) {
        take(contents);
        run.match().Tick();
    }
    ASSERT_GT(forgery.Forge(), 0);
    if (c.situation == Before::WithAcceptedSender) {
        take(contents);
        // Content the rules ignore, from the match host's player: every game accepts that sender.
        ASSERT_TRUE(game.network().Forge("[Flitpost]bfoo", game.world().PlayerHandle(1)));
    }
    run.match().Tick();
    const std::optional<sim::SightedGoals> drawn = sim::SightDrawnGoals(game);
    ASSERT_TRUE(drawn);
    EXPECT_FALSE(drawn->negativeY.drawn || drawn->positiveY.drawn) << "the game took the forged contents";
    for (const std::string& problem : forgery.Probe())
        EXPECT_NE(problem.find("game " + std::to_string(c.game + 1) + " "), 0u) << problem;
    run.runner().Take(sim::CloseStep());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NotTheForgeriesTest,
    testing::Values(NotTheirsCase{"GoalsOffBeforeThemInTheMatchHostsGame", Before::AlreadyTaken, 0},
                    NotTheirsCase{"GoalsOffBeforeThemInAClient", Before::AlreadyTaken, 2},
                    NotTheirsCase{"AcceptedSenderInTheirTickInTheMatchHostsGame", Before::WithAcceptedSender, 0},
                    NotTheirsCase{"AcceptedSenderInTheirTickInAClient", Before::WithAcceptedSender, 2}),
    [](const testing::TestParamInfo<NotTheirsCase>& info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(Cases, TakenForgeryTest,
                         testing::Values(TakenForgeryCase{"MatchHostsGame", 0}, TakenForgeryCase{"Client", 2}),
                         [](const testing::TestParamInfo<TakenForgeryCase>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
