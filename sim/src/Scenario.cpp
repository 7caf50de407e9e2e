/*
 * Plays kickoffs and shots on a simulated match and tells a list of observers what happened. Run
 * drives a fixed number of kickoffs by itself, while PlayStep, PlayOn and CloseSession let a
 * caller drive a session; both use the same steps to start a kickoff, take a shot and finish. Play
 * advances through Tick, which looks for a stop, lets the ball rule's judge compare before and
 * after, and raises what the message listeners had to keep back. kickoff_ and shot_ hold the
 * current place and label the violations found there.
 */
#include "Scenario.h"

#include <chrono>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <exception>
#include <utility>

#include "GoalProbes.h"
#include "OutlineCheck.h"
#include "host/world/Arena.h"

namespace sim {

namespace {

// Simulated time, which Watch turns into a number of ticks; how fast the run goes on the wall
// clock does not matter.
constexpr double kShotTimeoutSeconds = 4.0;
// The first shot of a kickoff is taken this many ticks after its countdown begins: a relay without
// faults has delivered by then.
constexpr int kCountdownTicks = 2;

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
        case Outcome::FreeBallGoal: return "scored by the free ball after its shot";
    }
    // Reached only by a value without a case above. There is no default, so a compiler that checks
    // switches can point out a missing enumerator.
    return "?";
}

// The event log writes these as values and as the summary's keys, so changing one changes the
// format that outside tools read.
const char* OutcomeKey(Outcome outcome) {
    switch (outcome) {
        case Outcome::RelocatedGoal: return "relocated_goal";
        case Outcome::GoalMouthGoal: return "goal_mouth_goal";
        case Outcome::SentBack: return "sent_back";
        case Outcome::WallBounce: return "wall_bounce";
        case Outcome::None: return "none";
        case Outcome::CutShort: return "cut_short";
        case Outcome::Stopped: return "stopped";
        case Outcome::FreeBallGoal: return "free_ball_goal";
    }
    return "?";
}

namespace {

struct PlayName {
    Play play;
    const char* key;
};
// One table serves both directions, so a key that is written can be read back. A play without a
// row here gets "?" from PlayKey and cannot be found by PlayFromKey.
constexpr PlayName kPlayNames[] = {{Play::Kickoff, "kickoff"},
                                   {Play::ShootWall, "shot_wall"},
                                   {Play::ShootGoalMouth, "shot_goal_mouth"},
                                   {Play::ShootRelocatedGoal, "shot_relocated_goal"},
                                   {Play::ShootEdge, "shot_edge"}};

}  // namespace

const char* PlayKey(Play play) {
    for (const PlayName& name : kPlayNames)
        if (name.play == play) return name.key;
    return "?";
}

// The match is exact, case included; an unknown key gives an empty result and leaves the decision
// to the caller.
std::optional<Play> PlayFromKey(const std::string& key) {
    for (const PlayName& name : kPlayNames)
        if (key == name.key) return name.play;
    return std::nullopt;
}

const char* WhenKey(SessionStep::When when) {
    switch (when) {
        case SessionStep::When::DuringTick: return "during_tick";
        case SessionStep::When::BetweenTicks: return "between_ticks";
        case SessionStep::When::Queued: return "queued";
    }
    return "?";
}

// Compares with what WhenKey returns instead of repeating the strings. A new enumerator must join
// this list too, or its key will not be read back.
std::optional<SessionStep::When> WhenFromKey(const std::string& key) {
    for (const SessionStep::When when :
         {SessionStep::When::DuringTick, SessionStep::When::BetweenTicks, SessionStep::When::Queued})
        if (key == WhenKey(when)) return when;
    return std::nullopt;
}

Scenario::Scenario(const SimOptions& options, SimulatedMatch& match)
    : options_(options), match_(match), planner_(options.seed) {
    // The tally comes first in the list, so it has counted an event before observers added later
    // hear of it.
    observers_.push_back(&tally_);
    if (options.forgeSenders) forgery_ = std::make_unique<SenderForgery>(match);
    // Runs inside the relay plugin's hook: nothing may escape into the plugin boundary, which would
    // swallow it along with the tick's other deliveries. Kept and raised after the tick.
    match_.delivered().SetMessageListener([this](const DeliveredMessage& message) {
        try {
            for (RunObserver* observer : observers_) observer->OnMessage(message);
        } catch (...) {
            // Only the first failure is kept until Tick raises it. The observers after the one
            // that threw do not get this message.
            if (!observerFailure_) observerFailure_ = std::current_exception();
        }
    });
    match_.network().SetSendListener(
        [this](const std::string& envelope, int senderPlayerId) { OnSent(envelope, senderPlayerId); });
}

