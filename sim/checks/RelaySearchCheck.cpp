/*
 * Keeps the run going while any game's search is still open, then reports every problem
 * JudgeRelaySearch names as its own finding.
 */
#include "checks/RelaySearchCheck.h"

#include "match/SimulatedMatch.h"
#include "model/RelaySearch.h"

namespace sim {

// Each game is measured by its own scheduler's clock.
bool RelaySearchCheck::AwaitsMoreTicks(SimulatedMatch& match) {
    for (int game = 0; game < match.GameCount(); ++game)
        if (!RelaySearchOver(match.relaySearch(game), match.game(game).scheduler().Now())) return true;
    return false;
}

void RelaySearchCheck::OnFinish(SimulatedMatch& match) {
    for (int game = 0; game < match.GameCount(); ++game)
        for (const std::string& problem : JudgeRelaySearch(match.relaySearch(game)))
            Found(Violation::Kind::RelaySearch, "game " + std::to_string(game + 1) + ": " + problem);
}

}  // namespace sim
