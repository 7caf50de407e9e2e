#pragma once
// A recorded run: the events file of an earlier run (EventLines.h), read back to play that run
// again. Opening reads the whole file through once, so that a file from another version, a header
// that does not parse or a damaged line is refused before the first kickoff; the records are then
// read a second time, one at a time, as the replay reaches them, so a replay holds one line however
// long the run was. A window session's steps (its user's kickoffs, shots, settings and close: few)
// are its plan: kept from the first reading as the header's plan's steps, played as any plan is.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "run/RunPlan.h"
#include "run/RunRecords.h"

namespace sim {

// A recording that cannot be replayed: the message names the file, the line when it is about one,
// and why.
struct RecordingRefused : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct RecordedHeader {
    std::string version;  // the program's that wrote it
    int format = 0;       // the events file's format (EventsFormat.h); 0: older than numbered formats
    std::uint32_t seed = 0;
    // Every option by its long name with the value the recorded run used, as the header lists them.
    std::vector<std::pair<std::string, std::string>> options;
    RunPlan plan;  // what the recorded run played (a window session's steps only from RecordedRun)

    std::optional<std::string> Option(const std::string& name) const;
};

// The header alone (line 1), for the command line. Throws RecordingRefused.
RecordedHeader ReadRecordedHeader(const std::filesystem::path& file);

// Where the recorded run stopped at its time limit, from its last record alone (not checked as a
// replay checks the file); nothing when it ended otherwise or cannot be read.
std::optional<StopRecord> ReadRecordedStop(const std::filesystem::path& file);

class RecordedRun {
public:
    // Checks every line (see above). Throws RecordingRefused.
    explicit RecordedRun(const std::filesystem::path& file);

    const std::filesystem::path& file() const { return file_; }
    const RecordedHeader& header() const { return header_; }
    // The recording is of a window session: its plan is its user's steps (SessionSteps.h).
    bool windowSession() const { return windowSession_; }
    // The recorded run's games (--games).
    int games() const { return games_; }
    // Where the recorded run stopped at its time limit, when it came to a point of its own there
    // (its last record): a replay is stopped at the same point.
    const std::optional<StopRecord>& stoppedAt() const { return stoppedAt_; }
    // The next record not yet taken, as its line reads without the line end; nullptr after the
    // last. Throws RecordingRefused when the file cannot be read again.
    const std::string* Peek();
    // The line number of the record Peek gives.
    int PeekLineNumber() const { return lineNumber_; }
    void Take() { pending_ = false; }

private:
    std::filesystem::path file_;
    RecordedHeader header_;
    std::ifstream in_;
    std::string line_;
    bool pending_ = false;  // line_ holds a record not yet taken
    bool ended_ = false;
    int lineNumber_ = 1;    // lines read so far, the header's included
    bool windowSession_ = false;
    int games_ = 0;
    std::optional<StopRecord> stoppedAt_;
};

}  // namespace sim
