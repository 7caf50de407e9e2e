// Record-by-record comparison of a replay with its recording, and the recorded contents the relay
// carries for the match host's messages.
#include "record/ReplayCheck.h"

#include <cctype>
#include <utility>

#include <nlohmann/json.hpp>

#include "model/GoalMessages.h"
#include "record/EventLines.h"
#include "record/MessageKind.h"
#include "record/RecordKinds.h"

namespace sim {

namespace {

using nlohmann::json;

// Peek gives a record without its line end, so a replayed line has to lose its own before the two
// texts can match. One '\n' at most goes, and a text without one, or an empty one, comes back as
// it is.
std::string WithoutLineEnd(const std::string& line) {
    return !line.empty() && line.back() == '\n' ? line.substr(0, line.size() - 1) : line;
}

// What differs between two records, in words.
std::string Difference(const std::string& recorded, const std::string& replayed) {
    // With exceptions off, text that does not parse becomes a discarded value, which is not an
    // object, so it ends in the general answer below instead of a throw.
    const json a = json::parse(recorded, nullptr, false);
    const json b = json::parse(replayed, nullptr, false);
    if (!a.is_object() || !b.is_object()) return "the records differ";
    // A time limit is wall time: a run stopped at its limit stops where its speed took it.
    const auto hang = [](const json& record) {
        return record.value("event", "") == RecordName(RecordKind::Violation) &&
               record.value("kind", "") == KindRow(Violation::Kind::Hang).key;
    };
    // The time limit cases come before the comparison of event names, which would otherwise report
    // them as just two different records. Two hang records pass all of these and are compared
    // field by field.
    if (hang(a) && !hang(b))
        return "the recording stops here at its time limit (its hang record), the replay went on with a " +
               b.value("event", "?") + " record";
    if (hang(b) && !hang(a))
        return "the replay reached its time limit here, the recording went on with a " + a.value("event", "?") +
               " record (a replay slower than its recording needs a longer --run-timeout)";
    const auto stop = [](const json& record) { return record.value("event", "") == RecordName(RecordKind::Stopped); };
    if (stop(a) && !stop(b))
        return "the recording stops here at its time limit (its stopped record), the replay went on with a " +
               b.value("event", "?") + " record";
    // Stopped records with equal ticks go on to the field comparison, which names whatever else
    // differs.
    if (stop(a) && stop(b) && a.value("tick", 0) != b.value("tick", 0))
        return "the recording and the replay stopped at their time limits at other points (the stopped records "
               "differ in tick): the replay reached a limit of its own before the recorded point";
    if (a.value("event", "") != b.value("event", ""))
        return "the recording has a " + a.value("event", "?") + " record here, the replay a " +
               b.value("event", "?") + " record";
    std::string fields;
    auto note = [&fields](const std::string& key) { fields += (fields.empty() ? "" : ", ") + key; };
    // Recorded {"event":"x","a":1,"b":2} against replayed {"event":"x","a":3,"c":4} notes a
    // (another value) and b (absent) here, then c in the second loop: "the x records differ in a,
    // b, c".
    for (const auto& [key, value] : a.items())
        if (!b.contains(key) || b[key] != value) note(key);
    // Shared keys were compared above, so only keys the recording lacks are added and none is
    // named twice.
    for (const auto& [key, value] : b.items())
        if (!a.contains(key)) note(key);
    return "the " + a.value("event", "?") + " records differ in " + fields;
}

}  // namespace

// Only looks at the next record and leaves it untaken, so that Compare still finds it when the
// replay's own record of the message arrives. Once the replay has diverged there is nothing to
// follow, and envelopes pass unchanged.
std::string ReplayCheck::Substitute(const std::string& envelope, int senderPlayerId) {
    // Player 1 is the match host's; only its game draws anything.
    if (senderPlayerId != 1 || Diverged()) return envelope;
    const std::string* next = recording_.Peek();
    const json recorded = next != nullptr ? json::parse(*next, nullptr, false) : json();
    // An ended recording gives a null value and a damaged line a discarded one; neither is an
    // object, so both are handled here together with a record of another event.
    if (!recorded.is_object() || recorded.value("event", "") != RecordName(RecordKind::Sent)) {
        const bool stoppedHere = recorded.is_object() && recorded.value("event", "") == RecordName(RecordKind::Violation) &&
                                 recorded.value("kind", "") == KindRow(Violation::Kind::Hang).key;
        Diverge(stoppedHere ? "the recording stops here at its time limit (its hang record), the replay went on: the "
                              "match host's game sent " + envelope
                            : "the match host's game sent " + envelope + ", which the recording does not have here",
                SentLine({kickoff_, 0, 0, envelope}));
        return envelope;
    }
    const std::string carried = recorded["envelope"].get<std::string>();
    if (!SameKind(envelope, carried)) {
        // The kickoff and tick come from the recorded message where it has them, so the two lines
        // shown differ by their envelopes and not by a made-up position.
        Diverge("the match host's game sent " + envelope + " where the recording has " + carried,
                SentLine({recorded.value("kickoff", kickoff_), recorded.value("tick", std::uint64_t{0}), 0, envelope}));
        return envelope;
    }
    // The recorded text goes out even when the numbers in it differ from those just drawn: that is
    // what keeps the games on the recorded course.
    return carried;
}

// Moves through the recording in step with the replay: a match takes one record, a difference
// takes none, so Diverge can still Peek at the record that did not fit.
void ReplayCheck::Compare(const std::string& replayedLine) {
    if (Diverged()) return;
    const std::string replayed = WithoutLineEnd(replayedLine);
    const std::string* recorded = recording_.Peek();
    if (recorded == nullptr) return Diverge("the recording ends before this record", replayed);
    // The same writer spelled both; a file passed through another JSON tool may differ in spacing.
    if (*recorded == replayed || json::parse(*recorded, nullptr, false) == json::parse(replayed, nullptr, false)) {
        recording_.Take();
        return;
    }
    Diverge(Difference(*recorded, replayed), replayed);
}

// The first difference wins; later calls change nothing. An empty `replayed` means the replay had
// no record to set against the recording's.
void ReplayCheck::Diverge(std::string why, const std::string& replayed) {
    if (Diverged()) return;
    Divergence divergence;
    divergence.kickoff = kickoff_;
    divergence.why = std::move(why);
    divergence.replayed = WithoutLineEnd(replayed);
    if (const std::string* recorded = recording_.Peek()) {
        divergence.recorded = *recorded;
        divergence.recordedLine = recording_.PeekLineNumber();
        // A kickoff's messages are sent before its first record: the recorded kickoff is the surer.
        const json record = json::parse(*recorded, nullptr, false);
        // A record without a whole-number kickoff leaves the replay's own kickoff_ in place.
        if (record.is_object() && record.contains("kickoff") && record["kickoff"].is_number_integer())
            divergence.kickoff = record["kickoff"].get<int>();
    }
    divergence_ = std::move(divergence);
}

std::string ReplayCheck::Describe() const {
    if (!divergence_) return {};
    std::string text = "replay diverged at kickoff " + std::to_string(divergence_->kickoff) + ": " + divergence_->why;
    if (divergence_->recordedLine > 0)
        text += "\n  recorded (" + recording_.file().string() + " line " + std::to_string(divergence_->recordedLine) +
                "): " + divergence_->recorded;
    else
        text += "\n  recorded: nothing (the recording has ended)";
    text += "\n  replayed: " + (divergence_->replayed.empty() ? std::string("nothing (the replay has ended)")
                                                            : divergence_->replayed);
    return text;
}

// kickoff_ is set before the comparison, here and in the handlers below, because Diverge falls
// back on it when the recorded record names no kickoff.
void ReplayCheck::OnKickoff(SimulatedMatch&, const KickoffRecord& kickoff) {
    kickoff_ = kickoff.number;
    Compare(KickoffLine(kickoff));
}

void ReplayCheck::OnShot(SimulatedMatch&, const KickoffRecord&, const ShotRecord& shot) {
    kickoff_ = shot.kickoff;
    Compare(ShotLine(shot));
}

void ReplayCheck::OnOutcome(SimulatedMatch&, const KickoffRecord&, const ShotRecord& shot) {
    kickoff_ = shot.kickoff;
    // The replay itself was stopped mid-shot (its window closed): nothing was played to compare.
    if (shot.outcome == Outcome::Stopped) return;
    Compare(OutcomeLine(shot));
}

void ReplayCheck::OnKickoffEnd(SimulatedMatch&, const KickoffRecord& kickoff) {
    kickoff_ = kickoff.number;
    Compare(KickoffEndLine(kickoff));
}

// Where Substitute peeked at a sent record, this is the step that compares it in full and takes
// it.
void ReplayCheck::OnSent(const SentMessage& message) {
    kickoff_ = message.kickoff;
    Compare(SentLine(message));
}

void ReplayCheck::OnMessage(const DeliveredMessage& message) {
    const std::string replayed = MessageLine(message);
    // Files written before a peer's messages (MalformedPeer) were told apart from forgeries mark
    // them "forged" too: the same record but for that mark.
    const std::string* recorded = message.peer && !Diverged() ? recording_.Peek() : nullptr;
    // The text search only spares most records a parse; the parsed record decides, and must be a
    // message with the mark at its top level.
    if (recorded != nullptr && recorded->find("\"forged\":true") != std::string::npos) {
        json marked = json::parse(*recorded, nullptr, false);
        if (marked.is_object() && marked.value("event", "") == RecordName(RecordKind::Message) && marked.contains("forged") &&
            marked["forged"] == true) {
            marked.erase("forged");
            // Taken here and not through Compare, which would see the mark and diverge. If more
            // than the mark differs, Compare gets the unaltered record and reports it.
            if (marked == json::parse(replayed, nullptr, false)) {
                recording_.Take();
                return;
            }
        }
    }
    Compare(replayed);
}

void ReplayCheck::OnViolation(const Violation& violation) {
    // A violation without a kickoff of its own (0) stays with the latest one.
    if (violation.kickoff > 0) kickoff_ = violation.kickoff;
    // Files written before a probe violation listed its failing points have the same record but
    // for that list: it is compared without it.
    if (!violation.probes.empty() && !Diverged()) {
        const std::string* recorded = recording_.Peek();
        // Both conditions are needed: a recorded violation that has a list must match it in full,
        // and a record of another event is reported against the whole violation.
        if (recorded != nullptr &&
            recorded->find("\"event\":\"" + std::string(RecordName(RecordKind::Violation)) + "\"") != std::string::npos &&
            recorded->find("\"probes\":") == std::string::npos) {
            // The list is cleared in a copy, so the caller's violation keeps its probes.
            Violation without = violation;
            without.probes.clear();
            Compare(ViolationLine(without));
            return;
        }
    }
    Compare(ViolationLine(violation));
}

void ReplayCheck::OnStopped(const StopRecord& stopped) {
    if (stopped.kickoff > 0) kickoff_ = stopped.kickoff;
    Compare(StopLine(stopped));
}

// kickoff_ stays as it was: a difference found here counts for the latest kickoff unless the
// recorded step names one.
void ReplayCheck::OnSessionStep(const SessionStep& step) { Compare(SessionStepLine(step)); }

void ReplayCheck::OnStepOffPlan(const std::string& why) {
    if (!Diverged()) Depart("the replay " + why + " (" + recording_.file().string() + ")");
}

void ReplayCheck::OnFinish(SimulatedMatch&, const Totals& totals) {
    // A replay stopped before its end (its window closed) agreed as far as it went: the recorded
    // summary is of the whole run.
    if (totals.interrupted) return;
    Compare(SummaryLine(totals));
    // Compare has taken the recorded summary by now, so whatever Peek still gives lies after it.
    if (!Diverged() && recording_.Peek() != nullptr) Diverge("the recording goes on after the replay's summary", "");
}

// Must come after OnViolation and OnStopped: before them their own records would still be waiting
// and would count as the recording going on.
void ReplayCheck::StoppedAtHang() {
    if (!Diverged() && recording_.Peek() != nullptr) Diverge("the recording goes on where the replay hung", "");
}

}  // namespace sim
