#pragma once
// The steps of a window session as its events file records them ("action", "setting" and "closed"
// records, EventLines.h) and its plan file lists them, read back as its plan's steps.
#include <cstdint>
#include <optional>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "run/RunRecords.h"

namespace sim {

// Whether a record's kind is one of a session's steps.
bool IsSessionStep(const std::string& event);

// A session step as its record has it (without the line end): the events file's record, and an
// entry of a plan file's "steps".
nlohmann::json SessionStepJson(const SessionStep& step);

// A session step from its record; nothing, with `why` saying what is wrong, when a field is missing
// or holds what no step can. `games`: how many games the run had.
std::optional<SessionStep> ReadSessionStep(const nlohmann::json& record, int games, std::string& why);

}  // namespace sim
