// CheckBallAtGoals against one game's world: which end, strict edges, NaN, switches, online against
// local, missing goal objects, and a moved back wall. Each case checks what the world shows after
// one call: a counted goal with its goal object, the velocity with only Y reversed, or nothing.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <ostream>
#include <string>

#include "support/InProcessFlitpost.h"
#include "support/TempFolder.h"

namespace {

// Ordered comparisons with NaN come out false, so these cases show which way each check falls
// then. A NaN along Y stops the ball from counting as past a plane, while a NaN across or in
// height only keeps it out of the opening and it rebounds.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// The relocated goals of the fixture. Positive-Y end: X 107..1893, Z 379..1021 (bounds excluded);
// negative-Y end: X -2393..-607, Z 79..721. Their stored Y is nonsense on purpose: it is never used.
constexpr Vector kOrangeSpot{1000.0f, 0.0f, 700.0f};
// The half sizes are 893 across and 321 in height: -1500 - 893 = -2393 and -1500 + 893 = -607,
// then 400 - 321 = 79 and 400 + 321 = 721. A rule that took its plane from the stored Y would put
// it at 123456, and the negative-end cases would fail.
constexpr Vector kBlueSpot{-1500.0f, 123456.0f, 400.0f};

// Scores and Rebounds exclude each other: a scoring call leaves no velocity event, and a rebound
// leaves no goal. Nothing and LogsOnly leave the same world behind and differ only in the expected
// console line.
enum class Effect { Nothing, Scores, Rebounds, LogsOnly };
// OnlyFirst shortens the list of goal objects to one entry. ScoringOneInvalid keeps the list's
// length and makes the entry named by invalidGoal unusable.
enum class GoalObjects { Both, OnlyFirst, ScoringOneInvalid };

// The defaults describe the plain situation: a local match, both ends switched on, planes at 5015
// and -5015, and both goal objects usable. A case therefore spells out only what differs from
// that.
struct RuleCase {
    const char* name;
    Vector ball;
    Vector velocity;
    Effect effect;
    int goalIndex = -1;  // the goal object scored
    bool logsWithinGoal = false;
    bool online = false;
    bool blueOn = true;
    bool orangeOn = true;
    std::int32_t backWall = 5015;
    GoalObjects goalObjects = GoalObjects::Both;
    int invalidGoal = -1;  // with ScoringOneInvalid: the goal object invalidated

