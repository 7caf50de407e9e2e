#include "Scenario.h"

#include <chrono>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <exception>
#include <utility>

#include "host/world/Arena.h"

namespace sim {

namespace {

constexpr double kShotTimeoutSeconds = 4.0;
// The first shot of a kickoff is taken this many ticks after its countdown begins: a relay without
// faults has delivered by then.
constexpr int kCountdownTicks = 2;

host::RelayCounters Difference(const host::RelayCounters& after, const host::RelayCounters& before) {
    return {after.sent - before.sent,           after.delivered - before.delivered,
            after.dropped - before.dropped,     after.duplicated - before.duplicated,
            after.reordered - before.reordered, after.delayed - before.delayed,
            after.inFlight - before.inFlight};
}

std::string GoalName(int end) { return end > 0 ? "orange goal (+Y)" : "blue goal (-Y)"; }

std::string SpotText(int x, int z) { return "(" + std::to_string(x) + ", " + std::to_string(z) + ")"; }

}  // namespace

const char* OutcomeName(Outcome outcome) {
    switch (outcome) {
        case Outcome::RelocatedGoal: return "scored through the relocated goal";
        case Outcome::GoalMouthGoal: return "scored in the game's own goal mouth";
        case Outcome::SentBack: return "sent back by the plugin";
        case Outcome::WallBounce: return "bounced off the back wall";
        case Outcome::None: return "did not reach the back wall";
        case Outcome::CutShort: return "cut short by the next kickoff";
        case Outcome::Stopped: return "stopped";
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
        case Outcome::CutShort: return "cut_short";
        case Outcome::Stopped: return "stopped";
    }
    return "?";
}

Scenario::Scenario(const SimOptions& options, SimulatedMatch& match)
    : options_(options), match_(match), planner_(options.seed, options.shotsPerKickoff), judge_(options.backWall) {
    // Runs inside the relay plugin's hook: nothing may escape into the plugin boundary, which would
    // swallow it along with the tick's other deliveries. Kept and raised after the tick.
    match_.delivered().SetMessageListener([this](const DeliveredMessage& message) {
        try {
            for (RunObserver* observer : observers_) observer->OnMessage(message);
        } catch (...) {
            if (!observerFailure_) observerFailure_ = std::current_exception();
        }
    });
}

Scenario::~Scenario() { match_.delivered().SetMessageListener(nullptr); }

bool Scenario::Stopping() {
    if (!totals_.interrupted && stopRequested_ && stopRequested_()) totals_.interrupted = true;
    return totals_.interrupted;
}

bool Scenario::Tick() {
    if (Stopping() || kickoffTicksLeft_ == 0) return false;
    host::World& world = match_.authority();
    judge_.BeforeTick(world);
    match_.Tick();
    if (observerFailure_) std::rethrow_exception(std::exchange(observerFailure_, nullptr));
    if (kickoffTicksLeft_ > 0) --kickoffTicksLeft_;
    if (auto wrong = judge_.AfterTick(world, match_.delivered().Held(0)))
        Report({kickoff_, shot_, *wrong});
    return true;
}

Totals Scenario::Run() {
    Begin();
    for (int number = 1; number <= options_.kickoffs && !Stopping(); ++number) PlayKickoff(number);
    return Finish();
}

void Scenario::Begin() {
    began_ = std::chrono::steady_clock::now();
    simulatedBefore_ = match_.game(0).scheduler().Now();
    relayBefore_ = match_.network().counters();
    totals_.faultsUntil = options_.faults.Any() && options_.faultsUntil >= 0 &&
                                  options_.faultsUntil < options_.kickoffs
                              ? options_.faultsUntil
                              : -1;
    for (int game = 1; game < match_.GameCount(); ++game)
        if (!match_.delivered().Acts(game)) ++totals_.clientsTakingNoPart;
    for (RunObserver* observer : observers_) observer->OnStart(match_);
}

Totals Scenario::Finish() {
    totals_.ruleActions = judge_.RuleActions();
    totals_.relay = Difference(match_.network().counters(), relayBefore_);
    totals_.simulatedSeconds = match_.game(0).scheduler().Now() - simulatedBefore_;
    totals_.wallSeconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - began_).count();
    for (RunObserver* observer : observers_) observer->OnFinish(match_, totals_);
    return totals_;
}

