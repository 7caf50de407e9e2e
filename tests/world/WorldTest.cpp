// The stand-in game world on its own: what a plugin sees through the SDK in each state, the ball's
// physics at the walls and goal mouths, goals, the per-step car-input events, and several games
// viewing one match.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "host/Host.h"
#include "host/world/Arena.h"
#include "quorvel/Quorvel.h"
#include "support/TempFolder.h"

namespace {

// A test may create several games, each with its own world, to stand for the machines that view
// one match. They live until the test ends.
class WorldTest : public ::testing::Test {
protected:
    // The vector holds pointers, so growing it moves the pointers and not the hosts, and
    // references returned earlier stay valid. The name also becomes the game's subfolder, so games
    // within one test need different names to keep their files apart.
    host::Host& NewGame(const std::string& name) {
        games_.push_back(std::make_unique<host::Host>(host::HostOptions{folder_.path() / name, name}));
        return *games_.back();
    }
    GameWrapper GameOf(host::Host& game) { return GameWrapper(game.handle(), 0); }

    // Declared before the games so that it is destroyed after them, while their subfolders still
    // lie inside it.
    TempFolder folder_{"world"};
    std::vector<std::unique_ptr<host::Host>> games_;
};

// ---- States and handles ----------------------------------------------------------------------------

TEST_F(WorldTest, GameServiceReportsEachState) {
    host::Host& game = NewGame("states");
    host::World& world = game.world();
    // This one wrapper is used through all the changes below, so its answers must come from the
    // game's current state and not from the moment it was made.
    const GameWrapper sdk = GameOf(game);

    EXPECT_TRUE(sdk.GetGameEventAsServer().IsNull());
    EXPECT_TRUE(sdk.GetOnlineGame().IsNull());
    EXPECT_FALSE(sdk.IsInOnlineGame());

    world.StartLocalMatch();
    EXPECT_EQ(sdk.GetGameEventAsServer().memory_address, world.MatchHandle());
    EXPECT_TRUE(sdk.GetOnlineGame().IsNull());
    EXPECT_FALSE(sdk.IsInOnlineGame());

    // The local match is not ended first. Joining replaces it, and the server accessor turns null
    // while the online one starts to answer.
    world.JoinOnlineMatch();
    EXPECT_TRUE(sdk.GetGameEventAsServer().IsNull());
    EXPECT_EQ(sdk.GetOnlineGame().memory_address, world.MatchHandle());
    EXPECT_TRUE(sdk.IsInOnlineGame());
    EXPECT_FALSE(sdk.IsInReplay());
    world.SetInReplay(true);
    EXPECT_TRUE(sdk.IsInReplay());
}

TEST_F(WorldTest, MatchObjectsGoStaleWhenTheMatchEnds) {
    host::World& world = NewGame("stale").world();
    world.StartLocalMatch();
    world.AddPlayer(7, "Seven", host::Team::Orange);
    // The wrappers are collected while the match is alive and asked again after it has ended, as
    // happens when a plugin holds on to them for too long.
    const ServerWrapper server(world.MatchHandle());
    const BallWrapper ball = server.GetBall();
    const GoalWrapper goal = server.GetGoals().Get(1);
    const GameSettingPlaylistWrapper playlist = server.GetPlaylist();
    const PriWrapper player = server.GetPRIs().Get(0);
    // These must hold first, or the null checks after the end of the match would prove nothing.
    ASSERT_FALSE(ball.IsNull());
    ASSERT_FALSE(goal.IsNull());
    ASSERT_FALSE(playlist.IsNull());
    ASSERT_FALSE(player.IsNull());
    EXPECT_EQ(playlist.GetPlaylistId(), 24);

    world.EndMatch();
    EXPECT_TRUE(server.IsNull());
    EXPECT_TRUE(ball.IsNull());
    EXPECT_TRUE(goal.IsNull());
    EXPECT_TRUE(playlist.IsNull());
    EXPECT_TRUE(player.IsNull());
    // Calls through a stale wrapper must stay harmless: the name is null, the goal list is empty
    // and the location is the zero vector.
    EXPECT_TRUE(player.GetPlayerName().IsNull());
    EXPECT_EQ(server.GetGoals().Count(), 0);
    EXPECT_EQ(ball.GetLocation(), Vector());
}

TEST_F(WorldTest, GoalListKeepsAnInvalidatedEntry) {
    host::World& world = NewGame("goals").world();
    world.StartLocalMatch();
    const ServerWrapper server(world.MatchHandle());
    ASSERT_EQ(server.GetGoals().Count(), 2);
    world.InvalidateGoalObject(0);
    // The count stays at 2 although entry 0 is now null, so a caller that checks only the count
    // can still pick up an unusable goal.
    EXPECT_EQ(server.GetGoals().Count(), 2);
    EXPECT_TRUE(server.GetGoals().Get(0).IsNull());
    EXPECT_FALSE(server.GetGoals().Get(1).IsNull());
    // With two entries, index 2 is just past the end. Both it and a negative index give a null
    // goal.
    EXPECT_TRUE(server.GetGoals().Get(2).IsNull());
    EXPECT_TRUE(server.GetGoals().Get(-1).IsNull());
    world.SetGoalObjectCount(1);
    EXPECT_EQ(server.GetGoals().Count(), 1);
}

// Each game has its own objects for the same players; the player id ties them together.
TEST_F(WorldTest, PlayersHaveOwnHandlesPerGameAndOneIdentity) {
    host::Host& hostGame = NewGame("host");
    host::Host& clientGame = NewGame("client");
    hostGame.world().StartLocalMatch();
    clientGame.world().JoinOnlineMatch();
    // Both worlds use the same ids for the same people, since the id is what links the separate
    // objects.
    for (host::World* world : {&hostGame.world(), &clientGame.world()}) {
        world->AddPlayer(1, "Alpha", host::Team::Blue);
        world->AddPlayer(2, "Bravo", host::Team::Orange);
    }
    hostGame.world().SetLocalPlayer(1);
    clientGame.world().SetLocalPlayer(2);

    const PriWrapper bravoOnClient = GameOf(clientGame).GetLocalPlayerPri();
    EXPECT_EQ(bravoOnClient.GetPlayerName().ToString(), "Bravo");
    EXPECT_EQ(clientGame.world().PlayerIdOf(bravoOnClient.memory_address), 2);
    const std::uintptr_t bravoOnHost = hostGame.world().PlayerHandle(2);
    EXPECT_NE(bravoOnHost, bravoOnClient.memory_address);
    EXPECT_EQ(PriWrapper(bravoOnHost).GetPlayerName().ToString(), "Bravo");
    // A handle from the client's world means nothing in the host's world, and the lookup answers
    // -1 instead of matching by position or name.
    EXPECT_EQ(hostGame.world().PlayerIdOf(bravoOnClient.memory_address), -1);
    EXPECT_EQ(GameOf(hostGame).GetLocalPlayerPri().GetPlayerName().ToString(), "Alpha");

    const ServerWrapper online = GameOf(clientGame).GetOnlineGame();
    ASSERT_EQ(online.GetPRIs().Count(), 2);
    EXPECT_EQ(online.GetPRIs().Get(0).GetPlayerName().ToString(), "Alpha");
    // Within one game, the car and the player list lead to the same player object, so handles may
    // be compared there.
    EXPECT_EQ(CarWrapper(clientGame.world().CarHandle(1)).GetPRI().memory_address,
              online.GetPRIs().Get(0).memory_address);
    // An id already in use is refused, and false is returned.
    EXPECT_FALSE(hostGame.world().AddPlayer(1, "Again", host::Team::Blue));
}

// ---- Events per step --------------------------------------------------------------------------------

TEST_F(WorldTest, CarInputFiresOncePerCarEveryStepAndKickoffFiresTheCountdown) {
    host::Host& game = NewGame("events");
    host::World& world = game.world();
    world.StartLocalMatch();
    world.AddPlayer(1, "A", host::Team::Blue);
    world.AddPlayer(2, "B", host::Team::Orange);
    std::vector<std::uintptr_t> callers;
    int countdowns = 0;
    // The caller is the handle of the car whose input is being processed, which lets the test tell
    // the two cars' events apart.
    game.hooks().AddWithCaller(host::kCarInputEvent, 1,
                               [&](std::uintptr_t caller, void*, const std::string&) { callers.push_back(caller); });
    game.hooks().Add(host::kKickoffCountdownEvent, 1, [&](const std::string&) { ++countdowns; });

    game.AdvanceClock(0.5);
    // Half a second at 120 steps per second is 60 steps, and two cars give 120 calls. The counts
    // below rule out one car getting more than its share.
    EXPECT_EQ(callers.size(), 2u * 60u);
    EXPECT_EQ(std::count(callers.begin(), callers.end(), world.CarHandle(1)), 60);
    EXPECT_EQ(std::count(callers.begin(), callers.end(), world.CarHandle(2)), 60);
    // The countdown fires during this call, with no tick needed. The total of exactly 1 also shows
    // that none fired while the clock was advancing.
    world.Kickoff(game);
    EXPECT_EQ(countdowns, 1);

    world.EndMatch();
    // The list still holds the 120 earlier calls, so it has to be emptied before checking that a
    // step without a match adds none.
    callers.clear();
    game.Tick();
    EXPECT_TRUE(callers.empty());
}

// ---- Physics ------------------------------------------------------------------------------------------

struct WallCase {
    const char* name;
    float speed;  // towards the end's back wall, units per second
    int end;      // 0 negative Y, 1 positive Y
};

void PrintTo(const WallCase& c, std::ostream* out) { *out << c.name; }

// WorldTest already derives from the test base class, so the parameter comes from
// WithParamInterface; TestWithParam would bring in that base a second time.
class BackWallTest : public WorldTest, public ::testing::WithParamInterface<WallCase> {};

// A ball that reaches a back wall outside the goal mouth is seen by the car-input hooks past the
// contact point, still moving outward, before the wall sends it back.
TEST_P(BackWallTest, HooksSeeTheBallAtTheWallBeforeItBounces) {
    const WallCase& c = GetParam();
    // Multiplying a Y value by this sign makes outward positive at either end, so the checks below
    // need only one form.
    const float out = c.end == 1 ? 1.0f : -1.0f;
    host::Host& game = NewGame("wall");
    host::World& world = game.world();
    world.StartLocalMatch();
    world.AddPlayer(1, "A", host::Team::Blue);
    // X = 2000 is well to the side of the goal mouth. At 6000 units per second the ball covers 50
    // units per step, and at 100 only about 0.83, so the cases cover both a large overshoot and a
    // slow creep past the contact point.
    world.PlaceBall({2000.0f, 4990.0f * out, 93.0f});
    world.SetBallVelocity({0.0f, c.speed * out, 0.0f});
    bool seenOutwardAtWall = false;
    game.hooks().AddWithCaller(host::kCarInputEvent, 1, [&](std::uintptr_t, void*, const std::string&) {
        const BallWrapper ball = ServerWrapper(world.MatchHandle()).GetBall();
        if (ball.GetLocation().Y * out > host::arena::kBackWallY - host::arena::kBallRadius &&
            ball.GetVelocity().Y * out > 0.0f)
            seenOutwardAtWall = true;
    });

    // The loop stops at the first reversal, so the speed checked below has been through a single
    // bounce. The limit suffices for the slow ball as well: 240 steps of 0.83 units make about
    // 200, enough to reach the wall from 4990.
    for (int tick = 0; tick < 240 && world.BallVelocity().Y * out > 0.0f; ++tick) game.Tick();
    EXPECT_TRUE(seenOutwardAtWall);
    EXPECT_TRUE(world.Goals().empty());
    EXPECT_FLOAT_EQ(world.BallVelocity().Y, -c.speed * out * host::arena::kBounceRestitution);
    // A local copy is kept so that both iterators belong to the same container and the found event
    // stays valid for the checks after the search.
    const auto events = world.Events();
    const auto bounce = std::find_if(events.begin(), events.end(), [](const host::WorldEvent& e) {
        return e.kind == host::WorldEventKind::BackWallBounce;
    });
    // The search result may be dereferenced only after this check.
    ASSERT_NE(bounce, events.end());
    EXPECT_EQ(bounce->goalIndex, c.end);
}

INSTANTIATE_TEST_SUITE_P(
    World, BackWallTest,
    ::testing::Values(WallCase{"SlowPositive", 100.0f, 1}, WallCase{"FastPositive", 6000.0f, 1},
                      WallCase{"SlowNegative", 100.0f, 0}, WallCase{"FastNegative", 6000.0f, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// goalIndex is read only when scores is true; the other cases carry -1.
struct MouthCase {
    const char* name;
    Vector from;
    Vector velocity;
    bool scores;
    int goalIndex;
};

void PrintTo(const MouthCase& c, std::ostream* out) { *out << c.name; }

class GoalMouthTest : public WorldTest, public ::testing::WithParamInterface<MouthCase> {};

TEST_P(GoalMouthTest, BallScoresOnlyThroughTheGameGoalMouth) {
    const MouthCase& c = GetParam();
    host::Host& game = NewGame("mouth");
    host::World& world = game.world();
    // No players are added, because a goal through the mouth depends on the ball alone.
    world.StartLocalMatch();
    world.PlaceBall(c.from);
    world.SetBallVelocity(c.velocity);
    // The run ends at the first goal or after two seconds. A case that expects no goal has to last
    // through the whole two seconds.
    for (int tick = 0; tick < 240 && world.Goals().empty(); ++tick) game.Tick();
    if (!c.scores) {
        EXPECT_TRUE(world.Goals().empty());
        return;
    }
    ASSERT_EQ(world.Goals().size(), 1u);
    const host::GoalRecord& goal = world.Goals()[0];
    EXPECT_EQ(goal.goalIndex, c.goalIndex);
    // Goal 0 is the one Orange attacks and goal 1 the one Blue attacks, so the scoring team is
    // never the side defending that goal.
    EXPECT_EQ(goal.scoringTeam, c.goalIndex == 0 ? host::Team::Orange : host::Team::Blue);
    EXPECT_EQ(goal.cause, host::GoalCause::GoalMouth);
    // The whole ball must be past the line, so its centre lies at least one radius behind it. The
    // record keeps that position, although the ball itself has since been moved to the centre.
    EXPECT_GE(std::fabs(goal.ballLocation.Y), host::arena::kBackWallY + host::arena::kBallRadius);
    // The ball waits at the centre, ignoring pushes, until the next kickoff.
    EXPECT_TRUE(world.AwaitingKickoff());
    EXPECT_EQ(world.BallLocation(), Vector(0.0f, 0.0f, host::arena::kBallRadius));
    BallWrapper(world.BallHandle()).SetVelocity({0.0f, 500.0f, 0.0f});
    game.AdvanceClock(0.5);
    EXPECT_EQ(world.BallLocation(), Vector(0.0f, 0.0f, host::arena::kBallRadius));
    world.Kickoff(game);
    EXPECT_FALSE(world.AwaitingKickoff());
    // This is the same push that had no effect before. It moves the ball now, which shows that the
    // kickoff released it.
    BallWrapper(world.BallHandle()).SetVelocity({0.0f, 500.0f, 0.0f});
    game.Tick();
    EXPECT_GT(world.BallLocation().Y, 0.0f);
}

// WideOfThePost and OverTheBar each miss in one direction only, so the width and the height of the
// mouth are tested separately. The last two cases start behind the line and move inward: position
// alone must not count as a goal, the ball has to be travelling outward.
INSTANTIATE_TEST_SUITE_P(
    World, GoalMouthTest,
    ::testing::Values(MouthCase{"RollingIntoPositive", {0.0f, 4500.0f, 93.0f}, {0.0f, 3000.0f, 0.0f}, true, 1},
                      MouthCase{"RollingIntoNegative", {-800.0f, -4500.0f, 93.0f}, {0.0f, -3000.0f, 0.0f}, true, 0},
                      MouthCase{"WideOfThePost", {900.0f, 4500.0f, 93.0f}, {0.0f, 3000.0f, 0.0f}, false, -1},
                      MouthCase{"OverTheBar", {0.0f, 4800.0f, 800.0f}, {0.0f, 3000.0f, 400.0f}, false, -1},
                      // Wholly behind the line but on its way back into the field.
                      MouthCase{"ComingBackOutOfPositive", {0.0f, 5300.0f, 93.0f}, {0.0f, -3000.0f, 0.0f}, false, -1},
                      MouthCase{"ComingBackOutOfNegative", {0.0f, -5300.0f, 93.0f}, {0.0f, 3000.0f, 0.0f}, false, -1}),
    [](const auto& info) { return std::string(info.param.name); });

// The starting velocity has a part along each axis, so side walls, back walls, ceiling and floor
// can all come into play in one run.
TEST_F(WorldTest, BallStaysInsideTheArena) {
    host::Host& game = NewGame("arena");
    host::World& world = game.world();
    world.StartLocalMatch();
    world.PlaceBall({3000.0f, 1000.0f, 1500.0f});
    world.SetBallVelocity({5000.0f, 3500.0f, 3000.0f});
    namespace a = host::arena;
    // A ball may be past a contact point for a step before it is turned back. The allowance is
    // 6000 / 120 + 1 = 51 units, while the fastest starting component, 5000, covers about 41.7 in
    // a step.
    const float slack = 6000.0f * static_cast<float>(host::kTickSeconds) + 1.0f;  // one step's travel
    // Twenty seconds leave time for the bounces to die down. A goal would end the run early, since
    // it puts the ball back at the centre.
    for (int tick = 0; tick < 20 * 120 && world.Goals().empty(); ++tick) {
        game.Tick();
        const Vector at = world.BallLocation();
        ASSERT_LE(std::fabs(at.X), a::kSideWallX - a::kBallRadius + slack) << "tick " << tick;
        ASSERT_LE(std::fabs(at.Y), a::kBackWallY - a::kBallRadius + slack) << "tick " << tick;
        ASSERT_GE(at.Z, a::kBallRadius - slack) << "tick " << tick;
        ASSERT_LE(at.Z, a::kCeilingZ - a::kBallRadius + slack) << "tick " << tick;
    }
    // Restitution and gravity bring it down to roll on the floor.
    EXPECT_EQ(world.BallLocation().Z, a::kBallRadius);
    // The comparison is exact on purpose: a ball still making tiny hops would fail, so it must
    // come fully to rest on the floor.
    EXPECT_EQ(world.BallVelocity().Z, 0.0f);
}

// ---- Authority -------------------------------------------------------------------------------------

TEST_F(WorldTest, OnlyTheGameRunningTheMatchMovesTheBallAndScores) {
    host::Host& hostGame = NewGame("authority");
    host::Host& clientGame = NewGame("view");
    host::World& authority = hostGame.world();
    host::World& view = clientGame.world();
    // Starting a local match makes this game the one that runs it, and joining online makes the
    // other a mere view of it.
    authority.StartLocalMatch();
    view.JoinOnlineMatch();
    authority.PlaceBall({0.0f, 1000.0f, 93.0f});
    authority.SetBallVelocity({0.0f, 1200.0f, 0.0f});

    hostGame.Tick();
    // The view is updated after the host's step and before its own. At 1200 units per second a
    // step is 10 units, so a client that ran physics itself would be 10 units ahead after its
    // tick.
    view.MirrorBallFrom(authority);
    clientGame.Tick();
    EXPECT_EQ(view.BallLocation(), authority.BallLocation());
    EXPECT_EQ(view.BallVelocity(), authority.BallVelocity());

    BallWrapper clientBall = ServerWrapper(view.MatchHandle()).GetBall();
    // From a view, neither setting the velocity nor reporting a goal may change anything, in its
    // own world or in the host's.
    clientBall.SetVelocity({0.0f, -1.0f, 0.0f});
    Vector hit{};
    clientBall.eventOnHitGoal(ServerWrapper(view.MatchHandle()).GetGoals().Get(1), hit);
    EXPECT_EQ(view.BallVelocity(), authority.BallVelocity());
    EXPECT_TRUE(view.Goals().empty());
    EXPECT_TRUE(authority.Goals().empty());
    ASSERT_FALSE(view.Events().empty());
    // The goal report came after the velocity attempt, yet the ignored velocity is still the
    // latest event, so a refused goal leaves no event behind.
    EXPECT_EQ(view.Events().back().kind, host::WorldEventKind::VelocityIgnored);

    // A goal object of another game's match does not count for this ball.
    BallWrapper hostBall = ServerWrapper(authority.MatchHandle()).GetBall();
    // The goal has a valid handle and the right index, but it belongs to the client's world. Index
    // alone is not enough to score.
    hostBall.eventOnHitGoal(ServerWrapper(view.MatchHandle()).GetGoals().Get(1), hit);
    EXPECT_TRUE(authority.Goals().empty());

    hostBall.SetVelocity({10.0f, -20.0f, 30.0f});
    EXPECT_EQ(authority.BallVelocity(), Vector(10.0f, -20.0f, 30.0f));
    Vector where{1.0f, 2.0f, 3.0f};
    // The report counts although the ball is near midfield, so this call is taken at its word and
    // the given location is stored unchanged.
    hostBall.eventOnHitGoal(ServerWrapper(authority.MatchHandle()).GetGoals().Get(0), where);
    ASSERT_EQ(authority.Goals().size(), 1u);
    EXPECT_EQ(authority.Goals()[0].goalIndex, 0);
    EXPECT_EQ(authority.Goals()[0].scoringTeam, host::Team::Orange);
    EXPECT_EQ(authority.Goals()[0].hitLocation, where);
    // The host has made just one step, so its match time is one tick. The client's tick does not
    // add to it.
    EXPECT_DOUBLE_EQ(authority.Goals()[0].time, host::kTickSeconds);
    // A second hit before the kickoff does not count again.
    hostBall.eventOnHitGoal(ServerWrapper(authority.MatchHandle()).GetGoals().Get(0), where);
    // The first goal left the match waiting for a kickoff, and until that comes further reports
    // are dropped.
    EXPECT_EQ(authority.Goals().size(), 1u);
}

}  // namespace
