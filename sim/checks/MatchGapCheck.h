#pragma once
// A client's match context that the host cannot give for a while, as between two matches or while
// one loads. After every kickoff one online client has no online game to give (odd kickoffs:
// IsInOnlineGame true, GetOnlineGame null) or an online game without a playlist (even kickoffs);
// kickoffs 1 and 2 take the first client, 3 and 4 the next, and so on round the clients, so that a
// run of two kickoffs plays both and a kickoff costs one client's probes. Either way the plugin has
// no match to act on (NothingActs.h); the client then has its match back as it was. The match host
// runs its match itself and never lacks one.
#include "checks/Check.h"

namespace sim {

class MatchGapCheck : public Check {
public:
    void OnKickoffEnd(SimulatedMatch& match, const KickoffEnd& end) override;
    // Its probes and frames are not added to the run's counts, as the goal replay's are not: a run
    // recorded before these gaps were played must replay to the same summary.
};

}  // namespace sim
