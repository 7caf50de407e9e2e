// Counts what a run reached, from its records.
#include "run/ScenarioReach.h"

#include <optional>

#include "checks/ConvergenceCheck.h"
#include "match/SimulatedMatch.h"
#include "model/Ends.h"
#include "model/GoalMessages.h"
#include "model/RelaySearch.h"
#include "options/RelayFaultTable.h"

namespace sim {

// Sizes the per-game flags that the later callbacks index and use as their bound, so it must run
// before them.
void ScenarioReachCounter::OnStart(SimulatedMatch& match) {
    reach_.games = match.GameCount();
    peerSet_.assign(static_cast<size_t>(match.GameCount()), PeerSet{});
    const host::RelayFaults& faults = match.network().faults();
    faultsSeen_ = AnyRelayFaults(faults);
    drainTicks_ = FaultDrainTicks(faults.maxDelayTicks, faults.delayRate);
}

void ScenarioReachCounter::OnKickoff(SimulatedMatch&, const KickoffRecord& kickoff) {
    kickoff_ = kickoff.number;
    // Latches the time of the first kickoff played without faults, in a run that has any. Later
    // kickoffs don't move it, since OnKickoffEnd measures the drain time from here.
    if (faultsSeen_ && !kickoff.faultsOn && !stopped_) {
        stopped_ = true;
        stoppedAt_ = kickoff.time;
    }
    for (size_t game = 0; game < kickoff.held.size() && game < peerSet_.size(); ++game) {
        if (!kickoff.takesPart[game]) continue;
        for (const EndRow& end : kEnds) {
            const size_t e = static_cast<size_t>(EndIndex(end.sign));
            const HeldEnd& held = kickoff.held[game].AtEnd(end.sign);
            // The held state alone doesn't say who set it; the flags kept by OnMessage do. An end
            // that is on counts if a peer's message placed its spot, one that is off if a peer
            // switched it off.
            if (held.on && peerSet_[game].spot[e]) ++reach_.peerSpotsProbed;
            if (!held.on && peerSet_[game].switched[e]) ++reach_.peerSwitchedOffProbed;
        }
    }
}

void ScenarioReachCounter::OnOutcome(SimulatedMatch&, const KickoffRecord&, const ShotRecord& shot) {
    const size_t end = static_cast<size_t>(EndIndex(shot.shot.end));
    if (shot.outcome == Outcome::RelocatedGoal) ++reach_.relocatedGoals[end];
    if (shot.outcome == Outcome::SentBack) ++reach_.sentBack[end];
    // A wall bounce counts only when the end was switched off at the shot.
    if (shot.outcome == Outcome::WallBounce && !shot.endSwitchedOn) ++reach_.bouncedWhileOff[end];
}

void ScenarioReachCounter::OnKickoffEnd(SimulatedMatch&, const KickoffRecord& kickoff) {
    // Every sending kickoff after the first silent one counts, not just the next. Kickoffs sending
    // 2, 0, 1 and 3 messages give one silent and two after silence.
    if (kickoff.relay.sent == 0) ++reach_.kickoffsSendingNothing;
    else if (reach_.kickoffsSendingNothing > 0) ++reach_.kickoffsSendingAfterSilence;
    if (kickoff.faultsOn && !kickoff.agree()) ++reach_.faultyKickoffsInDisagreement;
    if (stopped_ && BeginsAfterFaultsDrained(kickoff.time, stoppedAt_, drainTicks_)) ++reach_.kickoffsBoundToAgree;
    // Peer spots count as drawn only where outlines were read, so the rest is skipped for other
    // kickoffs.
    if (!kickoff.sighted) return;
    ++reach_.kickoffsSighted;
    for (size_t game = 0; game < kickoff.games.size() && game < peerSet_.size(); ++game) {
        if (!kickoff.games[game] || !kickoff.takesPart[game]) continue;
        for (const EndRow& end : kEnds)
            if (kickoff.held[game].AtEnd(end.sign).on && peerSet_[game].spot[static_cast<size_t>(EndIndex(end.sign))])
                ++reach_.peerSpotsDrawn;
    }
}

void ScenarioReachCounter::OnSent(const SentMessage& sent) {
    // Remembers what the host sent, so that OnMessage can tell a peer's message by its absence
    // here.
    hostEnvelopes_.insert(sent.envelope);
    // A countdown sends before OnKickoff is called, so the number moves on here already. It never
    // moves back.
    if (sent.kickoff > kickoff_) kickoff_ = sent.kickoff;
}

void ScenarioReachCounter::OnMessage(const DeliveredMessage& message) {
    if (!message.applied || message.game < 0 || static_cast<size_t>(message.game) >= peerSet_.size()) return;
    // Counted before the content is read, so any applied message qualifies. One sent in kickoff 2
    // and applied once kickoff 3 has begun sending counts, as 2 is below 3.
    if (message.sentInKickoff < kickoff_) ++reach_.messagesAcrossKickoffs;
    const std::optional<std::string> content = FlitpostContent(message.envelope);
    const std::optional<GoalChange> change = content ? ReadGoalMessage(*content) : std::nullopt;
    if (!change) return;
    // The match host's plugin writes its own forms only: anything else applied came from a peer.
    const bool fromPeer = hostEnvelopes_.count(message.envelope) == 0;
    // The flags describe the last applied change for each end, so a host message clears what a
    // peer's had set. Spot and switch are tracked apart: a new spot leaves the switch flag as it
    // was, and a peer switching the end on clears that flag, because only switching off is
    // followed.
    PeerSet& set = peerSet_[static_cast<size_t>(message.game)];
    const size_t end = static_cast<size_t>(EndIndex(change->end));
    if (change->kind == GoalChange::Kind::Spot) set.spot[end] = fromPeer;
    else set.switched[end] = fromPeer && !change->on;
}

void ScenarioReachCounter::OnSettingChanged(SimulatedMatch&, const SettingChange& change) {
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    // The opening quote is part of the text compared.
    const bool reload = change.how.rfind("\"plugin reload ", 0) == 0;
    // A change made on the page is labelled so even if its text has the reload prefix.
    reach_.changes.insert(change.variable + (change.onPage ? " on the page" : reload ? " reloaded" : " in the console"));
    if (change.pickedHeld) reach_.changes.insert(change.variable + " held, picked on the page");
}

void ScenarioReachCounter::OnFinish(SimulatedMatch& match, const Totals& totals) {
    reach_.totals = totals;
    // A search was given up when the relay never loaded although at least kRelaySearchAttempts
    // commands were issued. Fewer commands mean the search was still under way, and it isn't
    // counted.
    for (int game = 0; game < match.GameCount(); ++game) {
        const RelaySearchTimeline& search = match.relaySearch(game);
        if (!search.relayLoadedAt && static_cast<int>(search.commands.size()) >= kRelaySearchAttempts)
            ++reach_.searchesGivenUp;
    }
}

// Index 0 of each pair is the negative Y end and index 1 the positive, the order EndIndex gives
// when the counters are filled.
std::string ReachText(const ScenarioReach& r) {
    std::string text = std::to_string(r.games) + " games, " + std::to_string(r.totals.kickoffs) + " kickoffs (" +
                       std::to_string(r.kickoffsSighted) + " with outlines read, " +
                       std::to_string(r.kickoffsSendingNothing) + " sending nothing, " +
                       std::to_string(r.kickoffsSendingAfterSilence) + " sending after those, " +
                       std::to_string(r.faultyKickoffsInDisagreement) + " faulty in disagreement, " +
                       std::to_string(r.kickoffsBoundToAgree) + " bound to agree); shots through the relocated goal " +
                       std::to_string(r.relocatedGoals[0]) + " and " + std::to_string(r.relocatedGoals[1]) +
                       ", sent back " + std::to_string(r.sentBack[0]) + " and " + std::to_string(r.sentBack[1]) +
                       ", bounced while off " + std::to_string(r.bouncedWhileOff[0]) + " and " +
                       std::to_string(r.bouncedWhileOff[1]) + " (negative Y, positive Y); peer spots probed " +
                       std::to_string(r.peerSpotsProbed) + ", drawn " + std::to_string(r.peerSpotsDrawn) +
                       ", peer switches off probed " + std::to_string(r.peerSwitchedOffProbed) + "; messages across kickoffs " +
                       std::to_string(r.messagesAcrossKickoffs) + "; searches given up " + std::to_string(r.searchesGivenUp) +
                       "; changes:";
    // Each change ends with its own semicolon; with none, the text stops after "changes:".
    for (const std::string& change : r.changes) text += " " + change + ";";
    return text;
}

}  // namespace sim
