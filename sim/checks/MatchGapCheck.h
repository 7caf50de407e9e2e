#pragma once
// A client's match context that the host cannot give for a while, as between two matches or while
// one loads, or none at all while its player is in the menus. After every kickoff one online client
// in turn has, by kickoff: no online game to give (kickoffs 1, 4, 7...: IsInOnlineGame true,
// GetOnlineGame null), an online game without a playlist (2, 5, 8...), or no match at all (3, 6,
// 9...: IsInOnlineGame false, GetOnlineGame and GetGameEventAsServer null); kickoffs 1 to 3 take the
// first client, 4 to 6 the next, and so on round the clients, so that a run of three kickoffs plays
// all three and a kickoff costs one client's probes. Each way the plugin has no match to act on
// (NothingActs.h); the client then has its match back as it was. The match host runs its match
// itself and never lacks one.
#include "checks/Check.h"

namespace sim {

class MatchGapCheck : public Check {
public:
    void OnKickoffEnd(SimulatedMatch& match, const KickoffEnd& end) override;
    // Its probes and frames are not added to the run's counts, as the goal replay's are not: a run
    // recorded before these gaps were played must replay to the same summary.
};

}  // namespace sim
