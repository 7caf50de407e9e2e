#pragma once
// Judges a game whose plugin has no match to act on at this moment (a replay shown, a match context
// the host cannot give): no ball may be sent back, no goal counted or found inside a relocated goal
// (probed at every point of both ends, against the goals its delivered messages give it), and no
// outline drawn (seen facing both walls).
#include <string>
#include <vector>

#include "checks/Check.h"

namespace sim {

class SimulatedMatch;

// `context` ends each probe's line ("while the goal's replay is shown"); `whyNothing` says why no
// outline may show ("the goal's replay is being shown").
std::vector<Check::Finding> JudgeNothingActs(SimulatedMatch& match, int game, const std::string& context,
                                             const std::string& whyNothing);

}  // namespace sim
