#pragma once
// Probes where every game of the match lets a goal in and where it sends the ball back, at both
// ends, against the goals its delivered messages give it.
//
// A probe puts the game's ball just past a back-wall plane, moving outward, fires the car-input
// event once per car (as the game does between two steps, with nothing moving and the clock
// standing), sees what the hooks did, and puts the ball back as it was. What each game must do
// follows the ball rule: at a switched-on end, in a game whose plugin takes part, the match host
// counts a goal strictly inside the relocated goal and sends the ball back anywhere else on the
// plane; an online client sends it back everywhere on the plane and logs "within goal" for each
// car that finds it inside. At a switched-off end, or where the plugin takes no part, nothing
// happens. The points: each edge of the relocated goal exactly, and half a unit outside and inside
// it, and its centre; the match host is probed only where no goal may count (it would count one
// for real), its inside points are judged by the run's shots.
#include <string>
#include <vector>

#include "checks/Violation.h"
#include "model/GoalMessages.h"

namespace host {
class Host;
}

namespace sim {

struct ProbeResult {
    int probes = 0;                   // points probed
    std::vector<std::string> wrong;   // what the game did against the rule, one line each
    std::vector<FailedProbe> failed;  // the same points, one each, by point, expected and outcome
};

// `held`: what the game's delivered messages give it; `takesPart`: its plugin acts in this match.
// The planes are Y = ±(the game's own flit_post_back, read now), at zero and below too, where the
// positive-Y end's plane lies on or past the negative-Y one's.
ProbeResult ProbeGoals(host::Host& game, const HeldGoals& held, bool takesPart);

// Probes every point of both ends (inside ones too), ball parked or not, where the game must do
// nothing at all whatever its goals: while it shows a replay. `context` ends each wrong line ("while
// the goal's replay is shown").
ProbeResult ProbeWhereNothingActs(host::Host& game, const HeldGoals& held, const std::string& context);

}  // namespace sim
