#pragma once
// The steps of a window session as its events file records them ("action", "setting" and "closed"
// records, EventLines.h), read back for a replay.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "RunRecords.h"

namespace sim {

// Whether a record's kind is one of a session's steps.
bool IsSessionStep(const std::string& event);

// A session step from its record; nothing, with `why` saying what is wrong, when a field is missing
// or holds what no step can. `games`: how many games the run had.
std::optional<SessionStep> ReadSessionStep(const nlohmann::json& record, int games, std::string& why);

// The steps of a checked recording (RecordedRun), in order, through a reading of the file of its
// own: a replay looks ahead to the next step while its records are compared one by one.
class SessionStepReader {
public:
    SessionStepReader(const std::filesystem::path& file, int games);

    // The next step not yet taken; nothing after the last. Throws RecordingRefused when the file
    // cannot be read again or has changed since it was checked.
    const SessionStep* Peek();
    // Its line in the file.
    int PeekLineNumber() const { return lineNumber_; }
    std::string PeekFile() const { return file_.string(); }
    void Take() { next_.reset(); }

private:
    std::filesystem::path file_;
    int games_;
    std::ifstream in_;
    std::optional<SessionStep> next_;
    int lineNumber_ = 0;
    bool ended_ = false;
};

}  // namespace sim
