#pragma once
// A colour picked on a game's settings page as a player picks it: a click on the swatch left of
// "Line Color" opens the picker, each of its R, G, B and A fields is typed into (a Ctrl+click turns
// a field into text, then the number and Enter), and a click on the page's title bar closes it.
// What the player typed is the ground truth the settings variable is held to.
#include <string>

namespace host {
class Host;
}  // namespace host

namespace sim {

// The label the page shows beside the colour's swatch.
inline constexpr const char* kColourLabel = "Line Color";

// Picks `colour` ("#RRGGBBAA", each component typed as a whole number from 0 to 255) on `game`'s
// settings page, opening the page when it is not open. False when the swatch or a field was not
// found where the page drew it; what was typed until then stays typed.
bool PickColourOnPage(host::Host& game, const std::string& colour);

}  // namespace sim
