/*
 * Turns the run's events into one set of totals, counting shots, kickoffs and violations as they
 * are reported. Begin has to come before the first kickoff ends, because OnKickoffEnd measures
 * convergence from faultsUntil. End adds metrics to the sums already held, so a second call would
 * count them twice.
 */
#include "run/RunTally.h"

#include <algorithm>
#include <string_view>

namespace sim {

void RunTally::Begin(const RunStart& start) {
    totals_.faultsUntil = start.faultsUntil;
    totals_.clientsTakingNoPart = start.clientsTakingNoPart;
}

void RunTally::OnShot(SimulatedMatch&, const KickoffRecord&, const ShotRecord&) { ++totals_.shots; }

void RunTally::OnOutcome(SimulatedMatch&, const KickoffRecord&, const ShotRecord& shot) {
    ++totals_.outcomes[static_cast<int>(shot.outcome)];
}

void RunTally::OnKickoffEnd(SimulatedMatch&, const KickoffRecord& kickoff) {
    ++totals_.kickoffs;
    if (!kickoff.agree()) ++totals_.kickoffsInDisagreement;
    totals_.disagreements += kickoff.gamesDisagreeing;
    totals_.staleOverwrites += kickoff.staleMessages;
    if (kickoff.staleMessages > 0) ++totals_.kickoffsWithStale;
    // Set once, at the first agreeing kickoff past the faults; a later disagreement leaves it
    // alone. With faultsUntil 3, disagreement in kickoff 4 and agreement in 5 give 2.
    if (totals_.faultsUntil >= 0 && totals_.kickoffsToConverge < 0 && kickoff.number > totals_.faultsUntil &&
        kickoff.agree())
        totals_.kickoffsToConverge = kickoff.number - totals_.faultsUntil;
}

void RunTally::OnViolation(const Violation& violation) {
    ++totals_.violations;
    ++totals_.violationsByKind[static_cast<int>(violation.kind)];
}

void RunTally::End(const RunEnd& end) {
    for (const Metric& metric : end.metrics) {
        // Compares the text of the keys, so equal keys from different checks share one sum.
        auto sum = std::find_if(totals_.counted.begin(), totals_.counted.end(), [&](const Metric& counted) {
            return std::string_view(counted.name.key) == metric.name.key;
        });
        if (sum == totals_.counted.end())
            totals_.counted.push_back(metric);
        else
            sum->value += metric.value;
    }
    totals_.spotUniformity = end.spotUniformity;
    totals_.forgedMessages = end.forgedMessages;
    totals_.relay = end.relay;
    totals_.simulatedSeconds = end.simulatedSeconds;
    totals_.wallSeconds = end.wallSeconds;
}

}  // namespace sim
