#pragma once
// The ball rule in the match host's game, judged tick by tick (BallRuleJudge) against the goals
// its delivered messages give it and its flit_post_back as its console has it.
#include "checks/BallRuleJudge.h"
#include "checks/Check.h"

namespace sim {

class BallRuleCheck : public Check {
public:
    void BeforeTick(SimulatedMatch& match) override;
    void AfterTick(SimulatedMatch& match) override;
    void AddMetrics(CheckMetrics& metrics) const override { metrics.ruleActions += judge_.RuleActions(); }

private:
    BallRuleJudge judge_;
};

}  // namespace sim