// Both listeners hold this, so leaving them set would have the match call into a destroyed object.
Scenario::~Scenario() {
    match_.network().SetSendListener(nullptr);
    match_.delivered().SetMessageListener(nullptr);
}

// Runs inside the sending plugin's call: what is wrong is kept and reported once the call is over.
void Scenario::OnSent(const std::string& envelope, int senderPlayerId) {
    // Player N sits at game N: player 1 is the match host's.
    if (senderPlayerId == 1) {
        const SentMessage sent{kickoff_, match_.authority().StepCount(), 0, envelope};
        try {
            for (RunObserver* observer : observers_) observer->OnSent(sent);
        } catch (...) {
            if (!observerFailure_) observerFailure_ = std::current_exception();
        }
    }
    // Sends without this content are of no interest to the spot check, though the observers above
    // have already had those of player 1.
    const std::optional<std::string> content = FlitpostContent(envelope);
    if (!content) return;
    // The kickoff and shot are stored now, so the violation keeps the place where the message was
    // sent even though it is reported later.
    if (auto wrong = spots_.OnSent(*content, senderPlayerId - 1)) held_.push_back({kickoff_, shot_, *wrong});
}

void Scenario::ReportHeld() {
    std::vector<Violation> found;
    // The list is emptied before any observer runs, so an entry added meanwhile waits for the next
    // call instead of disturbing this loop.
    found.swap(held_);
    for (Violation& violation : found) Report(std::move(violation));
}

// Gives at most one violation per game: with three wrong probes it quotes the first and adds "and
// at 2 more of its probes".
void Scenario::ProbeGames(int kickoff) {
    const DeliveredGoals& delivered = match_.delivered();
    for (int game = 0; game < match_.GameCount(); ++game) {
        const ProbeResult result = ProbeGoals(match_.game(game), delivered.Held(game), delivered.Acts(game));
        totals_.probes += result.probes;
        if (result.wrong.empty()) continue;
        std::string what = "game " + std::to_string(game + 1) + ": " + result.wrong.front();
        if (result.wrong.size() > 1)
            what += " (and at " + std::to_string(result.wrong.size() - 1) + " more of its probes)";
        Report({kickoff, 0, what});
    }
}

// Once a stop is seen it stays: the flag is set and the callbacks are not asked again. A callback
// that was not set is skipped.
bool Scenario::Stopping() {
    if (!totals_.interrupted && ((stopRequested_ && stopRequested_()) || (alsoStop_ && alsoStop_())))
        totals_.interrupted = true;
    return totals_.interrupted;
}

// Returns false without advancing when the run is stopping or the kickoff's time is used up, so
// callers can loop on it. kickoffTicksLeft_ is the ticks until the next countdown, 0 when that is
// due and -1 when there is no fixed interval.
bool Scenario::Tick() {
    if (Stopping() || kickoffTicksLeft_ == 0) return false;
    host::World& world = match_.authority();
    // Also the index of the first goal scored in this tick, if the list grows.
    const size_t goalsBefore = world.Goals().size();
    judge_.BeforeTick(world);
    match_.Tick();
    // The sending plugins' calls are over by now, so what OnSent held back can be reported.
    ReportHeld();
    // The exchange clears the stored failure before throwing, so it is not raised a second time by
    // a later tick.
    if (observerFailure_) std::rethrow_exception(std::exchange(observerFailure_, nullptr));
    // Counts down only from a positive value, which leaves -1 meaning no limit.
    if (kickoffTicksLeft_ > 0) --kickoffTicksLeft_;
    if (auto wrong = judge_.AfterTick(world, match_.delivered().Held(0), HostBackWall()))
        Report({kickoff_, shot_, *wrong});
    // While a shot is watched, Watch records the goal itself. Otherwise the goal came from a ball
    // still rolling after its outcome was settled, or before any shot.
    if (!watching_ && world.Goals().size() > goalsBefore) RecordFreeBallGoal(world.Goals()[goalsBefore]);
    return true;
}

