/*
 * Keeps one game's match and moves its ball, writing down goals and events as they happen.
 * Requests from plugins and from the simulator end up on the Match object; without a match,
 * setters do nothing and getters give 0, -1, a default vector or an empty list. Each step resolves
 * contacts, integrates the ball and then lets the car-input hooks run, so a velocity set by a hook
 * takes effect in the next step. A goal from either source goes through CountGoal, which parks the
 * ball and blocks physics, further goals and velocity requests until Kickoff.
 */
#include "World.h"

#include <string>

#include "../Host.h"
#include "Arena.h"
#include "BallPhysics.h"
#include "Match.h"

namespace host {

void Ball::RequestVelocity(const Vector& newVelocity) { match_.world().RequestBallVelocity(newVelocity); }

// Defined here, where Match is a complete type: the header only declares it, and destroying the
// unique_ptr needs the full definition.
World::World() = default;
World::~World() = default;

// ---- States ---------------------------------------------------------------------------------------

void World::StartLocalMatch() {
    // The old match must go first: EndMatch also clears both role flags, the goals and the kickoff
    // wait, so calling it later would wipe what is set below.
    EndMatch();
    match_ = std::make_unique<Match>(*this, MatchRole::Local);
    matchHandle_ = match_->handle();
    runsMatch_ = true;
}

void World::JoinOnlineMatch() {
    EndMatch();
    match_ = std::make_unique<Match>(*this, MatchRole::OnlineClient);
    matchHandle_ = match_->handle();
    onlineClient_ = true;
}

// The clock, the step count, the events and the replay, menu and unavailable flags outlive the
// match.
void World::EndMatch() {
    runsMatch_ = false;
    onlineClient_ = false;
    match_.reset();
    matchHandle_ = 0;
    goals_.clear();
    awaitingKickoff_ = false;
}


// ---- Match objects --------------------------------------------------------------------------------

void World::SetPlaylistId(int playlistId) {
    if (match_) match_->SetPlaylist(playlistId);
}
void World::ClearPlaylist() {
    if (match_) match_->ClearPlaylist();
}
void World::SetGoalObjectCount(int count) {
    if (match_) match_->KeepGoals(count);
}
void World::InvalidateGoalObject(int index) {
    if (match_) match_->InvalidateGoal(index);
}

std::uintptr_t World::BallHandle() const { return match_ ? match_->ball().handle() : 0; }

// ---- Players --------------------------------------------------------------------------------------

bool World::AddPlayer(int playerId, const std::string& name, Team team) {
    return match_ && match_->AddPlayer(playerId, name, team);
}
void World::RemovePlayer(int playerId) {
    if (match_) match_->RemovePlayer(playerId);
}
void World::SetLocalPlayer(int playerId) {
    if (match_) match_->SetLocalPlayer(playerId);
}
std::uintptr_t World::PlayerHandle(int playerId) const {
    const Player* player = match_ ? match_->FindPlayer(playerId) : nullptr;
    return player ? player->handle() : 0;
}
// Relies on every player in the list having a car.
std::uintptr_t World::CarHandle(int playerId) const {
    const Player* player = match_ ? match_->FindPlayer(playerId) : nullptr;
    return player ? player->car->handle() : 0;
}
std::uintptr_t World::LocalPlayerHandle() const {
    return match_ && match_->localPlayer() ? match_->localPlayer()->handle() : 0;
}
int World::PlayerIdOf(std::uintptr_t handle) const {
    // Handle 0 stands for no object, so it is turned away before the search.
    if (!match_ || handle == 0) return -1;
    for (const auto& player : match_->players())
        if (player->handle() == handle || player->car->handle() == handle) return player->playerId;
    return -1;
}
std::vector<int> World::PlayerIds() const {
    std::vector<int> ids;
    if (match_)
        for (const auto& player : match_->players()) ids.push_back(player->playerId);
    return ids;
}

// ---- Ball -----------------------------------------------------------------------------------------

void World::PlaceBall(Vector location) {
    if (match_) match_->ball().location = location;
}
void World::SetBallVelocity(Vector velocity) {
    if (match_) match_->ball().velocity = velocity;
}
Vector World::BallLocation() const { return match_ ? match_->ball().location : Vector{}; }
Vector World::BallVelocity() const { return match_ ? match_->ball().velocity : Vector{}; }

// Writes the ball directly, so neither the role nor a kickoff wait matters and no event is
// recorded.
void World::MirrorBallFrom(const World& authority) {
    if (!match_ || !authority.match_) return;
    match_->ball().location = authority.match_->ball().location;
    match_->ball().velocity = authority.match_->ball().velocity;
}

void World::RequestBallVelocity(Vector velocity) {
    if (!match_) return;
    if (IsOnlineClient()) {
        Record(WorldEventKind::VelocityIgnored);
        // Record noted the ball's unchanged velocity; the event should show the one that was asked
        // for.
        events_.back().velocity = velocity;
        return;
    }
    // A ball parked for the kickoff does not move until the kickoff.
    if (awaitingKickoff_) return;
    // Set before Record, which copies the ball's velocity into the event.
    match_->ball().velocity = velocity;
    Record(WorldEventKind::VelocitySet);
}

// ---- Time -----------------------------------------------------------------------------------------

void World::ParkBall() {
    match_->ball().location = {0.0f, 0.0f, arena::kKickoffBallZ};
    match_->ball().velocity = {};
}

void World::Kickoff(Host& host) {
    if (!match_) return;
    ParkBall();
    // Cleared before the event fires, so that a countdown hook can already set the ball moving.
    awaitingKickoff_ = false;
    Record(WorldEventKind::Kickoff);
    host.FireEvent(host.tickEvents().kickoffCountdown, match_->handle());
}

void World::StepPhysics(double seconds) {
    // Time and steps advance in every state, even without a match.
    now_ += seconds;
    ++steps_;
    if (!RunsMatch() || awaitingKickoff_) return;
    Ball& ball = match_->ball();
    BallState state{ball.location, ball.velocity};
    const ContactResult contact = ResolveContacts(state);
    // Written back before the switch, because CountGoal and Record read the ball itself, not the
    // local state.
    ball.location = state.location;
    ball.velocity = state.velocity;
    switch (contact.kind) {
        case ContactKind::GoalMouth:
            CountGoal(contact.goalIndex, GoalCause::GoalMouth, ball.location);
            // CountGoal has parked the ball; going on would overwrite that with the local state,
            // still behind the goal line.
            return;
        case ContactKind::BackWall:
            Record(WorldEventKind::BackWallBounce, contact.goalIndex);
            break;
        case ContactKind::Wall:
            Record(WorldEventKind::WallBounce);
            break;
        case ContactKind::None:
            break;
    }
    // Starts from the resolved state: a ball at Y 5030 moving at 1000 outside the goal mouth is
    // put at 5027 with -600, and a 0.01 s step then takes it to 5021.
    Integrate(state, static_cast<float>(seconds));
    ball.location = state.location;
    ball.velocity = state.velocity;
}

void World::Step(Host& host, double seconds) {
    // Leaves a client's ball alone, but the car inputs below fire there too.
    StepPhysics(seconds);
    FireCarInputs(host);
}

void World::FireCarInputs(Host& host) {
    if (!match_) return;
    // Handles, not pointers: a hook may change the match, and a stale handle then fires as null.
    carScratch_.assign(match_->carHandles().begin(), match_->carHandles().end());
    for (std::uintptr_t car : carScratch_) host.FireEvent(host.tickEvents().carInput, car);
}

// ---- What happened --------------------------------------------------------------------------------

void World::ScoreHitGoal(int goalIndex, Vector hitLocation) {
    // The first goal sets the wait, so further hits before the next kickoff, as from another car's
    // hook in the same step, do not count.
    if (!RunsMatch() || awaitingKickoff_) return;
    CountGoal(goalIndex, GoalCause::HitGoalEvent, hitLocation);
}

void World::CountGoal(int goalIndex, GoalCause cause, Vector hitLocation) {
    GoalRecord goal;
    goal.goalIndex = goalIndex;
    goal.scoringTeam = TeamAttackingGoal(goalIndex);
    goal.cause = cause;
    goal.ballLocation = match_->ball().location;
    goal.hitLocation = hitLocation;
    goal.time = now_;
    goal.step = steps_;
    goals_.push_back(goal);
    // The goal record and this event must both be made before ParkBall moves the ball away from
    // where it scored.
    Record(WorldEventKind::Goal, goalIndex);
    // The game blows the ball up and waits for the next kickoff.
    ParkBall();
    awaitingKickoff_ = true;
}

// Counted from the goal list, which EndMatch empties, so each match starts at 0.
int World::Score(Team team) const {
    int score = 0;
    for (const GoalRecord& goal : goals_)
        if (goal.scoringTeam == team) ++score;
    return score;
}

// Takes a snapshot of the ball at the time of the call, so whether a caller records before or
// after changing the ball decides what the event shows.
void World::Record(WorldEventKind kind, int goalIndex) {
    WorldEvent event;
    event.kind = kind;
    event.time = now_;
    event.step = steps_;
    event.location = match_ ? match_->ball().location : Vector{};
    event.velocity = match_ ? match_->ball().velocity : Vector{};
    event.goalIndex = goalIndex;
    events_.push_back(event);
}

}  // namespace host