    // Each modifier changes a copy and returns it, so modifiers can be chained on the temporaries
    // in the value lists. They set separate fields, so their order in a chain does not matter.
    RuleCase Online() const { RuleCase c = *this; c.online = true; return c; }
    RuleCase BlueOff() const { RuleCase c = *this; c.blueOn = false; return c; }
    RuleCase OrangeOff() const { RuleCase c = *this; c.orangeOn = false; return c; }
    RuleCase BackWall(std::int32_t b) const { RuleCase c = *this; c.backWall = b; return c; }
    // The index may be left out for OnlyFirst, because SetUp reads invalidGoal only for
    // ScoringOneInvalid.
    RuleCase Goals(GoalObjects g, int index = -1) const {
        RuleCase c = *this;
        c.goalObjects = g;
        c.invalidGoal = index;
        return c;
    }
};

// A scoring case also expects the console line, because the rule logs a ball inside the opening
// before it scores.
RuleCase Scores(const char* name, Vector ball, Vector velocity, int goalIndex) {
    return {name, ball, velocity, Effect::Scores, goalIndex, true};
}
// A rebound normally comes from a ball outside the opening, which logs nothing. The flag is set
// for online cases, where a ball inside is logged and still sent back.
RuleCase Rebounds(const char* name, Vector ball, Vector velocity, bool logs = false) {
    return {name, ball, velocity, Effect::Rebounds, -1, logs};
}
RuleCase Nothing(const char* name, Vector ball, Vector velocity) {
    return {name, ball, velocity, Effect::Nothing};
}
// Here the ball is inside the opening but its goal object is invalid. The log line appears, then
// neither a goal nor a rebound follows, so goalIndex stays at -1.
RuleCase LogsOnly(const char* name, Vector ball, Vector velocity, int invalidGoal) {
    return RuleCase{name, ball, velocity, Effect::LogsOnly, -1, true}.Goals(GoalObjects::ScoringOneInvalid,
                                                                            invalidGoal);
}

// Failures name the case; the raw bytes of a case say nothing.
void PrintTo(const RuleCase& c, std::ostream* out) { *out << c.name; }

// Bit for bit, so that a NaN coordinate compares equal to itself.
bool SameBits(const Vector& a, const Vector& b) { return std::memcmp(&a, &b, sizeof(Vector)) == 0; }

// Ignored attempts count as well as accepted ones, so a rebound tried on a client's view still
// gives 1 although the ball keeps its velocity. The scoring cases expect 0 after SetUp has already
// set the ball's speed, so that arranging call must not show up here.
int CountVelocityEvents(const host::World& world) {
    int count = 0;
    for (const host::WorldEvent& e : world.Events())
        if (e.kind == host::WorldEventKind::VelocitySet || e.kind == host::WorldEventKind::VelocityIgnored)
            ++count;
    return count;
}

// Each case gets a new game and plugin, but the plugin_state settings are globals shared between
// cases, which is why they are reset on both sides of a test.
class CheckBallAtGoalsTest : public ::testing::TestWithParam<RuleCase> {
protected:
    // The members are already constructed when this runs, so the settings written here replace
    // whatever the plugin's construction left. The reset has to come before the case's own values,
    // or it would undo them.
    void SetUp() override {
        const RuleCase& c = GetParam();
        ResetGoalState();
        plugin_state::backWallLocation = c.backWall;
        plugin_state::blueGoalEnabled = c.blueOn;
        plugin_state::orangeGoalEnabled = c.orangeOn;
        plugin_state::blueGoalLocation = kBlueSpot;
        plugin_state::orangeGoalLocation = kOrangeSpot;

        host::World& world = game.world();
        if (c.online) {
            world.JoinOnlineMatch();
        } else {
            world.StartLocalMatch();
        }
        // The goal objects belong to a match, so they can only be altered once the match has been
        // started or joined above.
        if (c.goalObjects == GoalObjects::OnlyFirst) world.SetGoalObjectCount(1);
        if (c.goalObjects == GoalObjects::ScoringOneInvalid) world.InvalidateGoalObject(c.invalidGoal);
        // The player brings the car whose handle the test passes to the rule.
        world.AddPlayer(1, "Striker", host::Team::Blue);
        // No tick follows, so the ball is still at exactly these coordinates when the rule looks
        // at it, even where physics would have moved or bounced it.
        world.PlaceBall(c.ball);
        world.SetBallVelocity(c.velocity);
    }
    void TearDown() override { ResetGoalState(); }