// Looked up at every use: its owner may take a variable away, and the registry's lookup is a map's.
int Scenario::HostBackWall() {
    const host::CVar* back = match_.game(0).cvars().Find("flit_post_back");
    // Without the variable, the value the run was started with stands in.
    return back != nullptr ? back->intValue() : options_.backWall;
}

// True before the first kickoff, when the fixed interval has run out, or when the world itself
// waits for a kickoff, as opposed to a ball still in play.
bool Scenario::KickoffNeeded() const {
    return !kickedOff_ || kickoffTicksLeft_ == 0 || match_.authority().AwaitingKickoff();
}

void Scenario::RecordFreeBallGoal(const host::GoalRecord& scored) {
    // Starts from the kickoff's last shot, so its number and aim carry over; before the first shot
    // the number stays 0. Observers may thus get a second outcome for one shot, with no OnShot
    // before it.
    ShotRecord record = lastShot_.value_or(ShotRecord{});
    record.kickoff = kickoff_;
    record.outcome = Outcome::FreeBallGoal;
    record.ball = scored.ballLocation;
    record.goalIndex = scored.goalIndex;
    record.throughRelocatedGoal = scored.cause == host::GoalCause::HitGoalEvent;
    record.time = match_.game(0).scheduler().Now();
    for (RunObserver* observer : observers_) observer->OnOutcome(match_, current_, record);
}

Totals Scenario::Run() {
    Begin();
    for (int number = 1; number <= options_.kickoffs && !Stopping(); ++number) PlayKickoff(number);
    return Finish();
}

// Takes the clock and the relay's counters as a baseline, which Finish subtracts so that only this
// run's share is reported.
void Scenario::Begin() {
    began_ = std::chrono::steady_clock::now();
    simulatedBefore_ = match_.game(0).scheduler().Now();
    relayBefore_ = match_.network().counters();
    // Set only when faults are in use and end before the run does: of 8 kickoffs, a limit of 5 is
    // kept, while a limit of 8 gives -1.
    totals_.faultsUntil = AnyRelayFaults(options_.faults) && options_.faultsUntil >= 0 &&
                                  options_.faultsUntil < options_.kickoffs
                              ? options_.faultsUntil
                              : -1;
    // Starts at 1 because game 0 is the match host's, not a client.
    for (int game = 1; game < match_.GameCount(); ++game)
        if (!match_.delivered().Acts(game)) ++totals_.clientsTakingNoPart;
    for (RunObserver* observer : observers_) observer->OnStart(match_);
}

// Runs after a stop as well, so observers still get their totals.
Totals Scenario::Finish() {
    ReportHeld();
    // May play further ticks, so it must come before the judge's count, the counters and the clock
    // are read.
    CheckRelaySearches();
    totals_.ruleActions = judge_.RuleActions();
    totals_.spotsChecked = spots_.Spots();
    totals_.spotUniformity = spots_.Uniformity();
    // The result is optional, so its presence is tested before it is judged.
    if (totals_.spotUniformity && !totals_.spotUniformity->held()) {
        char what[200];
        std::snprintf(what, sizeof what,
                      "the match host's %d goal spots are not uniform: chi-square tail X %.2g, Z %.2g, "
                      "below %.0e",
                      totals_.spotUniformity->spots, totals_.spotUniformity->pX, totals_.spotUniformity->pZ,
                      kUniformitySignificance);
        Report({kickoff_, 0, what});
    }
    totals_.relay = Difference(match_.network().counters(), relayBefore_);
    totals_.simulatedSeconds = match_.game(0).scheduler().Now() - simulatedBefore_;
    totals_.wallSeconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - began_).count();
    for (RunObserver* observer : observers_) observer->OnFinish(match_, totals_);
    return totals_;
}

