#pragma once
// With forged senders, every game's outlines read right after the tick that delivered the
// forgeries, against what it drew just before them (SenderForgery::Probe): only what the forgeries
// could have changed is judged here, before a peer's messages of the same kickoff arrive.
#include "checks/Check.h"
#include "match/SenderForgery.h"

namespace sim {

class ForgedSenderCheck : public Check {
public:
    explicit ForgedSenderCheck(SenderForgery& forgery) : forgery_(forgery) {}
    void OnDelivered(const DeliveredMessage& message) override { forgery_.Delivered(message); }
    void AfterTick(SimulatedMatch& match) override;

    // The run's violations where forgeries changed what a game draws.
    static constexpr MetricName kTaken = ViolationsOf(Violation::Kind::ForgedSender, "forgeries_taken");
    static constexpr MetricName kMetrics[] = {kTaken};

private:
    SenderForgery& forgery_;
};

}  // namespace sim
