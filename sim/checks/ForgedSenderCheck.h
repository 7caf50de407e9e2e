#pragma once
// With forged senders, every game's outlines read right after the forgeries reached it, against
// the goals its genuine messages give it (SenderForgery::Probe).
#include "checks/Check.h"
#include "match/SenderForgery.h"

namespace sim {

class ForgedSenderCheck : public Check {
public:
    explicit ForgedSenderCheck(SenderForgery& forgery) : forgery_(forgery) {}
    void OnKickoffStart(SimulatedMatch& match, int kickoff) override;

private:
    SenderForgery& forgery_;
};

}  // namespace sim
