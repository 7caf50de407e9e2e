/*
 * Plays a run against a simulated match, either a plan of kickoffs and shots or the recorded steps
 * of a window session, and returns its totals. Run picks between the two; both open with Begin,
 * start kickoffs through StartKickoff, play shots through Shoot and Watch, and close with Finish.
 * The match advances here only through MatchRunner::Tick, which puts the checks around it, turns
 * their findings into violations and raises failures kept by the message listeners. Checks judge
 * and observers record, the tally being the first observer. The kickoff and shot numbers and the
 * kickoff's remaining ticks are shared by these methods, so the order in which they change
 * matters.
 */
#include "run/MatchRunner.h"

#include "run/DrawnChanges.h"
#include "run/DrawnViews.h"
#include "run/RunChecks.h"

#include <chrono>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <exception>
#include <memory>
#include <optional>
#include <utility>

#include "host/CVarRegistry.h"
#include "host/PluginLoader.h"
#include "host/settings/SettingsWindow.h"
#include "host/world/Arena.h"
#include "match/PageColourPick.h"
#include "model/Ends.h"

namespace sim {

namespace {

// The longest a shot is watched. Watch turns it into a whole number of ticks, dropping any
// fraction, and gives the shot no outcome if nothing has decided it by then.
constexpr double kShotTimeoutSeconds = 4.0;
// The first shot of a kickoff is taken this many ticks after its countdown begins: a relay without
// faults has delivered by then.
constexpr int kCountdownTicks = 2;

}  // namespace

// The match is held by reference and must outlive the runner, whose destructor still calls it. The
// tally joins the observers before any caller can add one, so it hears each event first.
MatchRunner::MatchRunner(const SimOptions& options, SimulatedMatch& match)
    : options_(options), match_(match), planner_(options.seed) {
    observers_.push_back(&tally_);
    if (options.forgeSenders) forgery_ = std::make_unique<SenderForgery>(match);
    if (options.malformedMessages) malformedPeer_ = std::make_unique<MalformedPeer>(match, options);
    const CheckFeeds feeds{forgery_.get(), malformedPeer_.get()};
    // The two feeds are made before this loop because the checks receive plain pointers to them. A
    // row whose feed the options left out is skipped, so its check is not built with a null
    // pointer for the feed it needs.
    for (const RunCheck& row : kRunChecks) {
        if ((row.needs == CheckNeeds::Forgeries && !forgery_) || (row.needs == CheckNeeds::PeerMessages && !malformedPeer_))
            continue;
        // checks_ and needs_ grow together and share an index: StartKickoff reads needs_[i] to
        // decide whether checks_[i] is told of the kickoff. Adding to or reordering one alone
        // would pair a check with another's need.
        checks_.push_back(row.make(feeds));
        needs_.push_back(row.needs);
    }
    // Runs inside the relay plugin's hook: nothing may escape into the plugin boundary, which would
    // swallow it along with the tick's other deliveries. Kept and raised after the tick.
    match_.delivered().SetMessageListener([this](const DeliveredMessage& message) {
        try {
            for (const std::unique_ptr<Check>& check : checks_) check->OnDelivered(message);
            for (RunObserver* observer : observers_) observer->OnMessage(message);
        } catch (...) {
            // The first failure is kept and later ones dropped until Tick has raised it, so what
            // surfaces is the earliest cause rather than something that followed from it.
            if (!observerFailure_) observerFailure_ = std::current_exception();
        }
    });
    match_.network().SetSendListener(
        [this](const std::string& envelope, const std::string& written, int senderPlayerId) {
            OnSent(envelope, written, senderPlayerId);
        });
}

// Both listeners capture this runner, while the match lives on after it. They are taken off here
// so that a later message does not call into a destroyed object.
MatchRunner::~MatchRunner() {
    match_.network().SetSendListener(nullptr);
    match_.delivered().SetMessageListener(nullptr);
}

// Called for each message the network reports as sent. The checks hear of every game's, with the
// player number turned into a game index (player 3 is game 2), while the observers hear only of
// the match host's. A failure is kept as in the delivery listener, for the next tick to raise.
void MatchRunner::OnSent(const std::string& envelope, const std::string& written, int senderPlayerId) {
    // Player N sits at game N: player 1 is the match host's.
    try {
        if (senderPlayerId == 1) {
            const SentMessage sent{kickoff_, match_.authority().StepCount(), 0, envelope};
            for (RunObserver* observer : observers_) observer->OnSent(sent);
        }
        for (const std::unique_ptr<Check>& check : checks_) {
            check->OnMessageSent(envelope, senderPlayerId - 1);
            check->OnMessageWritten(written, senderPlayerId - 1);
        }
    } catch (...) {
        if (!observerFailure_) observerFailure_ = std::current_exception();
    }
}

// Findings are stamped with the kickoff and shot numbers held now, not those held when the check
// made them. It therefore has to run before either number moves on, or a finding would be filed
// under the wrong shot. One that is not about a shot gets shot 0.
void MatchRunner::ReportFindings() {
    for (const std::unique_ptr<Check>& check : checks_)
        for (Check::Finding& finding : check->TakeFindings())
            Report({kickoff_, finding.aboutShot ? shot_ : 0, std::move(finding.what), finding.kind,
                    std::move(finding.probes), std::move(finding.outline)});
}


// Asks the two stop callbacks, either of which may be unset, until one says yes; from then on the
// answer comes from the tally's interrupted flag. A stop therefore cannot be taken back, even if a
// callback later returns false.
bool MatchRunner::Stopping() {
    if (!tally_.totals().interrupted && ((stopRequested_ && stopRequested_()) || (alsoStop_ && alsoStop_())))
        tally_.Interrupted();
    return tally_.totals().interrupted;
}

// Plays one tick, or returns false without playing when the run is stopping or the kickoff's time
// is used up. The remaining ticks read as -1 for no limit, 0 for used up and a positive number for
// ticks still to play. Loops in this code use the result as their condition, so a refused tick
// ends them.
bool MatchRunner::Tick() {
    if (Stopping() || kickoffTicksLeft_ == 0) return false;
    host::World& world = match_.authority();
    const size_t goalsBefore = world.Goals().size();
    for (const std::unique_ptr<Check>& check : checks_) check->BeforeTick(match_);
    match_.Tick();
    // The exchange empties the slot before raising, so the same failure is not raised again by a
    // later tick and a new one can be kept.
    if (observerFailure_) std::rethrow_exception(std::exchange(observerFailure_, nullptr));
    // Counts down only from a positive number: -1 must stay -1, since it means that the kickoff
    // has no time limit.
    if (kickoffTicksLeft_ > 0) --kickoffTicksLeft_;
    for (const std::unique_ptr<Check>& check : checks_) check->AfterTick(match_);
    ReportFindings();
    // A goal during a watched shot is recorded by Watch and Shoot, so this takes only those that
    // come between shots or while the kickoff plays out. The index is the goal count from before
    // the tick, which is the first new record.
    if (!watching_ && world.Goals().size() > goalsBefore) RecordFreeBallGoal(world.Goals()[goalsBefore]);
    return true;
}

int MatchRunner::HostBackWall() { return match_.HostBackWall(); }

// True before the first kickoff, once the current one's interval is used up, or when the world
// itself waits for one after a goal or otherwise. A session's shot step then gets a kickoff first.
bool MatchRunner::KickoffNeeded() const {
    return !kickedOff_ || kickoffTicksLeft_ == 0 || match_.authority().AwaitingKickoff();
}

// Builds on the kickoff's last shot, so the goal keeps that shot's number and aim, and on a blank
// record when none has been played since the kickoff. The outcome, place, cause and time are then
// those of the goal itself.
void MatchRunner::RecordFreeBallGoal(const host::GoalRecord& scored) {
    ShotRecord record = lastShot_.value_or(ShotRecord{});
    record.kickoff = kickoff_;
    record.outcome = Outcome::FreeBallGoal;
    record.ball = scored.ballLocation;
    record.goalIndex = scored.goalIndex;
    record.throughRelocatedGoal = scored.cause == host::GoalCause::HitGoalEvent;
    record.time = match_.game(0).scheduler().Now();
    for (RunObserver* observer : observers_) observer->OnOutcome(match_, current_, record);
}

Totals MatchRunner::Run(const RunPlan& plan) {
    if (plan.windowSession) return PlaySteps(plan.steps);
    Begin();
    // Each kickoff drawn as it is reached: a long run holds one at a time.
    for (PlanKickoffs kickoffs(plan); const PlannedKickoff* kickoff = kickoffs.Next();) {
        if (Stopping()) break;
        PlayKickoff(*kickoff);
    }
    return Finish();
}

// Takes the clocks and relay counters as they stand, because the match may have run before this
// call. Finish subtracts them, so the totals cover this run alone.
void MatchRunner::Begin() {
    began_ = std::chrono::steady_clock::now();
    simulatedBefore_ = match_.game(0).scheduler().Now();
    relayBefore_ = match_.network().counters();
    RunStart start;
    // Gives the last kickoff with faults only when they really end within the run, and -1
    // otherwise. With faults on and 12 kickoffs, a limit of 5 is passed on as 5, while a limit of
    // 12 gives -1 because no kickoff without faults would follow.
    start.faultsUntil = AnyRelayFaults(options_.faults) && options_.faultsUntil >= 0 &&
                                options_.faultsUntil < options_.kickoffs
                            ? options_.faultsUntil
                            : -1;
    for (int game = 1; game < match_.GameCount(); ++game)
        if (!match_.delivered().Acts(game)) ++start.clientsTakingNoPart;
    tally_.Begin(start);
    for (RunObserver* observer : observers_) observer->OnStart(match_);
}

Totals MatchRunner::Finish() {
    ReportFindings();
    // The run plays on while a check still waits for something that must come (a relay search
    // that must be over in every game).
    kickoffTicksLeft_ = -1;
    auto awaited = [this] {
        for (const std::unique_ptr<Check>& check : checks_)
            if (check->AwaitsMoreTicks(match_)) return true;
        return false;
    };
    // The limit was lifted above because a used-up interval, 0, would make Tick refuse to play.
    // With no limit, this loop ends only when no check waits any longer or the run is stopped, so
    // a check that waits must bound its own wait.
    while (awaited() && Tick()) {
    }
    RunEnd end;
    // A stopped run skips the checks' final judgement, which would blame the match for things that
    // had no time to happen. Metrics, relay counts and times are still gathered and the observers
    // are still told of the end.
    if (!Stopping()) {
        for (const std::unique_ptr<Check>& check : checks_) check->OnFinish(match_);
        ReportFindings();
    }
    for (const std::unique_ptr<Check>& check : checks_) {
        for (const Metric& metric : check->Metrics()) end.metrics.push_back(metric);
        if (auto uniformity = check->SpotUniformity()) end.spotUniformity = std::move(uniformity);
    }
    end.forgedMessages = forgedMessages_;
    end.relay = Difference(match_.network().counters(), relayBefore_);
    end.simulatedSeconds = match_.game(0).scheduler().Now() - simulatedBefore_;
    end.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began_).count();
    // The tally takes the end figures before the observers are called, so the totals they receive
    // are complete.
    tally_.End(end);
    for (RunObserver* observer : observers_) observer->OnFinish(match_, tally_.totals());
    return tally_.totals();
}

