/*
 * Adds up a run's results in one Totals as the run reports them. Begin stores the fault setting,
 * which OnKickoffEnd needs to work out convergence; the shot, outcome, kickoff and violation calls
 * then raise counters event by event. End overwrites the fields measured elsewhere, so those keep
 * their defaults until it is called.
 */
#include "run/RunTally.h"

namespace sim {

void RunTally::Begin(const RunStart& start) {
    totals_.faultsUntil = start.faultsUntil;
    totals_.clientsTakingNoPart = start.clientsTakingNoPart;
}

void RunTally::OnShot(SimulatedMatch&, const KickoffRecord&, const ShotRecord&) { ++totals_.shots; }

void RunTally::OnOutcome(SimulatedMatch&, const KickoffRecord&, const ShotRecord& shot) {
    // The enum's value is the index, so kOutcomeCount must stay above the largest Outcome, now
    // FreeBallGoal at 7.
    ++totals_.outcomes[static_cast<int>(shot.outcome)];
}

void RunTally::OnKickoffEnd(SimulatedMatch&, const KickoffRecord& kickoff) {
    ++totals_.kickoffs;
    if (!kickoff.agree()) ++totals_.kickoffsInDisagreement;
    totals_.disagreements += kickoff.gamesDisagreeing;
    totals_.staleOverwrites += kickoff.staleMessages;
    if (kickoff.staleMessages > 0) ++totals_.kickoffsWithStale;
    // Set once and kept even if games disagree again later: with faultsUntil 3, agreement first at
    // kickoff 5 gives 2.
    if (totals_.faultsUntil >= 0 && totals_.kickoffsToConverge < 0 && kickoff.number > totals_.faultsUntil &&
        kickoff.agree())
        totals_.kickoffsToConverge = kickoff.number - totals_.faultsUntil;
}

void RunTally::OnViolation(const Violation& violation) {
    ++totals_.violations;
    ++totals_.violationsByKind[static_cast<int>(violation.kind)];
    if (violation.kind == Violation::Kind::Outline) ++totals_.outlineMismatches;
    if (violation.kind == Violation::Kind::ForgedSender) ++totals_.forgeriesTaken;
    if (violation.kind == Violation::Kind::RelaySearch) ++totals_.relaySearchFaults;
}

void RunTally::End(const RunEnd& end) {
    totals_.ruleActions = end.metrics.ruleActions;
    totals_.probes = end.metrics.probes;
    totals_.framesJudged = end.metrics.framesJudged;
    totals_.spotsChecked = end.metrics.spotsChecked;
    totals_.spotUniformity = end.metrics.spotUniformity;
    totals_.forgedMessages = end.forgedMessages;
    totals_.relay = end.relay;
    totals_.simulatedSeconds = end.simulatedSeconds;
    totals_.wallSeconds = end.wallSeconds;
}

}  // namespace sim
