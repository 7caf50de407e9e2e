#include "checks/OutlineCheck.h"

#include "checks/OutlineJudge.h"
#include "match/SimulatedMatch.h"

namespace sim {

void OutlineCheck::OnKickoffEnd(SimulatedMatch& match, const KickoffEnd& end) {
    const DeliveredGoals& delivered = match.delivered();
    for (int game = 0; game < match.GameCount(); ++game)
        for (std::string& wrong : JudgeGameWalls("game " + std::to_string(game + 1),
                                                 end.games[static_cast<size_t>(game)], delivered.Held(game),
                                                 delivered.Acts(game)))
            Found(Violation::Kind::Outline, std::move(wrong));
}

}  // namespace sim