// Opens a kickoff and returns its record as the games stand before the first shot. The order is
// fixed: counters and checks first, then the countdown, then forged messages, then a peer's
// malformed ones, then the checks' start. An interval is rounded to whole ticks and kept to at
// least 1, because 0 would mean that the kickoff is already over.
KickoffRecord MatchRunner::StartKickoff(int number) {
    // With faultsUntil at 5, kickoffs up to 5 are played with faults and the start of kickoff 6
    // switches them off, before its countdown sends anything.
    if (AnyRelayFaults(options_.faults) && number == options_.faultsUntil + 1) match_.StopFaults();
    kickoff_ = number;
    shot_ = 0;
    kickedOff_ = true;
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
    // Read before the countdown starts, so that what the countdown sends counts towards this
    // kickoff when FinishKickoff takes the difference.
    relayAtKickoff_ = match_.network().counters();
    DeliveredGoals& delivered = match_.delivered();
    delivered.BeginKickoff(number, relayAtKickoff_.sent);
    for (const std::unique_ptr<Check>& check : checks_) check->OnCountdown(match_, number);
    match_.Kickoff();
    ReportFindings();
    for (int tick = 0; tick < kCountdownTicks && Tick(); ++tick) {
    }
    // Forged just before the kickoff's shots, so that the ball rule judges the match host's goals
    // with the forgeries delivered, and the probes see an applied one too, outlines drawn or not.
    bool forgeriesDelivered = false;
    if (forgery_) {
        forgedMessages_ += forgery_->Forge();
        forgeriesDelivered = Tick();
    }
    // A peer's messages in other forms, in a tick of their own: what the games log then is theirs.
    bool peerMessagesDelivered = false;
    // Hand gives the number of messages handed over, and with none no tick is spent. The flag
    // becomes true only if the tick was really played, so a kickoff cut off here does not count as
    // having delivered them.
    if (malformedPeer_ && !Stopping()) peerMessagesDelivered = malformedPeer_->Hand(number) > 0 && Tick();
    if (!Stopping()) {
        // A check that lives on forgeries or peer messages is told of the kickoff only if these
        // were delivered in it. Otherwise it would judge the games on messages that they never
        // received.
        for (size_t i = 0; i < checks_.size(); ++i) {
            const bool fed = needs_[i] == CheckNeeds::Nothing ||
                             (needs_[i] == CheckNeeds::Forgeries && forgeriesDelivered) ||
                             (needs_[i] == CheckNeeds::PeerMessages && peerMessagesDelivered);
            if (fed) checks_[i]->OnKickoffStart(match_, number);
        }
        ReportFindings();
    }
    for (int game = 0; game < match_.GameCount(); ++game) {
        record.held.push_back(delivered.Held(game));
        record.takesPart.push_back(delivered.Acts(game));
    }
    // A copy for RecordFreeBallGoal, which runs from inside Tick and has no kickoff record passed
    // to it.
    current_ = record;
    for (RunObserver* observer : observers_) observer->OnKickoff(match_, record);
    return record;
}

