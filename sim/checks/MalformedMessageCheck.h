#pragma once
// A peer's goal messages in forms the match host's plugin never writes (MalformedPeer), judged the
// tick they arrived: each game that reads them must log exactly the error lines the rules give
// its rejected contents, and draw the goals the rules give all of them (ReadContent). A game
// that already drew other goals than its delivered ones just before them is off whatever their
// form: its drawing is left to the outline and probe checks. The probes and the ball rule judge the
// same goals for the rest of the kickoff.
#include "checks/Check.h"
#include "match/MalformedPeer.h"

namespace sim {

class MalformedMessageCheck : public Check {
public:
    explicit MalformedMessageCheck(MalformedPeer& peer) : peer_(peer) {}
    void OnKickoffStart(SimulatedMatch& match, int kickoff) override;

private:
    MalformedPeer& peer_;
};

}  // namespace sim