KickoffRecord Scenario::StartKickoff(int number, long long ticksToNextKickoff) {
    kickoff_ = number;
    shot_ = 0;
    kickoffTicksLeft_ = ticksToNextKickoff;
    KickoffRecord record;
    record.number = number;
    record.time = match_.game(0).scheduler().Now();
    record.faultsOn = options_.FaultsOnAt(number);
    relayAtKickoff_ = match_.network().counters();
    DeliveredGoals& delivered = match_.delivered();
    delivered.BeginKickoff(number, relayAtKickoff_.sent);
    match_.Kickoff();
    for (int tick = 0; tick < kCountdownTicks && Tick(); ++tick) {
    }
    for (int game = 0; game < match_.GameCount(); ++game) {
        record.held.push_back(delivered.Held(game));
        record.takesPart.push_back(delivered.Acts(game));
    }
    for (RunObserver* observer : observers_) observer->OnKickoff(match_, record);
    return record;
}

ShotRecord Scenario::PlayAimedShot(const KickoffRecord& kickoff, int number, Aim aim, int end) {
    shot_ = number;
    planner_.BeginShot(kickoff.number, number);
    const ShotRecord record =
        Shoot(kickoff, number, planner_.Aimed(aim, end, match_.delivered().Held(0), options_.backWall));
    shot_ = 0;
    return record;
}

void Scenario::FinishKickoff(KickoffRecord& record) {
    record.relay = Difference(match_.network().counters(), relayAtKickoff_);
    EndKickoff(record);
}

void Scenario::PlayKickoff(int number) {
    if (options_.faults.Any() && number == options_.faultsUntil + 1) match_.StopFaults();
    const long long ticksToNextKickoff =
        options_.kickoffInterval > 0.0
            ? std::max(1LL, static_cast<long long>(std::llround(options_.kickoffInterval / host::kTickSeconds)))
            : -1;
    KickoffRecord record = StartKickoff(number, ticksToNextKickoff);

    for (int shot = 1; shot <= options_.shotsPerKickoff && !Stopping() && kickoffTicksLeft_ != 0; ++shot)
        if (PlayShot(record, shot)) break;
    shot_ = 0;
    // In a fixed rhythm the next countdown waits for its time, delivered or not.
    while (kickoffTicksLeft_ > 0 && Tick()) {
    }
    if (Stopping()) return;
    FinishKickoff(record);
}

void Scenario::EndKickoff(KickoffRecord& record) {
    DeliveredGoals& delivered = match_.delivered();
    record.held.clear();
    record.takesPart.clear();
    for (int game = 0; game < match_.GameCount(); ++game) {
        record.held.push_back(delivered.Held(game));
        record.takesPart.push_back(delivered.Acts(game));
    }
    record.gamesDisagreeing = delivered.GamesDisagreeing();
    const DeliveredGoals::StaleCount stale = delivered.TakeStale();
    record.gamesWithStale = stale.games;
    record.staleMessages = stale.messages;

    record.sighted = options_.renderGoals && OutlinesReadable(options_.backWall);
    if (record.sighted) {
        for (int game = 0; game < match_.GameCount(); ++game)
            record.games.push_back(SightGoals(match_.game(game), options_.backWall));
    }

    ++totals_.kickoffs;
    if (!record.agree()) ++totals_.kickoffsInDisagreement;
    totals_.disagreements += record.gamesDisagreeing;
    totals_.staleOverwrites += record.staleMessages;
    if (record.staleMessages > 0) ++totals_.kickoffsWithStale;
    if (totals_.faultsUntil >= 0 && totals_.kickoffsToConverge < 0 && record.number > totals_.faultsUntil &&
        record.agree())
        totals_.kickoffsToConverge = record.number - totals_.faultsUntil;
    for (RunObserver* observer : observers_) observer->OnKickoffEnd(match_, record);
    if (record.sighted) CheckOutlines(record);
}

