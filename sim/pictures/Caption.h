#pragma once
// The words under a picture: which game and whose it is, which kickoff, which end is shown, and for
// a shot where it was aimed and what became of it. A picture should explain itself to someone who
// has not read the run's output.
#include <string>
#include <vector>

#include "run/RunRecords.h"

namespace sim {

// The game's place in the match: game 0 is the match host's.
std::string GameLine(int game, int gameCount);

// A kickoff picture: `game` seen from behind the negative-Y end, both back walls in view.
std::vector<std::string> KickoffCaption(int game, int gameCount, const KickoffRecord& kickoff);

// A shot picture in the match host's game: aimed at `shot.shot.end`'s back wall.
std::vector<std::string> ShotCaption(int gameCount, const ShotRecord& shot);


}  // namespace sim
