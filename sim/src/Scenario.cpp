#include "Scenario.h"

#include <chrono>
#include <cmath>
#include <cstdio>

#include "host/world/Arena.h"

namespace sim {

namespace {

constexpr double kShotTimeoutSeconds = 4.0;
constexpr float kRelocatedHalfWidth = 893.0f;
constexpr float kRelocatedHalfHeight = 321.0f;

bool StrictlyInside(const SightedGoal& goal, const Vector& ball) {
    const float x = static_cast<float>(goal.x);
    const float z = static_cast<float>(goal.z);
    return goal.drawn && x - kRelocatedHalfWidth < ball.X && ball.X < x + kRelocatedHalfWidth &&
           z - kRelocatedHalfHeight < ball.Z && ball.Z < z + kRelocatedHalfHeight;
}

const SightedGoal& GoalAtEnd(const SightedGoals& goals, int end) {
    return end > 0 ? goals.positiveY : goals.negativeY;
}

std::string Describe(const Vector& v) {
    char text[96];
    std::snprintf(text, sizeof text, "(%.0f, %.0f, %.0f)", static_cast<double>(v.X),
                  static_cast<double>(v.Y), static_cast<double>(v.Z));
    return text;
}

host::RelayCounters Difference(const host::RelayCounters& after, const host::RelayCounters& before) {
    return {after.sent - before.sent,           after.delivered - before.delivered,
            after.dropped - before.dropped,     after.duplicated - before.duplicated,
            after.reordered - before.reordered, after.delayed - before.delayed};
}

}  // namespace

const char* OutcomeName(Outcome outcome) {
    switch (outcome) {
        case Outcome::RelocatedGoal: return "scored through the relocated goal";
        case Outcome::GoalMouthGoal: return "scored in the game's own goal mouth";
        case Outcome::SentBack: return "sent back by the plugin";
        case Outcome::WallBounce: return "bounced off the back wall";
        case Outcome::None: return "did not reach the back wall";
    }
    return "?";
}

const char* OutcomeKey(Outcome outcome) {
    switch (outcome) {
        case Outcome::RelocatedGoal: return "relocated_goal";
        case Outcome::GoalMouthGoal: return "goal_mouth_goal";
        case Outcome::SentBack: return "sent_back";
        case Outcome::WallBounce: return "wall_bounce";
        case Outcome::None: return "none";
    }
    return "?";
}

Scenario::Scenario(const SimOptions& options, SimulatedMatch& match)
    : options_(options), match_(match), planner_(options.seed) {}

Totals Scenario::Run() {
    const auto began = std::chrono::steady_clock::now();
    const double simulatedBefore = match_.game(0).scheduler().Now();
    const host::RelayCounters relayBefore = match_.network().counters();
    for (RunObserver* observer : observers_) observer->OnStart(match_);

    for (int number = 1; number <= options_.kickoffs; ++number) {
        const KickoffRecord kickoff = PlayKickoff(number);
        const SightedGoals hostGoals = kickoff.sighted ? kickoff.games.front() : SightedGoals{};
        for (int shot = 1; shot <= options_.shotsPerKickoff; ++shot)
            if (PlayShot(kickoff, shot, hostGoals)) break;
    }

    totals_.relay = Difference(match_.network().counters(), relayBefore);
    totals_.simulatedSeconds = match_.game(0).scheduler().Now() - simulatedBefore;
    totals_.wallSeconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    for (RunObserver* observer : observers_) observer->OnFinish(match_, totals_);
    return totals_;
}

KickoffRecord Scenario::PlayKickoff(int number) {
    KickoffRecord record;
    record.number = number;
    record.time = match_.game(0).scheduler().Now();
    const host::RelayCounters before = match_.network().counters();
    match_.Kickoff();
    // Every message waits at least one tick; a delayed one at most the longest delay.
    record.deliveryTicks = match_.TickUntilDelivered(2, options_.faults.maxDelayTicks + 10);
    record.relay = Difference(match_.network().counters(), before);

    record.sighted = options_.renderGoals;
    if (record.sighted) {
        for (int game = 0; game < match_.GameCount(); ++game)
            record.games.push_back(SightGoals(match_.game(game), options_.backWall));
        for (const SightedGoals& goals : record.games)
            if (goals != record.games.front()) record.agree = false;
    }
    ++totals_.kickoffs;
    if (!record.agree) ++totals_.kickoffsInDisagreement;
    for (RunObserver* observer : observers_) observer->OnKickoff(match_, record);
    if (!record.agree && !options_.faults.Any())
        Report({number, 0, "the games hold different goals after a delivery without relay faults"});
    return record;
}

bool Scenario::EndSwitchedOn(int end, const SightedGoals& hostGoals) const {
    if (options_.renderGoals) return GoalAtEnd(hostGoals, end).drawn;
    // Without outlines to read, go by the switches the match host set.
    return end > 0 ? options_.blueSwitch : options_.orangeSwitch;
}

bool Scenario::PlayShot(const KickoffRecord& kickoff, int number, const SightedGoals& hostGoals) {
    ShotRecord record;
    record.kickoff = kickoff.number;
    record.number = number;
    record.shot = planner_.Plan(number - 1, hostGoals, options_.backWall);
    record.endSwitchedOn = EndSwitchedOn(record.shot.end, hostGoals);
    ++totals_.shots;
    for (RunObserver* observer : observers_) observer->OnShot(match_, kickoff, record);

    record.outcome = Watch(record.shot, hostGoals, record);
    ++totals_.outcomes[static_cast<int>(record.outcome)];
    for (RunObserver* observer : observers_) observer->OnOutcome(match_, kickoff, record);
    return record.outcome == Outcome::RelocatedGoal || record.outcome == Outcome::GoalMouthGoal;
}

Outcome Scenario::Watch(const Shot& shot, const SightedGoals& hostGoals, ShotRecord& record) {
    host::World& world = match_.authority();
    const size_t goalsBefore = world.Goals().size();
    world.PlaceBall(shot.start);
    world.SetBallVelocity(shot.velocity);
    world.ClearEvents();

    const float backWall = static_cast<float>(options_.backWall);
    const bool switchedOn = EndSwitchedOn(shot.end, hostGoals);
    const SightedGoal& goal = GoalAtEnd(hostGoals, shot.end);
    bool passReported = false;
    const int ticks = static_cast<int>(kShotTimeoutSeconds / host::kTickSeconds);
    for (int tick = 0; tick < ticks; ++tick) {
        match_.Tick();
        record.time = match_.game(0).scheduler().Now();

        if (world.Goals().size() > goalsBefore) {
            const host::GoalRecord& scored = world.Goals()[goalsBefore];
            record.ball = scored.ballLocation;
            record.goalIndex = scored.goalIndex;
            CheckGoal(record, scored, hostGoals);
            return scored.cause == host::GoalCause::HitGoalEvent ? Outcome::RelocatedGoal
                                                                : Outcome::GoalMouthGoal;
        }
        for (const host::WorldEvent& event : world.Events()) {
            const bool pastPlane = shot.end * event.location.Y > backWall;
            if (event.kind == host::WorldEventKind::VelocitySet && pastPlane &&
                shot.end * event.velocity.Y < 0.0f) {
                record.ball = event.location;
                return Outcome::SentBack;
            }
            if (event.kind == host::WorldEventKind::BackWallBounce) {
                record.ball = event.location;
                return Outcome::WallBounce;
            }
        }
        world.ClearEvents();

        const Vector ball = world.BallLocation();
        if (switchedOn && !passReported && shot.end * ball.Y > host::arena::kBackWallY &&
            !StrictlyInside(goal, ball)) {
            passReported = true;
            Report({record.kickoff, record.number,
                    "the ball passed the switched-on back wall outside the relocated goal at " +
                        Describe(ball)});
        }
    }
    record.ball = world.BallLocation();
    return Outcome::None;
}

void Scenario::CheckGoal(const ShotRecord& record, const host::GoalRecord& goal,
                         const SightedGoals& hostGoals) {
    const int end = goal.goalIndex == 1 ? 1 : -1;
    const bool switchedOn = EndSwitchedOn(end, hostGoals);
    const std::string where = Describe(goal.ballLocation);
    if (switchedOn && goal.cause == host::GoalCause::GoalMouth) {
        Report({record.kickoff, record.number,
                "a goal counted in the game's own goal mouth at a switched-on end, ball at " + where});
    } else if (switchedOn && !StrictlyInside(GoalAtEnd(hostGoals, end), goal.ballLocation)) {
        Report({record.kickoff, record.number,
                "a goal counted at a switched-on end outside the relocated goal, ball at " + where});
    } else if (!switchedOn && goal.cause == host::GoalCause::HitGoalEvent) {
        Report({record.kickoff, record.number,
                "a relocated goal scored at a switched-off end, ball at " + where});
    }
}

void Scenario::Report(Violation violation) {
    ++totals_.violations;
    for (RunObserver* observer : observers_) observer->OnViolation(violation);
}

}  // namespace sim
