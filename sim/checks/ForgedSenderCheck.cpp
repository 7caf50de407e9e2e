#include "checks/ForgedSenderCheck.h"

namespace sim {

// The forgeries arrive on the tick after they were handed: this is that tick.
void ForgedSenderCheck::AfterTick(SimulatedMatch&) {
    if (!forgery_.JustDelivered()) return;
    for (std::string& problem : forgery_.Probe()) Found(Violation::Kind::ForgedSender, std::move(problem));
}

}  // namespace sim
