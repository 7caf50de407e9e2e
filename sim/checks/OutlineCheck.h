#pragma once
// At every kickoff's end, what each game draws facing both walls, line by line (OutlineJudge),
// against its delivered goals and its own settings, judged from the frames the runner rendered.
#include "checks/Check.h"

namespace sim {

class OutlineCheck : public Check {
public:
    void OnKickoffEnd(SimulatedMatch& match, const KickoffEnd& end) override;
};

}  // namespace sim