// A positive interval is rounded to ticks and kept at 1 or more, because 0 would mean that the
// next kickoff is already due; any other interval gives -1, no limit.
KickoffRecord Scenario::StartKickoff(int number) {
    // With a limit of 5, the faults stop just before kickoff 6. A limit of -1 would need kickoff
    // 0, which does not occur as kickoffs count from 1.
    if (AnyRelayFaults(options_.faults) && number == options_.faultsUntil + 1) match_.StopFaults();
    kickoff_ = number;
    shot_ = 0;
    kickedOff_ = true;
    // Otherwise a goal before this kickoff's first shot would be credited to the previous
    // kickoff's last one.
    lastShot_.reset();
    // A fixed rhythm: the next countdown comes at its time, delivered or not.
    kickoffTicksLeft_ =
        options_.kickoffInterval > 0.0
            ? std::max(1LL, static_cast<long long>(std::llround(options_.kickoffInterval / host::kTickSeconds)))
            : -1;
    KickoffRecord record;
    record.number = number;
    record.time = match_.game(0).scheduler().Now();
    record.faultsOn = options_.FaultsOnAt(number);
    // Read before the kickoff, so that the messages it sends fall within this kickoff's
    // difference.
    relayAtKickoff_ = match_.network().counters();
    DeliveredGoals& delivered = match_.delivered();
    delivered.BeginKickoff(number, relayAtKickoff_.sent);
    match_.Kickoff();
    ReportHeld();
    for (int tick = 0; tick < kCountdownTicks && Tick(); ++tick) {
    }
    // Forgeries first: an applied one then shows in the probes too, outlines drawn or not.
    if (forgery_) ForgeSenders();
    if (!Stopping()) ProbeGames(number);
    for (int game = 0; game < match_.GameCount(); ++game) {
        record.held.push_back(delivered.Held(game));
        record.takesPart.push_back(delivered.Acts(game));
    }
    // A copy for RecordFreeBallGoal, which runs inside Tick and has no access to the caller's
    // record.
    current_ = record;
    for (RunObserver* observer : observers_) observer->OnKickoff(match_, record);
    return record;
}

ShotRecord Scenario::PlayAimedShot(const KickoffRecord& kickoff, int number, Aim aim, int end) {
    shot_ = number;
    // Sets the planner's random stream from the shot's place, so it must come before the shot is
    // drawn.
    planner_.BeginShot(kickoff.number, number);
    const ShotRecord record =
        Shoot(kickoff, number, planner_.Aimed(aim, end, match_.delivered().Held(0), HostBackWall()));
    // Back to 0, so that a violation found between shots is not pinned on this one.
    shot_ = 0;
    return record;
}

ShotRecord Scenario::PlayEdgeShot(const KickoffRecord& kickoff, int number, int end) {
    static constexpr Aim kEdgeAims[] = {Aim::EdgeOn, Aim::EdgeOutside, Aim::EdgeInside};
    // Successive calls go on edge, outside, inside and then start over. The counter is not reset
    // at a kickoff, so the round carries on across kickoffs.
    return PlayAimedShot(kickoff, number, kEdgeAims[edgeShots_++ % 3], end);
}

// The relay's share is taken here, before the next StartKickoff replaces the baseline.
void Scenario::FinishKickoff(KickoffRecord& record) {
    record.relay = Difference(match_.network().counters(), relayAtKickoff_);
    EndKickoff(record);
}

void Scenario::PlayKickoff(int number) {
    KickoffRecord record = StartKickoff(number);

    for (int shot = 1; shot <= options_.shotsPerKickoff && !Stopping() && kickoffTicksLeft_ != 0; ++shot)
        if (PlayShot(record, shot)) break;
    shot_ = 0;
    // With a fixed interval the rest of the time is played out; without one the value is -1 and
    // the loop does not run.
    while (kickoffTicksLeft_ > 0 && Tick()) {
    }
    // A kickoff cut off by a stop is not finished, so observers get no OnKickoffEnd for it.
    if (Stopping()) return;
    FinishKickoff(record);
}

void Scenario::EndKickoff(KickoffRecord& record) {
    DeliveredGoals& delivered = match_.delivered();
    // Filled at the start of the kickoff and read afresh here, since later deliveries and changed
    // settings may have altered them.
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

    // Each game's outlines are read as its own console has them now: a player may have switched
    // them on or off on the settings page since the start.
    record.games.clear();
    for (int game = 0; game < match_.GameCount(); ++game) record.games.push_back(SightDrawnGoals(match_.game(game)));
    record.sighted = std::any_of(record.games.begin(), record.games.end(),
                                 [](const std::optional<SightedGoals>& goals) { return goals.has_value(); });
    // The list has either one entry per game, some possibly empty, or none at all when no game
    // draws its goals.
    if (!record.sighted) record.games.clear();

    for (RunObserver* observer : observers_) observer->OnKickoffEnd(match_, record);
    // Comes after OnKickoffEnd, so outline violations reach observers once they have seen the
    // finished record.
    CheckOutlines(record);
}

