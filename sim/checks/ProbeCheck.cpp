/*
 * Compares, as each kickoff starts, the goals of every game with what was delivered to that game.
 * A game with wrong probes yields one finding, which quotes the first and counts the others.
 */
#include "checks/ProbeCheck.h"

#include "checks/GoalProbes.h"
#include "match/SimulatedMatch.h"

namespace sim {

void ProbeCheck::OnKickoffStart(SimulatedMatch& match, int) {
    const DeliveredGoals& delivered = match.delivered();
    for (int game = 0; game < match.GameCount(); ++game) {
        const ProbeResult result = ProbeGoals(match.game(game), delivered.Held(game), delivered.Acts(game));
        probes_ += result.probes;
        if (result.wrong.empty()) continue;
        std::string what = "game " + std::to_string(game + 1) + ": " + result.wrong.front();
        if (result.wrong.size() > 1)
            what += " (and at " + std::to_string(result.wrong.size() - 1) + " more of its probes)";
        Finding finding{Violation::Kind::Probe, std::move(what)};
        finding.probes = result.failed;
        // The finding carries all failed probes, numbered by game from 1 like its text.
        for (FailedProbe& failed : finding.probes) failed.game = game + 1;
        Found(std::move(finding));
    }
}

}  // namespace sim
