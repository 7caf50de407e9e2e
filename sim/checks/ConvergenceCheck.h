#pragma once
// Liveness once the relay is clean (--faults-until): games that disagreed while the relay lost,
// delayed or reordered messages must agree again within a bound the relay's own rules give. Every
// message sent while the faults were on is delivered or dropped at most the longest delay after they
// stopped (a message is due 1 to 1 + max-delay ticks after it is sent, and a clean relay delivers on
// the next tick, in the order sent), so the four messages of the first kickoff whose countdown
// begins that long after the stop reach every game after anything older: as that kickoff's first
// shot is taken, its countdown's messages delivered, every game that takes part must hold the match
// host's game's goals. (Not at its end: a switch set in its last tick may still be on its way to one
// game there.) Judged there once; a game is left out when nothing the relay's rules promise reaches
// it (its relay not open at that countdown), or when a peer's messages in other forms came to it and
// not to the match host's game, or the other way round.
#include <optional>
#include <vector>

#include "checks/Check.h"

namespace sim {

class MalformedPeer;

// Ticks after the faults stopped by which the relay has delivered or dropped everything sent with
// them: the longest delay when messages may be delayed, none when they may not.
int FaultDrainTicks(int maxDelayTicks, double delayRate);

// Whether a kickoff whose countdown began at `countdown` lies within the bound: at least
// `drainTicks` ticks after the faults stopped at `stoppedAt` (both on the match host's clock).
bool BeginsAfterFaultsDrained(double countdown, double stoppedAt, int drainTicks);

class ConvergenceCheck : public Check {
public:
    // `peer`: the run's peer with messages in other forms, or null.
    explicit ConvergenceCheck(const MalformedPeer* peer) : peer_(peer) {}

    void OnCountdown(SimulatedMatch& match, int kickoff) override;
    void OnKickoffStart(SimulatedMatch& match, int kickoff) override;

private:
    struct Stop {
        int kickoff = 0;     // the first kickoff without faults
        double time = 0.0;   // its countdown
        int drainTicks = 0;
    };

    const MalformedPeer* peer_;
    bool faultsOn_ = false;      // as the last countdown began
    int drainTicks_ = 0;         // of the faults as they were then
    std::optional<Stop> stop_;
    bool judged_ = false;
    bool judgeThisKickoff_ = false;
    double countdownAt_ = 0.0;
    std::vector<bool> relayOpen_;    // per game, as this kickoff's countdown began
    std::vector<bool> handedPeer_;   // per game, a peer's messages came to it this kickoff
};

}  // namespace sim