// What a game draws must be, line by line, what its delivered messages and its own settings say.
void Scenario::CheckOutlines(const KickoffRecord& record) {
    for (int game = 0; game < match_.GameCount(); ++game) {
        const size_t index = static_cast<size_t>(game);
        for (const std::string& wrong : CheckGameOutlines(match_.game(game), "game " + std::to_string(game + 1),
                                                          record.held[index], record.takesPart[index]))
            Report({record.number, 0, wrong, Violation::Kind::Outline});
    }
}

// Forged just before the kickoff's shots, so that the ball rule judges the match host's goals
// with the forgeries delivered; every game's outlines are read as soon as they arrive.
void Scenario::ForgeSenders() {
    totals_.forgedMessages += forgery_->Forge();
    // This tick lets the forgeries arrive before they are probed; if it cannot be played, there is
    // nothing to judge.
    if (!Tick()) return;
    for (std::string& problem : forgery_->Probe())
        Report({kickoff_, 0, std::move(problem), Violation::Kind::ForgedSender});
}

// The search ends at most 38 s after the plugin loaded: the run plays on until it must be over in
// every game, so that a search that never gives up is seen.
void Scenario::CheckRelaySearches() {
    // Lifts the kickoff's time limit. A leftover 0 would make Tick refuse at once and the searches
    // would be judged too early.
    kickoffTicksLeft_ = -1;
    auto over = [this] {
        for (int game = 0; game < match_.GameCount(); ++game)
            if (!RelaySearchOver(match_.relaySearch(game), match_.game(game).scheduler().Now())) return false;
        return true;
    };
    while (!over() && Tick()) {
    }
    // After a stop the searches may not have had their full time, so they are not judged.
    if (Stopping()) return;
    for (int game = 0; game < match_.GameCount(); ++game)
        for (const std::string& problem : JudgeRelaySearch(match_.relaySearch(game)))
            Report({kickoff_, 0, "game " + std::to_string(game + 1) + ": " + problem, Violation::Kind::RelaySearch});
}

// Returns true when the shot scored, which tells PlayKickoff to take no more. A ball sent back or
// bounced lets the next shot follow.
bool Scenario::PlayShot(const KickoffRecord& kickoff, int number) {
    shot_ = number;
    planner_.BeginShot(kickoff.number, number);
    const ShotRecord record =
        Shoot(kickoff, number, planner_.Next(match_.delivered().Held(0), HostBackWall()));
    return record.outcome == Outcome::RelocatedGoal || record.outcome == Outcome::GoalMouthGoal;
}

ShotRecord Scenario::Shoot(const KickoffRecord& kickoff, int number, const Shot& shot) {
    const HeldGoals& hostGoals = match_.delivered().Held(0);
    ShotRecord record;
    record.kickoff = kickoff.number;
    record.number = number;
    record.shot = shot;
    // Read before the ball moves, so it describes the end as it was when the shot was taken.
    record.endSwitchedOn = hostGoals.AtEnd(record.shot.end).on;
    for (RunObserver* observer : observers_) observer->OnShot(match_, kickoff, record);

    // Tells Tick to leave goals to Watch, so that one goal is not reported twice.
    watching_ = true;
    record.outcome = Watch(record.shot, record);
    watching_ = false;
    lastShot_ = record;
    for (RunObserver* observer : observers_) observer->OnOutcome(match_, kickoff, record);
    return record;
}

