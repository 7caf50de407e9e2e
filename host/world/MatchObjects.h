#pragma once
// The objects of one game's view of a match. Each registers itself in the ObjectTable for as long as
// it lives, so the handles plugins hold go stale when the object goes.
#include <memory>
#include <string>

#include "Actor.h"
#include "WorldRecords.h"

namespace host {

class World;
class Match;

class Ball : public Actor {
public:
    explicit Ball(Match& match) : match_(match), entry_(ObjectKind::Ball, this) {}
    void RequestVelocity(const Vector& newVelocity) override;
    Match& match() const { return match_; }
    std::uintptr_t handle() const { return entry_.handle(); }

private:
    Match& match_;
    ActorEntry entry_;
};

// A goal object is no actor: plugins only pass it around and score into it.
class Goal {
public:
    Goal(Match& match, int index) : match_(match), index_(index), entry_(ObjectKind::Goal, this) {}
    Match& match() const { return match_; }
    int index() const { return index_; }
    std::uintptr_t handle() const { return entry_.handle(); }
    void Invalidate() { entry_.Reset(); }

private:
    Match& match_;
    int index_;
    TableEntry entry_;
};

class Playlist {
public:
    explicit Playlist(int id) : id(id), entry_(ObjectKind::Playlist, this) {}
    int id;
    std::uintptr_t handle() const { return entry_.handle(); }

private:
    TableEntry entry_;
};

class Player;

class Car : public Actor {
public:
    explicit Car(Player& player) : player(player), entry_(ObjectKind::Car, this) {}
    Player& player;
    std::uintptr_t handle() const { return entry_.handle(); }

private:
    ActorEntry entry_;
};

// A text the game hands out by handle (GameStringWrapper).
class GameString {
public:
    explicit GameString(std::string text) : text(std::move(text)), entry_(ObjectKind::GameString, this) {}
    const std::string text;
    std::uintptr_t handle() const { return entry_.handle(); }

private:
    TableEntry entry_;
};

// A player's replication info: this game's record of one player of the match.
class Player : public Actor {
public:
    Player(int playerId, std::string name, Team team)
        : playerId(playerId), name(std::move(name)), team(team), entry_(ObjectKind::Player, this) {}
    const int playerId;
    const GameString name;
    const Team team;
    std::unique_ptr<Car> car;
    std::uintptr_t handle() const { return entry_.handle(); }

private:
    ActorEntry entry_;
};


}  // namespace host