// What a game draws must be what its delivered messages say, where it takes part at all.
void Scenario::CheckOutlines(const KickoffRecord& record) {
    for (int game = 0; game < match_.GameCount(); ++game) {
        const size_t index = static_cast<size_t>(game);
        const std::string name = "game " + std::to_string(game + 1);
        for (int end : {-1, 1}) {
            const SightedGoal& drawn =
                end > 0 ? record.games[index].positiveY : record.games[index].negativeY;
            const HeldEnd& held = record.held[index].AtEnd(end);
            const bool shown = record.takesPart[index] && held.on;
            std::string wrong;
            if (drawn.drawn && !shown)
                wrong = "draws the " + GoalName(end) + " at " + SpotText(drawn.x, drawn.z) + " but " +
                        (record.takesPart[index] ? "its delivered messages switch it off"
                                                 : "its plugin takes no part in this match");
            else if (!drawn.drawn && shown)
                wrong = "draws no " + GoalName(end) + " but its delivered messages place it at " +
                        SpotText(held.x, held.z);
            else if (shown && (drawn.x != held.x || drawn.z != held.z))
                wrong = "draws the " + GoalName(end) + " at " + SpotText(drawn.x, drawn.z) +
                        " but its delivered messages place it at " + SpotText(held.x, held.z);
            if (!wrong.empty()) Report({record.number, 0, name + " " + wrong, Violation::Kind::Outline});
        }
    }
}

bool Scenario::PlayShot(const KickoffRecord& kickoff, int number) {
    shot_ = number;
    planner_.BeginShot(kickoff.number, number);
    const ShotRecord record =
        Shoot(kickoff, number, planner_.Next(match_.delivered().Held(0), options_.backWall));
    return record.outcome == Outcome::RelocatedGoal || record.outcome == Outcome::GoalMouthGoal;
}

ShotRecord Scenario::Shoot(const KickoffRecord& kickoff, int number, const Shot& shot) {
    const HeldGoals& hostGoals = match_.delivered().Held(0);
    ShotRecord record;
    record.kickoff = kickoff.number;
    record.number = number;
    record.shot = shot;
    record.endSwitchedOn = hostGoals.AtEnd(record.shot.end).on;
    ++totals_.shots;
    for (RunObserver* observer : observers_) observer->OnShot(match_, kickoff, record);

    record.outcome = Watch(record.shot, record);
    ++totals_.outcomes[static_cast<int>(record.outcome)];
    for (RunObserver* observer : observers_) observer->OnOutcome(match_, kickoff, record);
    return record;
}

Outcome Scenario::Watch(const Shot& shot, ShotRecord& record) {
    host::World& world = match_.authority();
    const size_t goalsBefore = world.Goals().size();
    world.PlaceBall(shot.start);
    world.SetBallVelocity(shot.velocity);
    world.ClearEvents();

    const int ticks = static_cast<int>(kShotTimeoutSeconds / host::kTickSeconds);
    for (int tick = 0; tick < ticks && Tick(); ++tick) {
        record.time = match_.game(0).scheduler().Now();
        if (world.Goals().size() > goalsBefore) {
            const host::GoalRecord& scored = world.Goals()[goalsBefore];
            record.ball = scored.ballLocation;
            record.goalIndex = scored.goalIndex;
            return scored.cause == host::GoalCause::HitGoalEvent ? Outcome::RelocatedGoal
                                                                : Outcome::GoalMouthGoal;
        }
        for (const host::WorldEvent& event : world.Events()) {
            if (event.kind == host::WorldEventKind::VelocitySet) {
                record.ball = event.location;
                return Outcome::SentBack;
            }
            if (event.kind == host::WorldEventKind::BackWallBounce) {
                record.ball = event.location;
                return Outcome::WallBounce;
            }
        }
        world.ClearEvents();
    }
    record.ball = world.BallLocation();
    if (Stopping()) return Outcome::Stopped;
    if (kickoffTicksLeft_ == 0) return Outcome::CutShort;
    return Outcome::None;
}

void Scenario::Report(Violation violation) {
    ++totals_.violations;
    if (violation.kind == Violation::Kind::Outline) ++totals_.outlineMismatches;
    for (RunObserver* observer : observers_) observer->OnViolation(violation);
}

}  // namespace sim