Outcome Scenario::Watch(const Shot& shot, ShotRecord& record) {
    host::World& world = match_.authority();
    const size_t goalsBefore = world.Goals().size();
    world.PlaceBall(shot.start);
    world.SetBallVelocity(shot.velocity);
    // Cleared after the ball is placed and set moving, so that nothing logged until then is taken
    // for the shot's outcome.
    world.ClearEvents();

    const int ticks = static_cast<int>(kShotTimeoutSeconds / host::kTickSeconds);
    for (int tick = 0; tick < ticks && Tick(); ++tick) {
        record.time = match_.game(0).scheduler().Now();
        // Goals are looked at before events, so a tick that has both a goal and a bounce counts as
        // a goal.
        if (world.Goals().size() > goalsBefore) {
            const host::GoalRecord& scored = world.Goals()[goalsBefore];
            record.ball = scored.ballLocation;
            record.goalIndex = scored.goalIndex;
            record.throughRelocatedGoal = scored.cause == host::GoalCause::HitGoalEvent;
            return record.throughRelocatedGoal ? Outcome::RelocatedGoal : Outcome::GoalMouthGoal;
        }
        // The first event of either kind decides, in the order the world lists them.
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
        // Each tick starts with an empty list, so the loop above sees only that tick's events.
        world.ClearEvents();
    }
    record.ball = world.BallLocation();
    // The loop also ends when Tick refuses, so the reason is sorted out here: a stop first, then
    // the interval running out, and only then a shot that used its whole time.
    if (Stopping()) return Outcome::Stopped;
    if (kickoffTicksLeft_ == 0) return Outcome::CutShort;
    return Outcome::None;
}

void Scenario::PlayStep(Play play, int end) {
    SessionStep step;
    step.kind = SessionStep::Kind::Play;
    // The step is stamped and announced before anything is played, so it carries the tick at which
    // it was asked for.
    step.tick = match_.authority().StepCount();
    step.play = play;
    // Reduced to 1 or -1; an end of 0 counts as the negative one.
    step.end = end > 0 ? 1 : -1;
    for (RunObserver* observer : observers_) observer->OnSessionStep(step);
    // A shot asked for when no ball is in play brings its own kickoff first: a wall shot as the
    // first step starts kickoff 1 and is then its shot 1.
    if (play == Play::Kickoff || KickoffNeeded()) {
        NextSessionKickoff();
        if (play == Play::Kickoff || Stopping()) return;
    }
    switch (play) {
        case Play::ShootWall: PlayAimedShot(*sessionKickoff_, ++sessionShots_, Aim::Wall, step.end); break;
        case Play::ShootGoalMouth: PlayAimedShot(*sessionKickoff_, ++sessionShots_, Aim::GoalMouth, step.end); break;
        case Play::ShootRelocatedGoal:
            PlayAimedShot(*sessionKickoff_, ++sessionShots_, Aim::RelocatedGoal, step.end);
            break;
        case Play::ShootEdge: PlayEdgeShot(*sessionKickoff_, ++sessionShots_, step.end); break;
        case Play::Kickoff: break;
    }
}

// Moves a session on by one tick, or starts the next kickoff when it is due.
void Scenario::PlayOn() {
    if (sessionKickoff_ && KickoffDue()) NextSessionKickoff();
    else Tick();
}

void Scenario::NextSessionKickoff() {
    // The open kickoff is closed first, since StartKickoff overwrites the baseline and the current
    // place it relies on.
    if (sessionKickoff_) FinishKickoff(*sessionKickoff_);
    if (Stopping()) return;
    sessionKickoff_ = StartKickoff(++sessionKickoffs_);
    // Callers increment before use, so the kickoff's first shot is number 1.
    sessionShots_ = 0;
}

// Only announces the change to the observers, stamped with the current tick; it does not set the
// variable.
void Scenario::SettingChanged(int game, const std::string& variable, const std::string& value,
                              SessionStep::When when) {
    SessionStep step;
    step.kind = SessionStep::Kind::Setting;
    step.tick = match_.authority().StepCount();
    step.game = game;
    step.variable = variable;
    step.value = value;
    step.when = when;
    for (RunObserver* observer : observers_) observer->OnSessionStep(step);
}

// Announces the close before finishing the open kickoff, so the finish comes after it for
// observers. A stopped session gets neither.
void Scenario::CloseSession() {
    if (Stopping()) return;
    SessionStep step;
    step.kind = SessionStep::Kind::Closed;
    step.tick = match_.authority().StepCount();
    for (RunObserver* observer : observers_) observer->OnSessionStep(step);
    if (sessionKickoff_) FinishKickoff(*sessionKickoff_);
    sessionKickoff_.reset();
}

// The tally is one of the observers, so reporting a violation here is also what gets it counted.
void Scenario::Report(Violation violation) {
    for (RunObserver* observer : observers_) observer->OnViolation(violation);
}

}  // namespace sim
