#pragma once
// Ground truth of a simulated match: every message the relay delivers to each game, and the goal
// state each game must hold from them, replayed with the message rules and the receiver's checks
// (a game acts only in a match it plays in; a sender must be a live player of that match; the
// match host's own game takes goal changes only from its own player). Needs nothing from the
// plugin: it listens where the relay hands messages to the game.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "model/GoalMessages.h"

namespace host {
class Host;
struct RelayDelivery;
}  // namespace host

namespace sim {

// One message as a game was delivered it.
struct DeliveredMessage {
    int game = 0;              // from 0; 0 is the match host's game
    double time = 0.0;         // the game's clock when it was delivered
    std::uint64_t tick = 0;    // the game's tick that delivered it, from 1
    int senderPlayerId = -1;   // the sending game's player, -1 none
    // A relay fault made it up from a sender this game refuses (SenderForgery): its sender is the
    // player of this game whose handle the forged sender field holds, -1 when it names no live
    // player here (a car, the ball, "0", none...).
    bool forged = false;
    // Made up by the relay in the name of a sender this game accepts: a peer's message in another
    // form (MalformedPeer). Not forged.
    bool peer = false;
    std::string envelope;      // as the sender wrote it
    // As the relay wrote it into the game's NETCODE_Message_In: a sender field behind the tag, the
    // handle of the sending player in this game (the forged one, none when a forgery holds none).
    std::string relayed;
    std::uintptr_t senderHandle = 0;  // that field's handle; 0: "0" or no field
    int sentInKickoff = 0;     // 0: before the first kickoff
    bool applied = false;      // it changed (or set again) the game's goal state
    bool stale = false;        // applied over a value from a later kickoff
};

class DeliveredGoals {
public:
    using MessageListener = std::function<void(const DeliveredMessage&)>;

    DeliveredGoals() = default;
    // The games' links call back into this object: it stays where it is.
    DeliveredGoals(const DeliveredGoals&) = delete;
    DeliveredGoals& operator=(const DeliveredGoals&) = delete;

    // Follows `game`'s deliveries from now on. The host must outlive this object or Forget it.
    void Follow(int index, host::Host& game);
    void ForgetAll();

    // A kickoff countdown begins; messages the network is handed from `firstSendIndex` on belong
    // to it. Kickoffs begin in rising order; what is kept of the older ones is only what a message
    // still waiting for a followed game needs.
    void BeginKickoff(int number, std::uint64_t firstSendIndex);
    // `game`'s plugin library was opened again: its fresh module holds no goals (both ends off, the
    // spots at 0) until the messages delivered from now on.
    void StartedOver(int game);

    int GameCount() const { return static_cast<int>(games_.size()); }
    const HeldGoals& Held(int game) const { return games_[static_cast<size_t>(game)].held; }
    // Whether the plugin in that game acts at all now: a local match, or an online match of
    // playlist 24, and no replay shown.
    bool Acts(int game) const;
    // Games that take part and hold a view other than the match host's.
    int GamesDisagreeing() const;

    // Since the last call: how many games applied a stale message, and how many such messages.
    struct StaleCount {
        int games = 0;
        int messages = 0;
    };
    StaleCount TakeStale();

    void SetMessageListener(MessageListener listener) { listener_ = std::move(listener); }

private:
    struct Game {
        host::Host* host = nullptr;
        HeldGoals held;
        // Per end: the kickoff of the message that set the switch and the spot last.
        int switchKickoff[2] = {0, 0};
        int spotKickoff[2] = {0, 0};
        int staleSinceTaken = 0;
    };

    void OnDelivered(int index, const host::RelayDelivery& delivery);
    bool Accepts(const Game& game, int senderPlayerId) const;
    int KickoffOfSend(std::uint64_t sendIndex) const;

    std::vector<Game> games_;
    // Index k: the first send of kickoff kickoffsDropped_ + k + 1. The kickoffs dropped began at or
    // before the oldest send any followed game may still be handed.
    std::vector<std::uint64_t> kickoffFirstSend_;
    int kickoffsDropped_ = 0;
    MessageListener listener_;
};

}  // namespace sim
