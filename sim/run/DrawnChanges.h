#pragma once
// Settings a player changes while a kickoff is being played (--changes), through a game's console
// or with a click on a box of its settings page (ChangeKinds.h): drawn from the seed and the
// kickoff alone. A change comes between two of the kickoff's shots; the outlines it asks for are
// judged from the tick it takes effect, and a switch changed in the match host's game must go out
// to every game at once.
#include <cstdint>
#include <optional>
#include <string>

#include "run/ChangeKinds.h"

namespace sim {

struct DrawnChange {
    int afterShot = 1;   // taken once this shot of the kickoff is over (from 1)
    int game = 0;        // from 0: the match host's
    int kind = 0;        // its row of kChangeKinds
    // A number or colour to set through the console; a switch is set to its other state ("1"), or
    // to another number that is on ("2", "-1": flit_post_render only), and a value the variable
    // already holds is moved (MatchRunner::ChangeSetting).
    std::string value;
    // A colour picked in the picker that the settings page's colour swatch opens
    // (kColourSwatchLabel), rather than typed into the console.
    bool pickedOnPage = false;
    // With pickedOnPage: the colour the variable holds when the change is made is picked, `value`
    // left aside. The picker then reports no change, and the page writes nothing.
    bool pickHeld = false;

    const ChangeKind& Kind() const { return kChangeKinds[static_cast<size_t>(kind)]; }
    bool operator==(const DrawnChange& o) const {
        return afterShot == o.afterShot && game == o.game && kind == o.kind && value == o.value &&
               pickedOnPage == o.pickedOnPage && pickHeld == o.pickHeld;
    }
};

// One colour change in this many, in turn, picks the held colour on the page (DrawChange).
inline constexpr std::uint32_t kHeldPickRounds = 8;

// The change for kickoff `kickoff`, if it has one: each kickoff has one with chance `rate`.
std::optional<DrawnChange> DrawChange(std::uint32_t seed, int kickoff, double rate, int games, int shotsPerKickoff);

}  // namespace sim