    // Members are destroyed in reverse order: the plugin goes before the game it refers to, and
    // the game before the folder it was given.
    TempFolder folder{"ball-rule"};
    host::Host game{{folder.path(), "ball-rule"}};
    InProcessFlitpost plugin{game, false};
};

TEST_P(CheckBallAtGoalsTest, LeavesTheExpectedMarkOnTheWorld) {
    const RuleCase& c = GetParam();
    host::World& world = game.world();
    // The rule is called once, directly, so each mark found below comes from a single decision and
    // not from repeated input events.
    plugin->CheckBallAtGoals(CarWrapper(world.CarHandle(1)));

    // std::count gives a signed number; the cast lets it be compared with the unsigned values
    // below without a sign mismatch.
    const size_t logs = static_cast<size_t>(
        std::count(game.console().Lines().begin(), game.console().Lines().end(), "within goal"));
    EXPECT_EQ(logs, c.logsWithinGoal ? 1u : 0u);

    // For kOut, {300, 1500, -200} becomes {300, -1500, -200}. X and Z must come through unchanged.
    const Vector reversed{c.velocity.X, -c.velocity.Y, c.velocity.Z};
    switch (c.effect) {
        case Effect::Scores: {
            // This must be an ASSERT, since reading element 0 of an empty list would be undefined.
            ASSERT_EQ(world.Goals().size(), 1u);
            const host::GoalRecord& goal = world.Goals()[0];
            EXPECT_EQ(goal.goalIndex, c.goalIndex);
            EXPECT_EQ(goal.scoringTeam, host::TeamAttackingGoal(c.goalIndex));
            EXPECT_EQ(goal.cause, host::GoalCause::HitGoalEvent);
            // The rule passes the zero vector as the hit location, while the record's ball
            // location still holds the place where the ball was.
            EXPECT_EQ(goal.hitLocation, Vector(0.0f, 0.0f, 0.0f));
            EXPECT_TRUE(SameBits(goal.ballLocation, c.ball));
            EXPECT_EQ(CountVelocityEvents(world), 0) << "a scoring call must not touch the velocity";
            break;
        }
        case Effect::Rebounds:
            EXPECT_TRUE(world.Goals().empty());
            EXPECT_TRUE(SameBits(world.BallLocation(), c.ball));
            // Exactly one attempt is required, and the ASSERT also keeps back() from being called
            // on an empty event list. The velocity change must be the latest event too.
            ASSERT_EQ(CountVelocityEvents(world), 1);
            EXPECT_TRUE(SameBits(world.Events().back().velocity, reversed));
            // The game that runs the match takes the new velocity; a client's view ignores it.
            EXPECT_TRUE(SameBits(world.BallVelocity(), c.online ? c.velocity : reversed));
            break;
        // These two share their checks because the log count above has already told them apart.
        case Effect::Nothing:
        case Effect::LogsOnly:
            EXPECT_TRUE(world.Goals().empty());
            EXPECT_EQ(CountVelocityEvents(world), 0);
            EXPECT_TRUE(SameBits(world.BallLocation(), c.ball));
            // A bitwise comparison is needed for the case with a NaN velocity, which would never
            // equal itself under ordinary comparison.
            EXPECT_TRUE(SameBits(world.BallVelocity(), c.velocity));
            break;
    }
}

// X and Z are non-zero and unequal, so a rebound that reversed or swapped them would be noticed.
const Vector kOut{300.0f, 1500.0f, -200.0f};   // towards the positive-Y wall
const Vector kIn{300.0f, -1500.0f, -200.0f};   // away from it
const Vector kOutNeg{-250.0f, -1500.0f, 80.0f};  // towards the negative-Y wall
const Vector kInNeg{-250.0f, 1500.0f, 80.0f};

// The limits are tested from both sides. With the edge at 1893, the nearest float below it scores
// and 1893 itself rebounds; with the plane at 5015, Y = 5016 scores and 5015 does nothing. A ball
// at 5050 has not passed a wall moved to 5100, but one at 4000 has passed a wall moved to 3000.
// With a single goal object even a ball outside the opening is left alone, whereas an invalid
// second object still lets the log line through.
INSTANTIATE_TEST_SUITE_P(
    PositiveEnd, CheckBallAtGoalsTest,
    ::testing::Values(
        Scores("InsideScoresGoalOne", {1000.0f, 5100.0f, 700.0f}, kOut, 1),
        Scores("JustInsideRightEdge", {std::nextafter(1893.0f, 0.0f), 5016.0f, 700.0f}, kOut, 1),
        Scores("JustInsideBottomEdge", {1000.0f, 5016.0f, std::nextafter(379.0f, 1000.0f)}, kOut, 1),
        Rebounds("OnRightEdge", {1893.0f, 5100.0f, 700.0f}, kOut),
        Rebounds("OnLeftEdge", {107.0f, 5100.0f, 700.0f}, kOut),
        Rebounds("OnTopEdge", {1000.0f, 5100.0f, 1021.0f}, kOut),
        Rebounds("OnBottomEdge", {1000.0f, 5100.0f, 379.0f}, kOut),
        Rebounds("GameGoalMouthIsWall", {0.0f, 5100.0f, 200.0f}, kOut),
        Rebounds("OtherEndsSpotNotUsed", {-1500.0f, 5100.0f, 400.0f}, kOut),
        Rebounds("NaNAcrossIsOutside", {kNaN, 5100.0f, 700.0f}, kOut),
        Rebounds("NaNHeightIsOutside", {1000.0f, 5100.0f, kNaN}, kOut),
        Nothing("NaNAlongNeverEnters", {1000.0f, kNaN, 700.0f}, kOut),
        Nothing("NaNVelocityNeverEnters", {1000.0f, 5100.0f, 700.0f}, {0.0f, kNaN, 0.0f}),
        Nothing("SwitchOff", {1000.0f, 5100.0f, 700.0f}, kOut).OrangeOff(),
        Nothing("SwitchOffOutside", {0.0f, 5100.0f, 200.0f}, kOut).OrangeOff(),
        Nothing("MovingInward", {1000.0f, 5100.0f, 700.0f}, kIn),
        Nothing("NotMovingAlong", {1000.0f, 5100.0f, 700.0f}, {300.0f, 0.0f, 0.0f}),
        Nothing("ExactlyOnThePlane", {1000.0f, 5015.0f, 700.0f}, kOut),
        Rebounds("OnlineInsideLogsAndRebounds", {1000.0f, 5100.0f, 700.0f}, kOut, true).Online(),
        Rebounds("OnlineOutside", {0.0f, 5100.0f, 200.0f}, kOut).Online(),
        Nothing("OneGoalObjectInside", {1000.0f, 5100.0f, 700.0f}, kOut).Goals(GoalObjects::OnlyFirst),
        Nothing("OneGoalObjectOutside", {0.0f, 5100.0f, 200.0f}, kOut).Goals(GoalObjects::OnlyFirst),
        LogsOnly("InvalidGoalObjectOne", {1000.0f, 5100.0f, 700.0f}, kOut, 1),
        Nothing("BackWallMovedOut", {1000.0f, 5050.0f, 700.0f}, kOut).BackWall(5100),
        Scores("BackWallMovedOutPassed", {1000.0f, 5101.0f, 700.0f}, kOut, 1).BackWall(5100),
        Scores("BackWallMovedIn", {1000.0f, 4000.0f, 700.0f}, kOut, 1).BackWall(3000)),
    [](const auto& info) { return std::string(info.param.name); });

// The plane here is the negated back wall, so -5100 is past -5015 and -5015 itself is not.
// OneGoalObjectInside shows that the rule wants both objects in the list: goal object 0 is still
// there, yet nothing happens. An invalid entry for the other end is no obstacle, because the list
// keeps its length.
INSTANTIATE_TEST_SUITE_P(
    NegativeEnd, CheckBallAtGoalsTest,
    ::testing::Values(
        Scores("InsideScoresGoalZero", {-1500.0f, -5100.0f, 400.0f}, kOutNeg, 0),
        Rebounds("OnRightEdge", {-607.0f, -5100.0f, 400.0f}, kOutNeg),
        Rebounds("OnLeftEdge", {-2393.0f, -5100.0f, 400.0f}, kOutNeg),
        Rebounds("OnTopEdge", {-1500.0f, -5100.0f, 721.0f}, kOutNeg),
        Rebounds("OnBottomEdge", {-1500.0f, -5100.0f, 79.0f}, kOutNeg),
        Rebounds("GameGoalMouthIsWall", {0.0f, -5100.0f, 200.0f}, kOutNeg),
        Rebounds("OtherEndsSpotNotUsed", {1000.0f, -5100.0f, 700.0f}, kOutNeg),
        Rebounds("NaNAcrossIsOutside", {kNaN, -5100.0f, 400.0f}, kOutNeg),
        Nothing("SwitchOff", {-1500.0f, -5100.0f, 400.0f}, kOutNeg).BlueOff(),
        Nothing("MovingInward", {-1500.0f, -5100.0f, 400.0f}, kInNeg),
        Nothing("ExactlyOnThePlane", {-1500.0f, -5015.0f, 400.0f}, kOutNeg),
        Rebounds("OnlineInsideLogsAndRebounds", {-1500.0f, -5100.0f, 400.0f}, kOutNeg, true).Online(),
        Nothing("OneGoalObjectInside", {-1500.0f, -5100.0f, 400.0f}, kOutNeg).Goals(GoalObjects::OnlyFirst),
        LogsOnly("InvalidGoalObjectZero", {-1500.0f, -5100.0f, 400.0f}, kOutNeg, 0),
        // Invalidating the other end's goal object does not stop this end from scoring.
        Scores("OtherGoalObjectInvalid", {-1500.0f, -5100.0f, 400.0f}, kOutNeg, 0)
            .Goals(GoalObjects::ScoringOneInvalid, 1),
        Scores("BackWallMovedOutPassed", {-1500.0f, -5101.0f, 400.0f}, kOutNeg, 0).BackWall(5100)),
    [](const auto& info) { return std::string(info.param.name); });

// With a negative back wall the planes cross over: -B lies on the positive side. The positive-Y end
// is tested first and, once chosen, its switch alone decides.
INSTANTIATE_TEST_SUITE_P(
    NegativeBackWall, CheckBallAtGoalsTest,
    ::testing::Values(
        Scores("OutwardPositiveScoresGoalOne", {1000.0f, 0.0f, 700.0f}, {0.0f, 10.0f, 0.0f}, 1).BackWall(-100),
        Nothing("PositiveEndOffDoesNotFallThrough", {-1500.0f, 0.0f, 400.0f}, {0.0f, 10.0f, 0.0f})
            .BackWall(-100)
            .OrangeOff(),
        Scores("OutwardNegativeScoresGoalZero", {-1500.0f, 0.0f, 400.0f}, {0.0f, -10.0f, 0.0f}, 0).BackWall(-100),
        // The lowest int negates soundly (widened) instead of overflowing.
        Rebounds("LowestIntBackWall", {0.0f, 0.0f, 200.0f}, {0.0f, 10.0f, 0.0f})
            .BackWall(std::numeric_limits<std::int32_t>::min())),
    [](const auto& info) { return std::string(info.param.name); });

// With no match, no ball, or a replay, the rule does nothing at all.
TEST(CheckBallAtGoalsIdleTest, DoesNothingWithoutAMatch) {
    // There is no fixture here, so the shared settings are reset by hand at the start and again at
    // the end. Only EXPECT checks are used, which do not return early, so the closing reset is
    // reached after a failed check too.
    ResetGoalState();
    plugin_state::orangeGoalEnabled = true;
    TempFolder folder{"ball-rule-idle"};
    host::Host game{{folder.path(), "idle"}};
    InProcessFlitpost plugin{game, false};
    // At this point there is no match and no car, hence the null handle.
    plugin->CheckBallAtGoals(CarWrapper(0));
    game.world().StartLocalMatch();
    // The ball is past 5015 and moving outward, a position that makes the rule act in a live
    // match. An unchanged velocity therefore shows that the replay held it back.
    game.world().PlaceBall({0.0f, 5100.0f, 200.0f});
    game.world().SetBallVelocity(kOut);
    game.world().SetInReplay(true);
    plugin->CheckBallAtGoals(CarWrapper(0));
    EXPECT_EQ(game.world().BallVelocity(), kOut);
    EXPECT_TRUE(game.console().Lines().empty());
    ResetGoalState();
}

}  // namespace
