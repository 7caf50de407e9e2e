// The game world's plugin-facing calls: match, ball, goals, playlist, players and cars. Every handle
// is resolved through the object table, so a stale or made-up one reads as null and calls on it do
// nothing.
#include "HostLookup.h"
#include "quorvel/Quorvel.h"
#include "../view/FrameRecord.h"
#include "../world/Actor.h"
#include "../world/Match.h"

using host::Actor;
using host::FindActor;
using host::FindActorAs;
using host::ObjectKind;
using host::ObjectTable;

namespace {

// Asks for the kind Match explicitly, so a handle to another kind of actor does not pass as a
// match.
host::Match* FindMatch(std::uintptr_t handle) { return FindActorAs<host::Match>(handle, ObjectKind::Match); }

// The world is a part of the host, so the pointer is good only as long as the host and should be
// fetched anew in each call rather than kept.
host::World* FindWorld(std::uintptr_t hostHandle) {
    host::Host* game = host::FindHost(hostHandle);
    return game ? &game->world() : nullptr;
}

}  // namespace

// ---- Actors ---------------------------------------------------------------------------------------

// Not noted in a frame's call journal: the test reads only the object table, never the actor.
bool ActorWrapper::IsNull() const { return FindActor(memory_address) == nullptr; }

Vector ActorWrapper::GetLocation() const {
    const Actor* actor = FindActor(memory_address);
    if (actor == nullptr) return Vector{};
    // Only actors with a journal attached record the read; for the rest callJournal is null. The
    // entry goes in after the null check, so a failed lookup leaves no trace.
    if (actor->callJournal != nullptr) actor->callJournal->push_back(host::HostCall::CameraLocation);
    return actor->location;
}

Vector ActorWrapper::GetVelocity() const {
    const Actor* actor = FindActor(memory_address);
    return actor ? actor->velocity : Vector{};
}

// Passes on a request rather than writing the velocity field directly, so the actor decides how it
// is applied.
void ActorWrapper::SetVelocity(Vector velocity) {
    if (Actor* actor = FindActor(memory_address)) actor->RequestVelocity(velocity);
}

// ---- Ball and goals -------------------------------------------------------------------------------

void BallWrapper::eventOnHitGoal(GoalWrapper goal, Vector& hitLocation) {
    // Both handles are resolved before either object is used, because the match comparison below
    // dereferences both.
    auto* ball = FindActorAs<host::Ball>(memory_address, ObjectKind::Ball);
    const auto* target = ObjectTable::Instance().Find<host::Goal>(goal.memory_address, ObjectKind::Goal);
    // Only a goal of the ball's own match counts.
    if (ball == nullptr || target == nullptr || &target->match() != &ball->match()) return;
    // The world receives the goal's index, not the wrapper, and hitLocation is passed on by
    // reference.
    ball->match().world().ScoreHitGoal(target->index(), hitLocation);
}

bool GoalWrapper::IsNull() const {
    return ObjectTable::Instance().Find<host::Goal>(memory_address, ObjectKind::Goal) == nullptr;
}

// ---- Match ----------------------------------------------------------------------------------------

bool GameSettingPlaylistWrapper::IsNull() const {
    return ObjectTable::Instance().Find<host::Playlist>(memory_address, ObjectKind::Playlist) == nullptr;
}

// A missing playlist reads as id 0, so use IsNull to tell that apart from a real id.
int GameSettingPlaylistWrapper::GetPlaylistId() const {
    const auto* playlist = ObjectTable::Instance().Find<host::Playlist>(memory_address, ObjectKind::Playlist);
    return playlist ? playlist->id : 0;
}

// Two things can be absent, the match and its playlist; either one gives a wrapper with handle 0.
GameSettingPlaylistWrapper GameEventWrapper::GetPlaylist() const {
    const host::Match* match = FindMatch(memory_address);
    return GameSettingPlaylistWrapper(match && match->playlist() ? match->playlist()->handle() : 0);
}

// Unlike the playlist, the ball is taken from the match without a check, as a match holds it by
// reference.
BallWrapper ServerWrapper::GetBall() const {
    const host::Match* match = FindMatch(memory_address);
    return BallWrapper(match ? match->ball().handle() : 0);
}