// Plays a session's shot, aimed at the goals the match host holds at this moment. The shot number
// goes back to 0 afterwards, so findings made between shots are not filed under it.
ShotRecord MatchRunner::PlayAimedShot(const KickoffRecord& kickoff, int number, Aim aim, int end) {
    shot_ = number;
    planner_.BeginShot(kickoff.number, number);
    const ShotRecord record =
        Shoot(kickoff, number, planner_.Aimed(aim, end, match_.delivered().Held(0), match_.HostBackWall()));
    shot_ = 0;
    return record;
}

// Takes the three edge aims in turn: counts 0, 1 and 2 give on, outside and inside, and 3 gives on
// again. The count runs on across kickoffs, so sessions with one edge shot a kickoff still go
// through all three.
ShotRecord MatchRunner::PlayEdgeShot(const KickoffRecord& kickoff, int number, int end) {
    static constexpr Aim kEdgeAims[] = {Aim::EdgeOn, Aim::EdgeOutside, Aim::EdgeInside};
    return PlayAimedShot(kickoff, number, kEdgeAims[edgeShots_++ % 3], end);
}

// The relay difference has to be in the record before EndKickoff, which hands the record to the
// observers.
void MatchRunner::FinishKickoff(KickoffRecord& record, int views) {
    record.relay = Difference(match_.network().counters(), relayAtKickoff_);
    EndKickoff(record, views);
}

