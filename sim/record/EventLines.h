#pragma once
// Each record of a run as the one JSON line the events file holds for it. The events file writes
// these lines and a replay compares its own records with the recorded ones through them, so the
// two can never disagree on how a record is spelled.
#include <string>

#include "model/DeliveredGoals.h"
#include "options/SimOptions.h"
#include "run/RunPlan.h"
#include "run/RunRecords.h"

namespace sim {

// Every line ends with '\n'. The header names the program's version (a replay reads only its own),
// the options as given and the plan played.
std::string HeaderLine(const SimOptions& options, const RunPlan& plan);
std::string KickoffLine(const KickoffRecord& kickoff);
std::string KickoffEndLine(const KickoffRecord& kickoff);
std::string SentLine(const SentMessage& message);
std::string MessageLine(const DeliveredMessage& message);
std::string ShotLine(const ShotRecord& shot);
std::string OutcomeLine(const ShotRecord& shot);
std::string ViolationLine(const Violation& violation);
std::string SummaryLine(const Totals& totals);
// Where a run that reached its time limit stopped: after its hang, the recording's last record.
std::string StopLine(const StopRecord& stopped);
// "action", "setting" or "closed".
std::string SessionStepLine(const SessionStep& step);

}  // namespace sim
