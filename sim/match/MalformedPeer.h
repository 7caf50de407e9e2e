#pragma once
// A peer whose goal messages are not the ones the match host's plugin writes (another version of
// the plugin, or a player typing into the relay's variable): at each kickoff every game is handed,
// through its own relay and from the match host's player (a sender every game accepts), contents
// in other forms that move the goals, then contents the rules reject or ignore (PeerContents).
// DeliveredGoals reads them by the same rules, so the goals each game must hold follow. What each
// game logged while it read them, and what it drew just before, are kept for the check
// (MalformedMessageCheck).
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "match/GoalSighting.h"
#include "model/GoalMessages.h"
#include "options/SimOptions.h"

namespace sim {

class SimulatedMatch;

class MalformedPeer {
public:
    MalformedPeer(SimulatedMatch& match, const SimOptions& options);

    // Hands every game whose plugin listens to its relay the kickoff's contents; they arrive on
    // the game's next tick. Returns how many messages were handed.
    int Hand(int kickoff);

    struct Handed {
        int game = 0;
        std::vector<std::string> contents;  // in the order handed
        std::uint64_t consoleLinesBefore = 0;
        // Just before: what the game drew (nothing when it draws no goals or they cannot be read),
        // and the goals its delivered messages gave it then.
        std::optional<SightedGoals> drawnBefore;
        HeldGoals heldBefore;
        bool actsBefore = false;
    };
    // What the last Hand gave each game, and where its console and its drawing stood just before.
    const std::vector<Handed>& handed() const { return handed_; }
    // The lines `game`'s console logged since the last Hand.
    std::vector<std::string> LinesSinceHanded(const Handed& handed) const;

private:
    // Whether the game's plugin must be listening to its relay now: the relay was there as the
    // plugin loaded, or has been for a whole search period since.
    bool Listening(int game);

    SimulatedMatch& match_;
    bool relayAtStart_;
    std::vector<std::optional<double>> relaySeenAt_;  // per game: first seen loaded, at a kickoff
    std::vector<Handed> handed_;
};

}  // namespace sim
