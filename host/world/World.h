#pragma once
// The game world of one game: the match (if any) as this game sees it, its ball, goal objects,
// playlist, players and cars, and the ball's physics.
//
// States: no match; a local match this game runs itself (StartLocalMatch: GetGameEventAsServer
// gives it, IsInOnlineGame is false); an online match where this game is a client (JoinOnlineMatch:
// IsInOnlineGame is true, GetOnlineGame gives this game's view); and, on top of either, a replay being
// shown (SetInReplay). A client's online game can also be out of reach for a while, as between two
// matches or while one loads (SetOnlineGameUnavailable: IsInOnlineGame stays true, GetOnlineGame gives
// a null wrapper). A player can also be in the menus, out of every match for a while (SetInMenus:
// IsInOnlineGame is false, GetOnlineGame and GetGameEventAsServer give null wrappers), while the
// match's objects stay for its return. Every game of a simulated match has its own World, so every game has its own
// handles for the same match, ball and players; players share a stable player id across games.
//
// Only the game that runs the match moves the ball and counts goals. A client's ball is a view: it
// follows the authority through MirrorBallFrom, and plugins' SetVelocity and eventOnHitGoal do
// nothing there.
//
// One step (Step, once per host tick): the contacts the ball made in the previous step are resolved
// first (bounce, or pass into the game's own goal mouth and score behind its line), then gravity and
// motion; last, "Function TAGame.Car_TA.SetVehicleInput" fires once per car. So a ball that reached a
// back wall moving outward is seen by the car-input hooks in that state before the wall acts.
//
// A new match has both goal objects (0 at the negative-Y end, blue's; 1 at the positive-Y end,
// orange's), playlist 24 and the ball at rest on the centre spot. After a goal the ball waits there,
// untouchable, until Kickoff. Arena sizes and the ball's constants are in Arena.h.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "WorldRecords.h"
#include "quorvel/ValueTypes.h"

namespace host {

class Host;
class Match;

inline constexpr const char* kCarInputEvent = "Function TAGame.Car_TA.SetVehicleInput";
inline constexpr const char* kKickoffCountdownEvent = "Function GameEvent_Soccar_TA.Countdown.BeginState";

class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // ---- States -------------------------------------------------------------------------------
    // Each start replaces any match before it; the old match's handles go stale.
    void StartLocalMatch();
    void JoinOnlineMatch();
    void EndMatch();
    void SetInReplay(bool inReplay) { inReplay_ = inReplay; }
    void SetOnlineGameUnavailable(bool unavailable) { onlineGameUnavailable_ = unavailable; }
    void SetInMenus(bool inMenus) { inMenus_ = inMenus; }

    bool HasMatch() const { return match_ != nullptr; }
    // Kept as flags: plugins ask on every call of theirs.
    bool RunsMatch() const { return runsMatch_; }  // a local match: this game is the authority
    bool IsOnlineClient() const { return onlineClient_; }  // GameWrapper::IsInOnlineGame
    bool InReplay() const { return inReplay_; }
    bool OnlineGameUnavailable() const { return onlineGameUnavailable_; }
    bool InMenus() const { return inMenus_; }

    // ---- Match objects (ignored without a match) -------------------------------------------------
    // Creates the playlist object when there is none.
    void SetPlaylistId(int playlistId);
    // Removes the playlist object: GetPlaylist gives a null wrapper.
    void ClearPlaylist();
    // Keeps the first `count` goal objects (0 to 2); a new match has both.
    void SetGoalObjectCount(int count);
    // Kills goal object `index` but keeps its place in the list: the list then holds a stale handle.
    void InvalidateGoalObject(int index);

    std::uintptr_t MatchHandle() const { return matchHandle_; }  // 0 without a match
    std::uintptr_t BallHandle() const;

    // ---- Players -------------------------------------------------------------------------------
    // Adds a player (its PRI and its car) to this game's view of the match. `playerId` is the
    // player's identity shared by every game of the match. False without a match or for a taken id.
    bool AddPlayer(int playerId, const std::string& name, Team team);
    void RemovePlayer(int playerId);
    // The player sitting at this game (GameWrapper::GetLocalPlayerPri).
    void SetLocalPlayer(int playerId);
    std::uintptr_t PlayerHandle(int playerId) const;  // 0 when absent
    std::uintptr_t CarHandle(int playerId) const;
    std::uintptr_t LocalPlayerHandle() const;
    int PlayerIdOf(std::uintptr_t playerOrCarHandle) const;  // -1 when not a player of this game
    std::vector<int> PlayerIds() const;

    // ---- Ball ----------------------------------------------------------------------------------
    // Direct control for tests and the simulator; acts in any state that has a match.
    void PlaceBall(Vector location);
    void SetBallVelocity(Vector velocity);
    Vector BallLocation() const;
    Vector BallVelocity() const;
    // A client's view follows the authority's ball (location and velocity).
    void MirrorBallFrom(const World& authority);

    // ---- Time ----------------------------------------------------------------------------------
    // Parks the ball at the centre, at rest, and fires the kickoff-countdown event.
    void Kickoff(Host& host);
    // One physics step, then the car-input event once per car. Called by Host::Tick.
    void Step(Host& host, double seconds);
    // The ball's physics alone (only in the game that runs the match); no events fire.
    void StepPhysics(double seconds);
    // The car-input event once per car, as at the end of Step, without moving anything: a car's
    // input can update between two steps.
    void FireCarInputs(Host& host);

    // ---- What happened -------------------------------------------------------------------------
    const std::vector<GoalRecord>& Goals() const { return goals_; }
    int Score(Team team) const;
    // After a goal the ball waits at the centre until the next Kickoff.
    bool AwaitingKickoff() const { return awaitingKickoff_; }
    const std::vector<WorldEvent>& Events() const { return events_; }
    // Forgets the events gathered so far, keeping the list's storage.
    void ClearEvents() { events_.clear(); }
    double Now() const { return now_; }
    std::uint64_t StepCount() const { return steps_; }

    // ---- For the SDK wrappers -----------------------------------------------------------------
    // A plugin's eventOnHitGoal: counts a goal in the game that runs the match, unless the ball is
    // already waiting for the kickoff after an earlier goal; a client's view ignores it.
    void ScoreHitGoal(int goalIndex, Vector hitLocation);
    // A plugin's SetVelocity on the ball: taken by the game that runs the match (not while the ball
    // waits for the kickoff); a client's view records it as VelocityIgnored and stays as it is.
    void RequestBallVelocity(Vector velocity);
    Match* match() { return match_.get(); }
    const Match* match() const { return match_.get(); }

private:
    void CountGoal(int goalIndex, GoalCause cause, Vector hitLocation);
    void Record(WorldEventKind kind, int goalIndex = -1);
    void ParkBall();

    std::unique_ptr<Match> match_;
    std::uintptr_t matchHandle_ = 0;  // the match's, kept beside it: plugins ask for it every tick
    bool runsMatch_ = false;
    bool onlineClient_ = false;
    bool inReplay_ = false;
    bool onlineGameUnavailable_ = false;
    bool inMenus_ = false;
    bool awaitingKickoff_ = false;
    double now_ = 0.0;
    std::uint64_t steps_ = 0;
    std::vector<GoalRecord> goals_;
    std::vector<WorldEvent> events_;
    std::vector<std::uintptr_t> carScratch_;  // car handles of the step, reused to avoid allocations
};

}  // namespace host
