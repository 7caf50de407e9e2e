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
    // Ticks where the ball rule had to score or send the ball back.
    static constexpr MetricName kRuleActions = Counted("rule_actions", nullptr);
    static constexpr MetricName kMetrics[] = {kRuleActions};
    std::vector<Metric> Metrics() const override { return {{kRuleActions, judge_.RuleActions()}}; }

private:
    BallRuleJudge judge_;
};

}  // namespace sim