// Plays a planned kickoff to its end: shots until one scores, the plan runs out or time is up,
// then the rest of a fixed interval. A stopped kickoff returns early and gets no end record, as
// its games were not left time to settle.
void MatchRunner::PlayKickoff(const PlannedKickoff& planned) {
    KickoffRecord record = StartKickoff(planned.number);

    // The change comes once every shot numbered up to its afterShot is over; a change in a game the
    // match does not have (a plan cut to fewer games) is not made.
    const std::optional<DrawnChange>& change = planned.change;
    bool changed = !change || change->game >= match_.GameCount();
    size_t next = 0;
    // With a change after shot 2 and shots 1, 2 and 3, it waits while the next shot is 2 and is
    // made once the next is 3 or none is left. If shot 1 scores, the kickoff ends with the change
    // still waiting, and it is not made.
    auto changeIfDue = [&] {
        if (changed || Stopping() || kickoffTicksLeft_ == 0) return;
        if (next < planned.shots.size() && planned.shots[next].number <= change->afterShot) return;
        ChangeSetting(*change);
        changed = true;
    };
    changeIfDue();
    while (next < planned.shots.size() && !Stopping() && kickoffTicksLeft_ != 0) {
        const bool goal = PlayShot(record, planned.shots[next++]);
        // Comes before the break, so that a change due after the very shot that scored is still
        // made.
        changeIfDue();
        if (goal) break;
    }
    shot_ = 0;
    while (kickoffTicksLeft_ > 0 && Tick()) {
    }
    if (Stopping()) return;
    FinishKickoff(record, planned.views);
}

