/*
 * Builds and edits the set of objects that make up one match. The match owns them through unique
 * pointers, so taking one out of its list destroys it and its table entry with it. Players are
 * also mirrored in a list of car handles, which adding and removing keep in step.
 */
#include "Match.h"

#include <algorithm>

#include "Arena.h"

namespace host {

namespace {
// A new match plays the playlist the plugin acts on online; tests change it to try others.
constexpr int kDefaultPlaylistId = 24;
}  // namespace

Match::Match(World& world, MatchRole role)
    : world_(world), role_(role), entry_(ObjectKind::Match, this), ball_(*this) {
    ball_.location = {0.0f, 0.0f, arena::kKickoffBallZ};
    goals_.push_back(std::make_unique<Goal>(*this, 0));
    goals_.push_back(std::make_unique<Goal>(*this, 1));
    SetPlaylist(kDefaultPlaylistId);
}

Match::~Match() = default;

// Only shrinks the list, from the back: a count of 1 keeps goal 0 and destroys goal 1, and a count
// above the current size changes nothing.
void Match::KeepGoals(int count) {
    if (count < 0) count = 0;
    if (static_cast<size_t>(count) < goals_.size()) goals_.resize(static_cast<size_t>(count));
}

void Match::InvalidateGoal(int index) {
    if (index >= 0 && static_cast<size_t>(index) < goals_.size()) goals_[static_cast<size_t>(index)]->Invalidate();
}

void Match::SetPlaylist(int id) {
    if (playlist_) {
        // Changing the id in place keeps the playlist object, and so its handle, alive.
        playlist_->id = id;
    } else {
        playlist_ = std::make_unique<Playlist>(id);
    }
}

Player* Match::FindPlayer(int playerId) const {
    for (const auto& player : players_)
        if (player->playerId == playerId) return player.get();
    return nullptr;
}

bool Match::AddPlayer(int playerId, const std::string& name, Team team) {
    if (FindPlayer(playerId) != nullptr) return false;
    auto player = std::make_unique<Player>(playerId, name, team);
    player->car = std::make_unique<Car>(*player);
    carHandles_.push_back(player->car->handle());
    players_.push_back(std::move(player));
    return true;
}

void Match::RemovePlayer(int playerId) {
    // The local player must be compared and dropped before the erase below destroys the object it
    // points to.
    if (localPlayer_ != nullptr && localPlayer_->playerId == playerId) localPlayer_ = nullptr;
    players_.erase(std::remove_if(players_.begin(), players_.end(),
                                  [playerId](const auto& p) { return p->playerId == playerId; }),
                   players_.end());
    carHandles_.clear();
    for (const auto& player : players_) carHandles_.push_back(player->car->handle());
}

}  // namespace host
