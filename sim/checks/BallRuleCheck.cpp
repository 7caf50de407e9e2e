/*
 * Wraps each tick in the judge's two calls and reports any mismatch.
 */
#include "checks/BallRuleCheck.h"

#include "match/SimulatedMatch.h"

namespace sim {

void BallRuleCheck::BeforeTick(SimulatedMatch& match) { judge_.BeforeTick(match.authority()); }

void BallRuleCheck::AfterTick(SimulatedMatch& match) {
    // Game 0's goals are read after the tick, so this tick's deliveries count.
    if (auto wrong = judge_.AfterTick(match.authority(), match.delivered().Held(0),
                                      match.HostBackWall()))
        Found(Violation::Kind::BallRule, std::move(*wrong), true);
}

}  // namespace sim
