#pragma once
// A relay fault: goal messages forged from senders the receiving game's rules refuse, with contents
// that would move or switch its goals. Each game is handed them through its own relay, exactly as
// a sent message arrives, and DeliveredGoals refuses them by the same rules, so the goals a game
// must hold stay as its genuine messages left them. Whether the game kept them is read from what
// it draws just before and just after the tick that delivers them (Probe): only a change there is
// theirs, a game whose goals were already off before them is the outline and probe checks' finding.
// In the match host's game the ball rule judges the kickoff's shots as well.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "match/GoalSighting.h"
#include "model/DeliveredGoals.h"
#include "model/GoalMessages.h"
#include "options/SimOptions.h"

namespace sim {

class SimulatedMatch;

enum class ForgedSender {
    OtherGamesPlayer,   // the handle of a player of another game of the match
    PlayerWhoLeft,      // the stale handle of a player who joined this game and left
    Car,                // the handle of this game's own car
    Ball,               // the handle of the ball
    Zero,               // the sender field "0"
    NoField,            // no sender field at all: "[Flitpost]content"
    NotTheLocalPlayer,  // in the game that runs the match: a live player who is not its own
};
inline constexpr ForgedSender kForgedSenders[] = {
    ForgedSender::OtherGamesPlayer, ForgedSender::PlayerWhoLeft, ForgedSender::Car,
    ForgedSender::Ball,             ForgedSender::Zero,          ForgedSender::NoField,
    ForgedSender::NotTheLocalPlayer};

// The contents that would change `held` the most if applied, per end: its switch flipped and its
// spot moved about 2000 units across and 600 up or down, still where spots are drawn.
std::vector<std::string> ForgedContents(const HeldGoals& held);

class SenderForgery {
public:
    explicit SenderForgery(SimulatedMatch& match);

    // Reads what every game draws, then hands every game whose relay is open each forged content
    // from each sender kind that applies to it; they arrive on the game's next tick. Returns how
    // many messages were handed.
    int Forge();
    // Told of every message delivered to a game: one the game takes from an accepted sender in the
    // tick that delivers the forgeries may change its goals too, so that game is not judged then.
    void Delivered(const DeliveredMessage& message);
    // The tick just played delivered the last Forge's messages, and Probe has not been asked since.
    bool JustDelivered() const;
    // After the tick that delivers the forgeries: what each game draws now against what it drew
    // just before them, one sentence per end whose outline appeared, vanished or moved. Nothing for
    // a game whose outlines are not drawn or cannot be read, or that was handed a message from an
    // accepted sender in that tick, or whose delivered goals changed with it.
    std::vector<std::string> Probe();

private:
    // False when the kind does not apply to that game; else `field` is the sender field to write,
    // nothing for none at all.
    bool SenderField(int game, ForgedSender kind, std::optional<std::uintptr_t>& field) const;

    // A game as the forgeries were handed to it.
    struct Before {
        std::optional<SightedGoals> drawn;
        HeldGoals held;
        bool acts = false;
        int handed = 0;                    // forgeries handed to it
        std::uint64_t deliveringTick = 0;  // the game's tick that delivers them (DeliveredMessage::tick)
        bool othersDelivered = false;      // a message from an accepted sender came in that tick too
    };

    SimulatedMatch& match_;
    std::vector<std::uintptr_t> leftPlayers_;  // per game: a stale player handle
    std::vector<Before> before_;               // per game, from the last Forge
    std::uint64_t forgedAtStep_ = 0;           // the match host's world step as they were handed
    bool awaitsProbe_ = false;
};

}  // namespace sim
