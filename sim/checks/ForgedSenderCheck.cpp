/*
 * Turns each problem the forgery probe returns into a ForgedSender finding.
 */
#include "checks/ForgedSenderCheck.h"

namespace sim {

void ForgedSenderCheck::OnKickoffStart(SimulatedMatch&, int) {
    for (std::string& problem : forgery_.Probe()) Found(Violation::Kind::ForgedSender, std::move(problem));
}

}  // namespace sim
