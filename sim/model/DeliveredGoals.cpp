// Replays each game's delivered goal-sync messages into the goal state that game must hold.
#include "model/DeliveredGoals.h"

#include <algorithm>
#include <optional>

#include "host/Host.h"
#include "host/world/Match.h"
#include "host/world/MatchObjects.h"

namespace sim {

namespace {

// The player of this game whose own handle `handle` is; a car's handle names no player here.
int PlayerWithHandle(const host::World& world, std::optional<std::uintptr_t> handle) {
    // Zero stands for no handle, so it is turned away before the search and can't match a player
    // whose handle is zero.
    if (!handle || *handle == 0) return -1;
    for (int id : world.PlayerIds())
        if (world.PlayerHandle(id) == *handle) return id;
    return -1;
}

// The relay's incoming envelope: the sender field "[HANDLE]" right behind the tag's "]"; a text
// that does not begin with a tag goes on as it is.
std::string WithSenderField(const std::string& envelope, std::optional<std::uintptr_t> handle) {
    if (!handle || envelope.empty() || envelope[0] != '[') return envelope;
    const size_t close = envelope.find(']');
    if (close == std::string::npos) return envelope;
    return envelope.substr(0, close + 1) + "[" + std::to_string(*handle) + "]" + envelope.substr(close + 1);
}

}  // namespace

void DeliveredGoals::Follow(int index, host::Host& game) {
    // The list only grows, and growing may move its entries, so the listener below captures the
    // index and looks the game up again at each delivery.
    if (games_.size() <= static_cast<size_t>(index)) games_.resize(static_cast<size_t>(index) + 1);
    games_[static_cast<size_t>(index)].host = &game;
    game.network().SetDeliveryListener(
        [this, index](const host::RelayDelivery& delivery) { OnDelivered(index, delivery); });
}

void DeliveredGoals::ForgetAll() {
    for (Game& game : games_) {
        // Only the link is cut: held goals and stale counts stay readable, while Acts turns false
        // for the game because its host is null.
        if (game.host != nullptr) game.host->network().SetDeliveryListener(nullptr);
        game.host = nullptr;
    }
}

void DeliveredGoals::StartedOver(int index) {
    Game& game = games_[static_cast<size_t>(index)];
    game.held = HeldGoals{};
    for (int end = 0; end < 2; ++end) game.switchKickoff[end] = game.spotKickoff[end] = 0;
}

void DeliveredGoals::BeginKickoff(int number, std::uint64_t firstSendIndex) {
    if (number - 1 < kickoffsDropped_) {
        kickoffFirstSend_.clear();
        kickoffsDropped_ = number - 1;
    }
    const size_t at = static_cast<size_t>(number - 1 - kickoffsDropped_);
    kickoffFirstSend_.resize(at + 1, firstSendIndex);
    kickoffFirstSend_[at] = firstSendIndex;
    // A kickoff that began at or before every send still to be delivered counts for each of them:
    // only how many such kickoffs there were is kept, so that a long run keeps a few at most.
    std::uint64_t oldest = firstSendIndex;
    for (const Game& game : games_)
        if (game.host != nullptr)
            if (const std::optional<std::uint64_t> waiting = game.host->network().OldestWaitingSend())
                oldest = std::min(oldest, *waiting);
    const auto past = std::upper_bound(kickoffFirstSend_.begin(), kickoffFirstSend_.end(), oldest);
    kickoffsDropped_ += static_cast<int>(past - kickoffFirstSend_.begin());
    kickoffFirstSend_.erase(kickoffFirstSend_.begin(), past);
}

int DeliveredGoals::KickoffOfSend(std::uint64_t sendIndex) const {
    const auto after =
        std::upper_bound(kickoffFirstSend_.begin(), kickoffFirstSend_.end(), sendIndex);
    return kickoffsDropped_ + static_cast<int>(after - kickoffFirstSend_.begin());
}

bool DeliveredGoals::Acts(int index) const {
    host::Host* host = games_[static_cast<size_t>(index)].host;
    if (host == nullptr) return false;
    const host::World& world = host->world();
    if (world.InReplay() || !world.HasMatch()) return false;
    if (!world.IsOnlineClient()) return true;
    if (world.OnlineGameUnavailable()) return false;
    const host::Playlist* playlist = world.match()->playlist();
    return playlist != nullptr && playlist->id == 24;
}

bool DeliveredGoals::Accepts(const Game& game, int senderPlayerId) const {
    const host::World& world = game.host->world();
    const SenderIs sender = senderPlayerId < 0 || world.PlayerHandle(senderPlayerId) == 0 ? SenderIs::NoLivePlayer
                            : world.PlayerIdOf(world.LocalPlayerHandle()) == senderPlayerId ? SenderIs::OwnPlayer
                                                                                            : SenderIs::OtherPlayer;
    return AcceptsSender(world.RunsMatch(), sender);
}

void DeliveredGoals::OnDelivered(int index, const host::RelayDelivery& delivery) {
    Game& game = games_[static_cast<size_t>(index)];
    DeliveredMessage message;
    message.game = index;
    message.time = game.host->scheduler().Now();
    // Deliveries come at the start of a tick, before the world's step of that tick.
    message.tick = game.host->world().StepCount() + 1;
    message.senderPlayerId = delivery.forged ? PlayerWithHandle(game.host->world(), delivery.forgedSender)
                                             : delivery.senderPlayerId;
    const bool accepted = Accepts(game, message.senderPlayerId);
    // One the relay made up in the name of a sender the game accepts stands for a peer's (a player
    // typing into the relay's variable): it is not forged.
    message.forged = delivery.forged && !accepted;
    message.peer = delivery.forged && accepted;
    message.envelope = delivery.envelope;
    const std::optional<std::uintptr_t> field =
        delivery.forged ? delivery.forgedSender
                        : std::optional<std::uintptr_t>(delivery.senderPlayerId < 0
                                                            ? 0
                                                            : game.host->world().PlayerHandle(delivery.senderPlayerId));
    message.relayed = WithSenderField(delivery.envelope, field);
    message.senderHandle = field.value_or(0);
    message.sentInKickoff = KickoffOfSend(delivery.sendIndex);

    const std::optional<std::string> content = FlitpostContent(delivery.envelope);
    const std::optional<GoalChange> change = content ? ReadGoalMessage(*content) : std::nullopt;
    if (change && Acts(index) && accepted) {
        const int side = EndIndex(change->end);
        int& lastKickoff = change->kind == GoalChange::Kind::Switch ? game.switchKickoff[side]
                                                                    : game.spotKickoff[side];
        message.stale = message.sentInKickoff < lastKickoff;
        lastKickoff = std::max(lastKickoff, message.sentInKickoff);
        Apply(*change, game.held);
        message.applied = true;
        if (message.stale) ++game.staleSinceTaken;
    }
    if (listener_) listener_(message);
}

int DeliveredGoals::GamesDisagreeing() const {
    int disagreeing = 0;
    // Game 0 is the reference, so counting starts at 1.
    for (int game = 1; game < GameCount(); ++game)
        if (Acts(game) && !Held(game).SameView(Held(0))) ++disagreeing;
    return disagreeing;
}

// Reading resets the counters, so each stale message is reported once: counters 2, 0 and 1 give 2
// games and 3 messages.
DeliveredGoals::StaleCount DeliveredGoals::TakeStale() {
    StaleCount count;
    for (Game& game : games_) {
        if (game.staleSinceTaken > 0) ++count.games;
        count.messages += game.staleSinceTaken;
        game.staleSinceTaken = 0;
    }
    return count;
}

}  // namespace sim
