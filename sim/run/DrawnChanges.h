#pragma once
// Settings a player changes while a kickoff is being played (--changes), through a game's console
// or with a click on a box of its settings page: drawn from the seed and the kickoff alone. A change comes between two of the kickoff's shots;
// the outlines it asks for are judged from the tick it takes effect, and a switch changed in the
// match host's game must go out to every game at once.
#include <cstdint>
#include <optional>
#include <string>

namespace sim {

struct DrawnChange {
    int afterShot = 1;   // taken once this shot of the kickoff is over (from 1)
    int game = 0;        // from 0: the match host's
    std::string variable;
    // Through the console. A change always changes something: the runner sets a switch to its
    // other state, and a number or colour the variable already holds to another.
    std::string value;
    // Set: a click on the box with this label on the game's settings page; for the colour, the
    // colour `value` picked in the picker its swatch opens (PickColourOnPage).
    std::string pageLabel;
    std::string Command() const { return variable + " " + value; }
};

// The change for kickoff `kickoff`, if it has one: each kickoff has one with chance `rate`.
std::optional<DrawnChange> DrawChange(std::uint32_t seed, int kickoff, double rate, int games, int shotsPerKickoff);

}  // namespace sim
