#pragma once
// The common part of every game object a plugin reaches through an ActorWrapper: the match, the ball,
// cars, players and the camera. ActorWrapper's location, velocity and null test work for any of them.
//
// Table convention: an object of an actor kind (see kActorKinds) is entered into the ObjectTable as a
// pointer to its Actor base, never to the derived type, so that one lookup serves every actor kind.
// Use ActorEntry to enter one.
#include <cstdint>
#include <vector>

#include "../ObjectTable.h"
#include "quorvel/ValueTypes.h"

namespace host {

enum class HostCall : std::uint8_t;

struct Actor {
    Vector location;
    Vector velocity;
    // Where this actor's plugin calls are noted while a frame records host calls (the camera's
    // only); null otherwise.
    std::vector<HostCall>* callJournal = nullptr;

    Actor() = default;
    Actor(const Actor&) = delete;
    Actor& operator=(const Actor&) = delete;
    virtual ~Actor() = default;

    // What a plugin's SetVelocity does to this actor. Most actors simply take the new velocity; the
    // ball ignores it in a game that does not run the match.
    virtual void RequestVelocity(const Vector& newVelocity) { velocity = newVelocity; }
};

inline constexpr KindSet kActorKinds = KindBit(ObjectKind::Match) | KindBit(ObjectKind::Ball) |
                                      KindBit(ObjectKind::Car) | KindBit(ObjectKind::Player) |
                                      KindBit(ObjectKind::Camera);

// The actor behind a live handle of any actor kind, else nullptr.
inline Actor* FindActor(std::uintptr_t handle) {
    return static_cast<Actor*>(ObjectTable::Instance().FindRawAmong(handle, kActorKinds));
}

// The actor behind a live handle of exactly `kind`, as its derived type T.
template <typename T>
T* FindActorAs(std::uintptr_t handle, ObjectKind kind) {
    return static_cast<T*>(static_cast<Actor*>(ObjectTable::Instance().FindRaw(handle, kind)));
}

// A table entry for an actor; keeps the "Actor base pointer" convention in one place.
class ActorEntry : public TableEntry {
public:
    ActorEntry() = default;
    ActorEntry(ObjectKind kind, Actor* actor) : TableEntry(kind, actor) {}
};

}  // namespace host
