// Games must agree again once the relay is clean: judged at the end of the first kickoff that begins
// after everything sent with the faults is out of the network.
#include "checks/ConvergenceCheck.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "host/Host.h"
#include "match/MalformedPeer.h"
#include "match/SimulatedMatch.h"
#include "model/Ends.h"
#include "options/RelayFaultTable.h"

namespace sim {

namespace {

// The spot is worded only for an end that is on; a switched-off end reads just "off", whatever x
// and z it still holds.
std::string EndText(const HeldEnd& end, int which) {
    return GoalName(which) + (end.on ? " at (" + std::to_string(end.x) + ", " + std::to_string(end.z) + ")" : " off");
}

std::string HeldText(const HeldGoals& held) {
    return EndText(held.negativeY, -1) + ", " + EndText(held.positiveY, 1);
}

std::string Seconds(double seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f s", seconds);
    return text;
}

}  // namespace

// With a delay rate of 0 the longest delay doesn't matter and the result is 0; with any rate above
// 0 it is at least 1, even for a longest delay of 0.
int FaultDrainTicks(int maxDelayTicks, double delayRate) {
    return delayRate > 0.0 ? std::max(1, maxDelayTicks) : 0;
}

// With drainTicks 8, a countdown 8 ticks after the stop passes even if the summed clock reads
// slightly less, while one 7 ticks after fails the 7.5-tick threshold. With 0, the countdown that
// saw the stop passes itself.
bool BeginsAfterFaultsDrained(double countdown, double stoppedAt, int drainTicks) {
    // The clock is a sum of ticks: half a tick takes its rounding.
    return countdown - stoppedAt >= (drainTicks - 0.5) * host::kTickSeconds;
}

void ConvergenceCheck::OnCountdown(SimulatedMatch& match, int kickoff) {
    const host::RelayFaults& faults = match.network().faults();
    const bool on = AnyRelayFaults(faults);
    const double now = match.game(0).scheduler().Now();
    // Only the first change from on to off is kept. drainTicks_ still holds the value from the
    // last countdown with faults, because the line below updates it only while they are on.
    if (faultsOn_ && !on && !stop_) stop_ = Stop{kickoff, now, drainTicks_};
    faultsOn_ = on;
    if (on) drainTicks_ = FaultDrainTicks(faults.maxDelayTicks, faults.delayRate);

    // Must follow the recording of stop_, so that with nothing to drain the same kickoff can be
    // judged.
    judgeThisKickoff_ = stop_ && !judged_ && BeginsAfterFaultsDrained(now, stop_->time, stop_->drainTicks);
    countdownAt_ = now;
    relayOpen_.assign(static_cast<size_t>(match.GameCount()), false);
    handedPeer_.assign(static_cast<size_t>(match.GameCount()), false);
    for (int game = 0; game < match.GameCount(); ++game)
        relayOpen_[static_cast<size_t>(game)] = match.game(game).network().relayOpen();
}

void ConvergenceCheck::OnKickoffStart(SimulatedMatch& match, int kickoff) {
    if (peer_ != nullptr)
        for (const MalformedPeer::Handed& handed : peer_->handed())
            if (handed.game >= 0 && static_cast<size_t>(handed.game) < handedPeer_.size())
                handedPeer_[static_cast<size_t>(handed.game)] = true;
    if (!judgeThisKickoff_) return;
    judgeThisKickoff_ = false;
    // Set before the relay test below, so a kickoff that is due uses up the run's one judgement
    // even if it compares nothing.
    judged_ = true;
    // Nothing was ever sent where the match host's relay is not open: every game holds what it held.
    if (relayOpen_.empty() || !relayOpen_[0]) return;
    const DeliveredGoals& delivered = match.delivered();
    const HeldGoals& host = delivered.Held(0);
    for (int game = 1; game < match.GameCount(); ++game) {
        const size_t g = static_cast<size_t>(game);
        // A peer's messages rule a game out only when they reached one side: if both this game and
        // the match host's got them, or neither did, the two are still compared.
        if (!relayOpen_[g] || handedPeer_[g] != handedPeer_[0] || !delivered.Acts(game)) continue;
        const HeldGoals& held = delivered.Held(game);
        if (held.SameView(host)) continue;
        const double drained = stop_->drainTicks * host::kTickSeconds;
        Found(Violation::Kind::Convergence,
              "game " + std::to_string(game + 1) + " holds " + HeldText(held) + " where the match host's game holds " +
                  HeldText(host) + " as kickoff " + std::to_string(kickoff) + "'s first shot is taken; it began " +
                  Seconds(countdownAt_ - stop_->time) + " after the relay's faults stopped (kickoff " +
                  std::to_string(stop_->kickoff) + "'s countdown), and everything sent with them was delivered or lost " +
                  Seconds(drained) + " after they stopped: this kickoff's own messages have reached every game since, "
                  "so the games must agree");
    }
}

}  // namespace sim
