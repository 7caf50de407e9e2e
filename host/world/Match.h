#pragma once
// One game's view of a match: who runs it, and the objects it is made of.
#include <cstdint>
#include <memory>
#include <vector>

#include "MatchObjects.h"

namespace host {

class World;

enum class MatchRole {
    Local,         // this game runs the match
    OnlineClient,  // this game takes part in a match run elsewhere
};

// The match object itself is an actor (ServerWrapper derives from ActorWrapper); it does not move.
class Match : public Actor {
public:
    Match(World& world, MatchRole role);
    ~Match() override;

    World& world() const { return world_; }
    MatchRole role() const { return role_; }
    std::uintptr_t handle() const { return entry_.handle(); }

    Ball& ball() { return ball_; }
    const Ball& ball() const { return ball_; }

    // The list as plugins read it: a stale handle stays in it when its goal object is invalidated.
    const std::vector<std::unique_ptr<Goal>>& goals() const { return goals_; }
    void KeepGoals(int count);
    void InvalidateGoal(int index);

    Playlist* playlist() const { return playlist_.get(); }
    void SetPlaylist(int id);
    void ClearPlaylist() { playlist_.reset(); }

    // In the order they joined; each player's car goes with it.
    const std::vector<std::unique_ptr<Player>>& players() const { return players_; }
    Player* FindPlayer(int playerId) const;
    bool AddPlayer(int playerId, const std::string& name, Team team);
    void RemovePlayer(int playerId);
    // The players' car handles, in the players' order: what the world fires the car-input event
    // with every tick, kept side by side instead of read through every player.
    const std::vector<std::uintptr_t>& carHandles() const { return carHandles_; }
    Player* localPlayer() const { return localPlayer_; }
    void SetLocalPlayer(int playerId) { localPlayer_ = FindPlayer(playerId); }

private:
    World& world_;
    const MatchRole role_;
    ActorEntry entry_;
    Ball ball_;
    std::vector<std::unique_ptr<Goal>> goals_;
    std::unique_ptr<Playlist> playlist_;
    std::vector<std::unique_ptr<Player>> players_;
    std::vector<std::uintptr_t> carHandles_;
    Player* localPlayer_ = nullptr;
};

}  // namespace host