// Reads what each game holds afresh, replacing the start's values, then draws every game and
// passes the result on. Observers get the record before the checks judge it, so violations found
// here reach them after the kickoff they belong to.
void MatchRunner::EndKickoff(KickoffRecord& record, int viewCount) {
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

    // Each game is seen facing both walls once, as its own console has it now (a player may have
    // switched its outlines on or off on the settings page since the start): the record shows what
    // the outline check judges.
    KickoffEnd seen;
    seen.kickoff = record.number;
    record.games.clear();
    // Drawn once, outside the loop, so that every game is rendered from the same cameras.
    const std::vector<DrawnView> views = DrawViews(options_.seed, record.number, viewCount, delivered.Held(0),
                                                   match_.HostBackWall(), match_.authority().BallLocation());
    for (int game = 0; game < match_.GameCount(); ++game) {
        seen.games.push_back(RenderWalls(match_.game(game)));
        record.games.push_back(SightedInFrames(seen.games.back()));
        seen.views.emplace_back();
        for (const DrawnView& view : views)
            seen.views.back().push_back({ViewKindName(view.kind), RenderFrom(match_.game(game), view.pose, view.canvas)});
    }
    record.sighted = std::any_of(record.games.begin(), record.games.end(),
                                 [](const std::optional<SightedGoals>& goals) { return goals.has_value(); });
    // Keeps the list and the flag in step: when no game gave a sighting, the list is empty instead
    // of holding blank entries.
    if (!record.sighted) record.games.clear();

    for (RunObserver* observer : observers_) observer->OnKickoffEnd(match_, record);
    for (const std::unique_ptr<Check>& check : checks_) check->OnKickoffEnd(match_, seen);
    ReportFindings();
}




// Returns true for a goal of either kind, which ends the kickoff. The shot number is left
// standing, so findings from a setting change right after it carry this shot's number; PlayKickoff
// clears it after the last.
bool MatchRunner::PlayShot(const KickoffRecord& kickoff, const PlannedShot& planned) {
    shot_ = planned.number;
    const ShotRecord record = Shoot(kickoff, planned.number,
                                    planner_.Take(kickoff.number, planned, match_.delivered().Held(0), match_.HostBackWall()));
    return record.outcome == Outcome::RelocatedGoal || record.outcome == Outcome::GoalMouthGoal;
}

ShotRecord MatchRunner::Shoot(const KickoffRecord& kickoff, int number, const Shot& shot) {
    const HeldGoals& hostGoals = match_.delivered().Held(0);
    ShotRecord record;
    record.kickoff = kickoff.number;
    record.number = number;
    record.shot = shot;
    // Read before the ball moves, since a delivery during the flight may change the goals that the
    // host holds.
    record.endSwitchedOn = hostGoals.AtEnd(record.shot.end).on;
    for (RunObserver* observer : observers_) observer->OnShot(match_, kickoff, record);

    watching_ = true;
    record.outcome = Watch(record.shot, record);
    watching_ = false;
    lastShot_ = record;
    for (RunObserver* observer : observers_) observer->OnOutcome(match_, kickoff, record);
    return record;
}