namespace quorvel_sdk_detail {

// Size of one of the match's lists, to be used with ArrayGet under the same kind. Cars have no
// list of their own: they are counted by players, so four players give four cars at indexes 0 to
// 3.
int ArrayCount(std::uintptr_t owner, ArrayKind kind) {
    const host::Match* match = FindMatch(owner);
    if (match == nullptr) return 0;
    switch (kind) {
        case ArrayKind::Goals:
            return static_cast<int>(match->goals().size());
        case ArrayKind::Players:
        case ArrayKind::Cars:
            return static_cast<int>(match->players().size());
    }
    // Reached only by a kind value outside the three cases, which counts as an empty array.
    return 0;
}

// Gives the handle of one element, or 0 for a missing match or an index out of range. With two
// goals, index 1 gives the second goal's handle and index 2 gives 0.
std::uintptr_t ArrayGet(std::uintptr_t owner, ArrayKind kind, int index) {
    const host::Match* match = FindMatch(owner);
    if (match == nullptr || index < 0) return 0;
    // Negative indexes must be turned away before this cast, since -1 would become a huge unsigned
    // number.
    const auto at = static_cast<size_t>(index);
    switch (kind) {
        case ArrayKind::Goals:
            return at < match->goals().size() ? match->goals()[at]->handle() : 0;
        case ArrayKind::Players:
            return at < match->players().size() ? match->players()[at]->handle() : 0;
        case ArrayKind::Cars:
            // Car i is the car of player i, so the two arrays stay in step. The car pointer is
            // followed directly, so a player in the list must already have its car.
            return at < match->players().size() ? match->players()[at]->car->handle() : 0;
    }
    return 0;
}

}  // namespace quorvel_sdk_detail

// ---- Players and cars -----------------------------------------------------------------------------

bool GameStringWrapper::IsNull() const {
    return ObjectTable::Instance().Find<host::GameString>(memory_address, ObjectKind::GameString) == nullptr;
}

// Returns a copy of the text, which stays valid after the game's string is gone.
std::string GameStringWrapper::ToString() const {
    const auto* text = ObjectTable::Instance().Find<host::GameString>(memory_address, ObjectKind::GameString);
    return text ? text->text : std::string();
}

// The name is returned as a handle to the player's string object, so its text is read only when
// ToString is called.
GameStringWrapper PlayerReplicationInfoWrapper::GetPlayerName() const {
    const auto* player = FindActorAs<host::Player>(memory_address, ObjectKind::Player);
    return GameStringWrapper(player ? player->name.handle() : 0);
}

// Goes from a car back to its player, the reverse of the step ArrayGet takes for cars.
PriWrapper CarWrapper::GetPRI() const {
    const auto* car = FindActorAs<host::Car>(memory_address, ObjectKind::Car);
    return PriWrapper(car ? car->player.handle() : 0);
}

// ---- The game's situation -------------------------------------------------------------------------

bool GameWrapper::IsInOnlineGame() const {
    // The world's null test comes first so that the later calls are skipped when there is no host.
    const host::World* world = FindWorld(host_);
    return world != nullptr && world->IsOnlineClient() && !world->InMenus();
}

bool GameWrapper::IsInReplay() const {
    const host::World* world = FindWorld(host_);
    return world != nullptr && world->InReplay();
}

ServerWrapper GameWrapper::GetOnlineGame() const {
    const host::World* world = FindWorld(host_);
    // Stricter than IsInOnlineGame, which does not ask about OnlineGameUnavailable. A plugin can
    // therefore be told it is online and still get a null game here, so it must test the wrapper
    // too.
    const bool given =
        world != nullptr && world->IsOnlineClient() && !world->OnlineGameUnavailable() && !world->InMenus();
    return ServerWrapper(given ? world->MatchHandle() : 0);
}

ServerWrapper GameWrapper::GetGameEventAsServer() const {
    const host::World* world = FindWorld(host_);
    // The whole && chain is the condition of the ?:, so the match handle is read only when the
    // world exists, runs the match and is out of the menus.
    return ServerWrapper(world != nullptr && world->RunsMatch() && !world->InMenus() ? world->MatchHandle() : 0);
}

PriWrapper GameWrapper::GetLocalPlayerPri() const {
    const host::World* world = FindWorld(host_);
    return PriWrapper(world != nullptr ? world->LocalPlayerHandle() : 0);
}
