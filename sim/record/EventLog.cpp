/*
 * Turns each callback of a run into one line by handing its record to the matching function of
 * EventLines.h and the text to the output file, in the order the callbacks arrive. A failed write
 * shows in Failed(), not in the callbacks.
 */
#include "record/EventLog.h"

#include "record/EventLines.h"

namespace sim {

EventLog::EventLog(const OutputTarget& target, const SimOptions& options, const RunPlan& plan) : out_(target) {
    out_.Write(HeaderLine(options, plan));
}

void EventLog::OnKickoff(SimulatedMatch&, const KickoffRecord& kickoff) { out_.Write(KickoffLine(kickoff)); }

void EventLog::OnKickoffEnd(SimulatedMatch&, const KickoffRecord& kickoff) { out_.Write(KickoffEndLine(kickoff)); }

void EventLog::OnSent(const SentMessage& message) { out_.Write(SentLine(message)); }

void EventLog::OnMessage(const DeliveredMessage& message) { out_.Write(MessageLine(message)); }

void EventLog::OnShot(SimulatedMatch&, const KickoffRecord&, const ShotRecord& shot) { out_.Write(ShotLine(shot)); }

void EventLog::OnOutcome(SimulatedMatch&, const KickoffRecord&, const ShotRecord& shot) {
    out_.Write(OutcomeLine(shot));
}

void EventLog::OnViolation(const Violation& violation) { out_.Write(ViolationLine(violation)); }

void EventLog::OnStopped(const StopRecord& stopped) { out_.Write(StopLine(stopped)); }

void EventLog::OnSessionStep(const SessionStep& step) { out_.Write(SessionStepLine(step)); }

void EventLog::OnFinish(SimulatedMatch&, const Totals& totals) { out_.Write(SummaryLine(totals)); }

}  // namespace sim