// Plays ticks until something decides the shot. A goal is looked for before the events, so a tick
// with both a goal and a wall bounce counts as a goal; among the events, the first that decides
// wins.
Outcome MatchRunner::Watch(const Shot& shot, ShotRecord& record) {
    host::World& world = match_.authority();
    const size_t goalsBefore = world.Goals().size();
    world.PlaceBall(shot.start);
    world.SetBallVelocity(shot.velocity);
    // Comes after the ball is placed and set moving, so that an event from before the shot, or
    // from setting it up, is not read as its outcome.
    world.ClearEvents();

    const int ticks = static_cast<int>(kShotTimeoutSeconds / host::kTickSeconds);
    for (int tick = 0; tick < ticks && Tick(); ++tick) {
        record.time = match_.game(0).scheduler().Now();
        if (world.Goals().size() > goalsBefore) {
            const host::GoalRecord& scored = world.Goals()[goalsBefore];
            record.ball = scored.ballLocation;
            record.goalIndex = scored.goalIndex;
            record.throughRelocatedGoal = scored.cause == host::GoalCause::HitGoalEvent;
            return record.throughRelocatedGoal ? Outcome::RelocatedGoal : Outcome::GoalMouthGoal;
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
    // Reached when nothing decided the shot. A stop is named first, then a used-up interval, and
    // only a shot that had its full time is left without an outcome.
    if (kickoffTicksLeft_ == 0) return Outcome::CutShort;
    return Outcome::None;
}

// Takes one session step now, stamping it with the present tick so that the record shows when it
// happened rather than when it was planned. A setting is made before observers hear of it; a play
// step is announced before it is played.
void MatchRunner::Take(SessionStep step) {
    if (step.kind == SessionStep::Kind::Closed && Stopping()) return;
    if (step.kind == SessionStep::Kind::Setting && step.game >= match_.GameCount()) return;  // a plan cut to fewer games
    step.tick = match_.authority().StepCount();
    if (step.kind == SessionStep::Kind::Setting) {
        // As a settings page changes it: the setting is made, then seen.
        if (step.when == SessionStep::When::Queued) {
            // A queued setting has already been made by the game's own scheduler, so it is only
            // compared here. A different value means the replay has left its plan, which is
            // reported and not corrected.
            const host::CVar* variable = match_.game(step.game).cvars().Find(step.variable);
            if (variable == nullptr || variable->text() != step.value)
                for (RunObserver* observer : observers_)
                    observer->OnStepOffPlan("found game " + std::to_string(step.game + 1) + "'s " + step.variable +
                                            " holding " +
                                            (variable != nullptr ? variable->text() : std::string("nothing (no such variable)")) +
                                            " after tick " + std::to_string(step.tick) + ", where its step set " + step.value);
        } else if (!SetAsPaged(step)) {
            for (RunObserver* observer : observers_)
                observer->OnStepOffPlan("found game " + std::to_string(step.game + 1) + " without a settings variable " +
                                        step.variable + " to set at tick " + std::to_string(step.tick));
        }
        for (RunObserver* observer : observers_) observer->OnSessionStep(step);
        return;
    }
    for (RunObserver* observer : observers_) observer->OnSessionStep(step);
    if (step.kind == SessionStep::Kind::Closed) {
        if (sessionKickoff_) FinishKickoff(*sessionKickoff_, options_.views);
        sessionKickoff_.reset();
        return;
    }
    const Play play = step.play;
    // A shot step with no kickoff to be shot in starts one and then shoots; a kickoff step ends
    // here. The return on a stop is needed because NextSessionKickoff may then have started
    // nothing to shoot in.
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

bool MatchRunner::SetAsPaged(const SessionStep& setting) {
    host::CVar* variable = match_.game(setting.game).cvars().Find(setting.variable);
    if (variable == nullptr) return false;
    // Seen as a change, so it was one; a change the plugin made itself as it took an earlier one is
    // not made twice (setting a variable calls its listeners whatever it held).
    if (variable->text() != setting.value) variable->SetText(setting.value);
    return true;
}

// Advances a session by one tick or by a whole kickoff start, which plays several. PlaySteps
// therefore reads the step count again on each round.
void MatchRunner::PlayOn() {
    if (sessionKickoff_ && KickoffDue()) NextSessionKickoff();
    else Tick();
}

void MatchRunner::NextSessionKickoff() {
    if (sessionKickoff_) FinishKickoff(*sessionKickoff_, options_.views);
    if (Stopping()) return;
    sessionKickoff_ = StartKickoff(++sessionKickoffs_);
    sessionShots_ = 0;
}

// ---- A window session's plan ---------------------------------------------------------------------

Totals MatchRunner::PlaySteps(const std::vector<SessionStep>& steps) {
    // Points at the caller's list, which must last for the whole call. The guard below clears the
    // pointer and removes the listener however the call ends, including when Tick raises a
    // failure.
    plannedSteps_ = &steps;
    nextPlanned_ = 0;
    ahead_.clear();
    // One kickoff or shot plays many ticks before the loop below gets control back. The listener
    // lets a setting planned inside that stretch be taken at its own tick.
    const int listener = match_.AddTickListener([this] { StepsAfterTick(); });
    struct Unlisten {
        MatchRunner& runner;
        int listener;
        ~Unlisten() {
            runner.match_.RemoveTickListener(listener);
            runner.plannedSteps_ = nullptr;
            runner.ahead_.clear();
        }
    } unlisten{*this, listener};
    Begin();
    while (!Stopping()) {
        const std::uint64_t now = match_.authority().StepCount();
        QueuePlannedForNextTick();
        if (ahead_.empty()) {
            if (nextPlanned_ == steps.size()) break;
            PlayOn();
            continue;
        }
        const PlannedStep& front = ahead_.front();
        const bool betweenTicks = front.step.kind != SessionStep::Kind::Setting ||
                                  front.step.when == SessionStep::When::BetweenTicks;
        if (front.step.tick > now) {
            PlayOn();
            continue;
        }
        // Copied first, as pop_front destroys the entry that front refers to. A step planned for
        // tick 40 and found here at tick 43 counts as late.
        const SessionStep taken = front.step;
        ahead_.pop_front();
        // What took effect in a tick belongs to that tick (StepsAfterTick).
        if (taken.tick < now || !betweenTicks) TakeLate(taken);
        else Take(taken);
        if (taken.kind == SessionStep::Kind::Closed) break;
    }
    return Finish();
}

// Moves steps over in plan order and stops at the first with a later tick, so the plan must be
// sorted by tick. The position only moves forward, so no step is read twice.
void MatchRunner::ReadPlannedUpTo(std::uint64_t tick) {
    for (; nextPlanned_ < plannedSteps_->size() && (*plannedSteps_)[nextPlanned_].tick <= tick; ++nextPlanned_)
        ahead_.push_back({(*plannedSteps_)[nextPlanned_], false});
}

// With 99 ticks played, hands over the queued settings planned for tick 100. It is called both
// from the session loop and after each tick, and the queued mark keeps a setting from being handed
// over twice.
void MatchRunner::QueuePlannedForNextTick() {
    const std::uint64_t next = match_.authority().StepCount() + 1;
    ReadPlannedUpTo(next);
    for (PlannedStep& ahead : ahead_) {
        if (ahead.queued || ahead.step.kind != SessionStep::Kind::Setting ||
            ahead.step.when != SessionStep::When::Queued || ahead.step.tick != next)
            continue;
        ahead.queued = true;
        // The callback gets a copy because it runs later, when the entry in the queue may be gone.
        const SessionStep setting = ahead.step;
        // As the settings page hands it over: the game runs it as its next tick begins.
        match_.game(setting.game).scheduler().AddDeferred(0, [this, setting](GameWrapper*) { SetAsPaged(setting); });
    }
}

// Takes the settings that belong to the tick just played and stops at the first step that must
// come between ticks, leaving that one to PlaySteps. The plan's order is kept, so a queued setting
// behind a shot of the same tick waits for the shot and is then taken late.
void MatchRunner::StepsAfterTick() {
    if (plannedSteps_ == nullptr) return;
    const std::uint64_t now = match_.authority().StepCount();
    ReadPlannedUpTo(now);
    while (!ahead_.empty() && !Stopping()) {
        const PlannedStep& front = ahead_.front();
        if (front.step.kind != SessionStep::Kind::Setting || front.step.when == SessionStep::When::BetweenTicks)
            break;
        if (front.step.tick > now) break;
        const SessionStep taken = front.step;
        ahead_.pop_front();
        if (taken.tick < now) TakeLate(taken);
        else Take(taken);
    }
    QueuePlannedForNextTick();
}

// Reports that the replay missed a step's tick, then takes the step anyway so that the rest of the
// session still has its effect. After a stop it only reports.
void MatchRunner::TakeLate(SessionStep step) {
    std::string line;
    for (RunObserver* observer : observers_) {
        if (line.empty()) {
            line = "passed tick " + std::to_string(step.tick) + " without taking the step planned there: " +
                   StepInWords(step);
        }
        observer->OnStepOffPlan(line);
    }
    if (Stopping()) return;
    // Without this, Take would treat a late queued setting as already made and only compare its
    // value; as a step between ticks, it is set there and then.
    if (step.kind == SessionStep::Kind::Setting) step.when = SessionStep::When::BetweenTicks;
    Take(step);
}

// Set as a player sets it, in the console or with a click on the settings page, between two shots:
// the checks see the game the tick after.
void MatchRunner::ChangeSetting(const DrawnChange& change) {
    // Makes the change in one of four ways, plays a tick and then tells checks and observers. A
    // return before that tick means that nothing was changed, and nobody is told.
    host::Host& game = match_.game(change.game);
    const ChangeKind& kind = change.Kind();
    SettingChange seen;
    seen.game = change.game;
    seen.variable = kind.variable;
    const host::CVar* variable = game.cvars().Find(kind.variable);
    if (kind.value == ChangeValue::Colour && change.pickedOnPage) {
        if (variable == nullptr) return;  // the plugin is not loaded in that game
        // A colour already held is moved, as in the console.
        const std::optional<LinearColor> asked = host::ParseColorText(change.value);
        const LinearColor held = variable->color();
        // Half a unit in each channel counts as the same colour. The replacement is chosen by the
        // held red: 40 gives white and 255 gives black, so it differs from the held colour by at
        // least 127 in red.
        const bool same = asked && std::fabs(asked->R - held.R) < 0.5f && std::fabs(asked->G - held.G) < 0.5f &&
                          std::fabs(asked->B - held.B) < 0.5f && std::fabs(asked->A - held.A) < 0.5f;
        seen.onPage = true;
        seen.pickedHeld = change.pickHeld;
        if (change.pickHeld) seen.value = host::FormatColorText(held);
        else seen.value = !same ? change.value : held.R < 128.0f ? "#FFFFFFFF" : "#000000FF";
        seen.how = "picking " + seen.value + (change.pickHeld ? ", the colour it holds," : "") +
                   " in the settings page's \"" + kColourSwatchLabel + "\" picker";
        // Every write the host sees during the pick, one that leaves the value as it was too.
        host::CVar* counted = game.cvars().Find(kind.variable);
        // An owner number of its own lets DropOwner remove just this listener. It is dropped right
        // after the pick, so writes in the following tick are not counted.
        const std::uint64_t counter = host::PluginLoader::NewOwnerId();
        auto writes = std::make_shared<int>(0);
        counted->AddListener(counter, [writes](std::string, CVarWrapper) { ++*writes; });
        seen.clicked = PickColourOnPage(game, seen.value);
        counted->DropOwner(counter);
        seen.writes = *writes;
    } else if (kind.way == ChangeWay::ObjectAgain || kind.way == ChangeWay::LibraryAgain) {
        // Once the game's relay client has hooked up: a new object's relay search then ends at its
        // first attempt, where one still searching would start its search over, which the relay
        // search's record (one search a load of the library) does not follow.
        const host::CVar* relayIn = game.cvars().Find("NETCODE_Message_In");
        if (relayIn == nullptr || relayIn->ListenerCount() == 0) return;
        // Nothing is set: the checks judge what the new object registered and draws, the tick after.
        const std::string command =
            std::string(kind.way == ChangeWay::ObjectAgain ? "plugin recreate " : "plugin reload ") + kind.variable;
        seen.how = "\"" + command + "\"";
        game.console().Execute(command);
    } else if (kind.way == ChangeWay::Console) {
        std::string value = change.value;
        // Makes sure the value differs from the held one. A number drawn as 7 where 7 is held
        // becomes 8, a switch drawn as 2 where 2 is held becomes 0, and a held colour gives way to
        // black, or to white if it was black. Without the variable, the drawn value is sent as it
        // is.
        if (variable != nullptr) {
            // A switch flips; another number than 1 is written as it is, unless the variable holds it.
            if (kind.value == ChangeValue::Switch && (value == "1" || variable->text() == value))
                value = variable->intValue() != 0 ? "0" : "1";
            else if (variable->text() == value && kind.value == ChangeValue::Colour)
                value = value.substr(0, 7) == "#000000" ? "#FFFFFFFF" : "#000000FF";
            else if (variable->text() == value)
                value = std::to_string(std::stoi(value) + 1);
        }
        seen.value = value;
        seen.how = "\"" + std::string(kind.variable) + " " + value + "\"";
        game.console().Execute(std::string(kind.variable) + " " + value);
    } else {
        if (variable == nullptr) return;  // the plugin is not loaded in that game
        seen.onPage = true;
        // The value expected after the click, read beforehand. If the window does not open or the
        // label is not found, clicked keeps its initial value and the checks are still told.
        seen.value = variable->intValue() != 0 ? "0" : "1";
        seen.how = std::string("a click on the settings page's \"") + kind.pageLabel + "\" box";
        host::SettingsWindow& window = game.settingsWindow();
        if (window.IsOpen() || window.Open("Flitpost")) {
            window.Idle();
            if (const host::DrawnText* label = window.Screen().FindText(kind.pageLabel, window.WindowName())) {
                window.Click(label->rect.Centre());
                seen.clicked = true;
            }
        }
    }
    // The tick lets the games act on the change before they are judged. If it is refused, by a
    // stop or a used-up interval, there is nothing to judge and nobody is told.
    if (!Tick()) return;
    for (const std::unique_ptr<Check>& check : checks_) check->OnSettingChanged(match_, seen);
    for (RunObserver* observer : observers_) observer->OnSettingChanged(match_, seen);
    ReportFindings();
}

void MatchRunner::Report(Violation violation) {
    for (RunObserver* observer : observers_) observer->OnViolation(violation);
}

}  // namespace sim
