#pragma once
// A relay fault: goal messages forged from senders the receiving game's rules refuse, with contents
// that would move or switch its goals. Each game is handed them through its own relay, exactly as
// a sent message arrives, and DeliveredGoals refuses them by the same rules, so the goals a game
// must hold stay as its genuine messages left them. Whether the game kept them is read from what
// it draws (Probe) and, in the match host's game, from how the ball rule treats the kickoff's shots.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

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
const char* ForgedSenderName(ForgedSender sender);

// The contents that would change `held` the most if applied, per end: its switch flipped and its
// spot moved about 2000 units across and 600 up or down, still where spots are drawn.
std::vector<std::string> ForgedContents(const HeldGoals& held);

class SenderForgery {
public:
    explicit SenderForgery(SimulatedMatch& match);

    // Hands every game whose relay is open each forged content from each sender kind that applies
    // to it; they arrive on the game's next tick. Returns how many messages were handed.
    int Forge();
    // After that tick: each game's outlines against the goals its genuine messages give it, one
    // sentence per end that differs. Nothing when outlines are not drawn or cannot be read.
    std::vector<std::string> Probe();

private:
    // False when the kind does not apply to that game; else `field` is the sender field to write,
    // nothing for none at all.
    bool SenderField(int game, ForgedSender kind, std::optional<std::uintptr_t>& field) const;

    SimulatedMatch& match_;
    std::vector<std::uintptr_t> leftPlayers_;  // per game: a stale player handle
};

}  // namespace sim
