#pragma once
// Whether a message the match host's game sends now may stand in for one a recording has: a goal
// spot is drawn anew on every run, anything else it sends follows from its settings and must be
// the same text. Replay and carried contents both go by it.
#include <string>

namespace sim {

bool SameKind(const std::string& sent, const std::string& recorded);

}  // namespace sim
