// Whole matches in the stand-in: a match host and two client games (playlist 24), each with its own
// copy of the plugin and of the relay, joined by one network. What each game holds is read from
// what its overlay draws (same camera, same drawing: same lines only for the same spots and
// switches) and, in the match host's game, from where the ball rule scores.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "support/TestGame.h"

namespace {

using Lines = std::vector<std::array<float, 4>>;

struct EndViews {
    Lines positiveY;  // looking at the positive-Y end: the orange goal
    Lines negativeY;  // looking at the negative-Y end: the blue goal
    bool operator==(const EndViews& o) const {
        return positiveY == o.positiveY && negativeY == o.negativeY;
    }
};

struct Spot {
    int x;
    int z;
};

class ThreeGameMatchTest : public ::testing::Test {
protected:
    void SetUp() override {
        matchHost.StartLocalMatch(1, {2, 3});
        clientTwo.JoinOnlineMatch(2, {1, 3}, 24);
        clientThree.JoinOnlineMatch(3, {1, 2}, 24);
        for (TestGame* game : Games()) {
            game->host().network().Join(network);
            ASSERT_TRUE(game->LoadRelay());
            game->host().InstallPluginFile(FLITPOST_MODULE_PATH, "Flitpost");
            ASSERT_TRUE(game->host().LoadPlugin("Flitpost"));
            game->Set("flit_post_render", "1");
        }
        matchHost.Var("NETCODE_Message_Out")->AddListener(0, [this](std::string, CVarWrapper cvar) {
            sentByHost.push_back(cvar.getStringValue());
        });
    }

    std::vector<TestGame*> Games() { return {&matchHost, &clientTwo, &clientThree}; }
    void TickAll(int ticks = 2) {
        for (int i = 0; i < ticks; ++i)
            for (TestGame* game : Games()) game->host().Tick();
    }
    void Kickoff() {
        matchHost.world().Kickoff(matchHost.host());
        TickAll();
    }

    static Lines Look(TestGame& game, int yaw) {
        game.host().view().SetCamera({{0.0f, 0.0f, 300.0f}, {0, yaw, 0}, 90.0f});
        Lines lines;
        for (const host::DrawnLine& line : game.host().RenderFrame().lines)
            lines.push_back({line.start.X, line.start.Y, line.end.X, line.end.Y});
        return lines;
    }
    static EndViews Views(TestGame& game) { return {Look(game, 16384), Look(game, -16384)}; }

    // The spot the match host sent last with `prefix` ("bgoalx" or "ogoalx").
    Spot LastSpotSent(const std::string& prefix) const {
        const std::regex spot(R"(\[Flitpost\])" + prefix + R"((-?[0-9]+)z(-?[0-9]+))");
        for (auto it = sentByHost.rbegin(); it != sentByHost.rend(); ++it) {
            std::smatch m;
            if (std::regex_match(*it, m, spot)) return {std::stoi(m[1]), std::stoi(m[2])};
        }
        ADD_FAILURE() << "no " << prefix << " message sent";
        return {0, 0};
    }

    // Shoots the match host's ball at the positive-Y back wall; true when a goal counted there.
    bool ShotScoresAtPositiveEnd(float x, float z) {
        host::World& world = matchHost.world();
        const size_t goalsBefore = world.Goals().size();
        world.PlaceBall({x, 4700.0f, z});
        world.SetBallVelocity({0.0f, 3000.0f, 0.0f});
        for (int tick = 0; tick < 120 && world.Goals().size() == goalsBefore; ++tick)
            matchHost.host().Tick();
        if (world.Goals().size() == goalsBefore) return false;
        return world.Goals().back().goalIndex == 1 &&
               world.Goals().back().cause == host::GoalCause::HitGoalEvent;
    }

    std::shared_ptr<host::MatchNetwork> network = std::make_shared<host::MatchNetwork>();
    TestGame matchHost{"match-host", RelayPackage::Offered};
    TestGame clientTwo{"client-two", RelayPackage::Offered};
    TestGame clientThree{"client-three", RelayPackage::Offered};
    std::vector<std::string> sentByHost;
};

TEST_F(ThreeGameMatchTest, KickoffGivesEveryGameTheHostsGoalsAndTheHostScoresThere) {
    matchHost.Set("flit_post_blue", "1");
    matchHost.Set("flit_post_orange", "1");
    TickAll();
    const EndViews beforeKickoff = Views(matchHost);

    Kickoff();

    const EndViews hostViews = Views(matchHost);
    EXPECT_FALSE(hostViews.positiveY.empty());
    EXPECT_FALSE(hostViews.negativeY.empty());
    EXPECT_FALSE(hostViews == beforeKickoff);  // the goals moved
    EXPECT_TRUE(Views(clientTwo) == hostViews);
    EXPECT_TRUE(Views(clientThree) == hostViews);

    // The relocated orange goal scores; the same height beside it is sent back.
    const Spot orange = LastSpotSent("ogoalx");
    const float beside = static_cast<float>(orange.x > 0 ? orange.x - 1800 : orange.x + 1800);
    EXPECT_FALSE(ShotScoresAtPositiveEnd(beside, static_cast<float>(orange.z)));
    EXPECT_LT(matchHost.world().BallVelocity().Y, 0.0f);
    EXPECT_TRUE(
        ShotScoresAtPositiveEnd(static_cast<float>(orange.x), static_cast<float>(orange.z)));
}

TEST_F(ThreeGameMatchTest, OnlyTheMatchHostsSwitchesReachTheGames) {
    matchHost.Set("flit_post_blue", "1");
    matchHost.Set("flit_post_orange", "1");
    Kickoff();

    // Switched off in the match host's game: off everywhere.
    matchHost.Set("flit_post_orange", "0");
    TickAll();
    for (TestGame* game : Games()) {
        EXPECT_TRUE(Look(*game, -16384).empty()) << game->host().name();
        EXPECT_FALSE(Look(*game, 16384).empty()) << game->host().name();
    }

    // Switched on in a client's game: nothing is sent and nothing changes anywhere.
    const size_t sent = sentByHost.size();
    const EndViews hostViews = Views(matchHost);
    clientTwo.Set("flit_post_orange", "1");
    TickAll();
    EXPECT_EQ(sentByHost.size(), sent);
    for (TestGame* game : Games()) EXPECT_TRUE(Views(*game) == hostViews) << game->host().name();
}

TEST_F(ThreeGameMatchTest, AClientsForgedMessagesCannotMoveTheHostsGoals) {
    matchHost.Set("flit_post_blue", "1");
    Kickoff();
    const EndViews hostViews = Views(matchHost);
    const Spot orange = LastSpotSent("ogoalx");

    // Another plugin in a client's game writes goal messages under Flitpost's tag.
    clientTwo.Var("NETCODE_Message_Out")->SetText("[Flitpost]ogoalx0z321");
    clientTwo.Var("NETCODE_Message_Out")->SetText("[Flitpost]benable0");
    TickAll();

    EXPECT_TRUE(Views(matchHost) == hostViews);
    EXPECT_TRUE(
        ShotScoresAtPositiveEnd(static_cast<float>(orange.x), static_cast<float>(orange.z)));
    // Clients take them from any live player of the match: they score nothing themselves.
    EXPECT_TRUE(Look(clientThree, 16384).empty());
}

}  // namespace
