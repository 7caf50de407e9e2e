// Reading an events file back: its header, and every line checked before the replay begins.
#include "record/RecordedRun.h"

#include "checks/Violation.h"
#include "common/ProgramVersion.h"
#include "record/EventsFormat.h"
#include "record/PlanJson.h"
#include "record/RecordKinds.h"
#include "record/SessionSteps.h"

#include <cerrno>
#include <cstring>
#include <limits>

#include <nlohmann/json.hpp>

namespace sim {

namespace {

using nlohmann::json;

[[noreturn]] void Refuse(const std::filesystem::path& file, int line, const std::string& why) {
    throw RecordingRefused(file.string() + (line > 0 ? " line " + std::to_string(line) : "") + ": " + why);
}

// The kind of file is looked at before it is opened, so a pipe is refused without a byte being
// taken from it. Each call gives a stream of its own, at the file's start.
std::ifstream OpenRecording(const std::filesystem::path& file) {
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(file, error);
    if (error) Refuse(file, 0, "cannot read it: " + error.message());
    // Read twice (checked first, then played): a stream would be gone after the first reading.
    if (!std::filesystem::is_regular_file(status))
        Refuse(file, 0, "not a regular file: a replay reads its recording twice, to check it and to play it");
    std::ifstream in(file, std::ios::binary);
    if (!in) Refuse(file, 0, std::string("cannot read it: ") + std::strerror(errno));
    return in;
}

// What this returns is an object with a text "event", which the callers then read without testing
// it again. An empty line is not JSON and is refused like other damage.
json ParseLine(const std::filesystem::path& file, int number, const std::string& line) {
    json record = json::parse(line, nullptr, /*allow_exceptions=*/false);
    if (record.is_discarded()) Refuse(file, number, "damaged: not a JSON line");
    if (!record.is_object() || !record.contains("event") || !record["event"].is_string())
        Refuse(file, number, "damaged: not a record (a JSON object with an \"event\")");
    return record;
}

// Reads one line and leaves the stream at the second, where the constructor's in_ has to stand for
// Peek.
RecordedHeader ParseHeader(const std::filesystem::path& file, std::ifstream& in) {
    std::string line;
    if (!std::getline(in, line)) {
        // Getline fails alike on a read error and on an empty file; only bad() tells them apart.
        if (in.bad()) Refuse(file, 1, std::string("cannot read it: ") + std::strerror(errno));
        Refuse(file, 0, "empty: no header");
    }
    const json record = ParseLine(file, 1, line);
    if (record["event"] != "header" || record.value("program", "") != "flitpost-sim")
        Refuse(file, 1, "not the header of a flitpost-sim events file");
    RecordedHeader header;
    if (!record.contains("version") || !record["version"].is_string())
        Refuse(file, 1, "the header names no version");
    header.version = record["version"].get<std::string>();
    if (record.contains("format")) {
        if (!record["format"].is_number_integer())
            Refuse(file, 1, "the header's events format is not a whole number");
        header.format = record["format"].get<int>();
    } else if (header.version == kUnnumberedFormatWriter) {
        // Format 1 is below the oldest that is read, so such a file is refused all the same; the
        // number is set for the message to name it.
        header.format = kUnnumberedFormat;
    }
    // Comes before the seed, the options and the plan are read, so a file of another format is
    // told so and not called damaged for a field it spells differently.
    if (header.format < kOldestReadFormat || header.format > kEventsFormat)
        Refuse(file, 1, "recorded by flitpost-sim " + header.version +
                            (header.format ? " in events format " + std::to_string(header.format)
                                           : std::string(" in an older events format")) +
                            ", and this is " + kProgramVersion + ", which reads events formats " +
                            std::to_string(kOldestReadFormat) + " to " + std::to_string(kEventsFormat) +
                            ": replay it with the version that recorded it");
    // Tested in 64 bits before it is narrowed, so a seed too large is refused and not wrapped to
    // another one.
    if (!record.contains("seed") || !record["seed"].is_number_unsigned() ||
        record["seed"].get<std::uint64_t>() > std::numeric_limits<std::uint32_t>::max())
        Refuse(file, 1, "the header's seed is not a whole number from 0 to 4294967295");
    header.seed = record["seed"].get<std::uint32_t>();
    if (!record.contains("options") || !record["options"].is_object())
        Refuse(file, 1, "the header lists no options");
    // The options come out sorted by name, as the library keeps an object's keys, not in the order
    // the line has them.
    for (const auto& [name, value] : record["options"].items()) {
        if (!value.is_string()) Refuse(file, 1, "the header's option " + name + " has no text value");
        header.options.emplace_back(name, value.get<std::string>());
    }
    if (!record.contains("plan")) Refuse(file, 1, "the header holds no plan");
    try {
        header.plan = PlanFromJson(record["plan"]);
    } catch (const PlanRefused& refused) {
        Refuse(file, 1, std::string("damaged: ") + refused.what());
    }
    return header;
}

// Where a run that reached its time limit stopped, from its stopped record; nothing when a field
// is missing or holds what no stop can.
std::optional<StopRecord> ReadStop(const json& record) {
    const auto whole = [&record](const char* key) { return record.contains(key) && record[key].is_number_integer(); };
    // Each key is looked for before it is read, as [] on a const json needs it to be there. The
    // tick must be unsigned, so -1 is refused, and the limit must be above 0; the kickoff and shot
    // may be any whole number.
    if (!whole("kickoff") || !whole("shot") || !record.contains("tick") || !record["tick"].is_number_unsigned() ||
        !record.contains("limit") || !record["limit"].is_number() || !(record["limit"].get<double>() > 0.0))
        return std::nullopt;
    StopRecord stop;
    stop.kickoff = record["kickoff"].get<int>();
    stop.shot = record["shot"].get<int>();
    stop.tick = record["tick"].get<std::uint64_t>();
    stop.limit = record["limit"].get<double>();
    return stop;
}

// What the replay itself reads from a record (the rest is only compared); its kind.
RecordKind CheckRecord(const std::filesystem::path& file, int number, const json& record) {
    const std::string name = record["event"].get<std::string>();
    // The table of kinds has no row for the header, so without this test a second one would be
    // reported as a name no record has.
    if (name == "header") Refuse(file, number, "a second header");
    const std::optional<RecordKind> kind = RecordKindNamed(name);
    if (!kind) Refuse(file, number, "damaged: no record is called \"" + name + "\"");
    switch (*kind) {
        case RecordKind::Sent:
            // The envelope's text is not looked into here, only that there is one.
            if (!(record.contains("envelope") && record["envelope"].is_string()))
                Refuse(file, number, "damaged: a sent message without its envelope");
            break;
        case RecordKind::Stopped:
            if (!ReadStop(record))
                Refuse(file, number, "damaged: a stopped record without its kickoff, shot, tick (whole numbers) and limit "
                                     "(seconds)");
            break;
        // A window session's steps are read with their run's games known (ReadSessionStep).
        case RecordKind::Action:
        case RecordKind::Setting:
        case RecordKind::Closed:
        // Only compared with the replay's own.
        case RecordKind::Kickoff:
        case RecordKind::KickoffEnd:
        case RecordKind::Message:
        case RecordKind::Shot:
        case RecordKind::Outcome:
        case RecordKind::Violation:
        case RecordKind::Summary: break;
    }
    return *kind;
}

}  // namespace

std::optional<std::string> RecordedHeader::Option(const std::string& name) const {
    for (const auto& [option, value] : options)
        if (option == name) return value;
    return std::nullopt;
}

// Reads the first line only: a damaged record further down goes unnoticed here and is refused by
// RecordedRun's constructor.
RecordedHeader ReadRecordedHeader(const std::filesystem::path& file) {
    std::ifstream in = OpenRecording(file);
    return ParseHeader(file, in);
}

// Works with two streams: in_ stays just past the header for Peek to play from, while a second one
// runs through the whole file. An exception from either leaves no RecordedRun behind.
RecordedRun::RecordedRun(const std::filesystem::path& file) : file_(file), in_(OpenRecording(file)) {
    header_ = ParseHeader(file_, in_);
    // The steps are the records: a header's own would be played twice.
    header_.plan.steps.clear();
    windowSession_ = header_.plan.windowSession;
    games_ = header_.plan.setup.games;
    // Checked through to the end before anything is played.
    std::ifstream check = OpenRecording(file_);
    std::string line;
    // Skips the header, already parsed through in_; number starts at 1 to count it.
    std::getline(check, line);
    int number = 1;
    // At the top of each round, summary and hung speak of the record before, since both are set
    // anew for each one. closed stays true once a closed record is met.
    bool summary = false;
    bool hung = false;  // the last record is a hang: the run was stopped at its time limit
    bool closed = false;
    while (std::getline(check, line)) {
        ++number;
        if (summary) Refuse(file_, number, "damaged: a record after the run's summary");
        if (stoppedAt_) Refuse(file_, number, "damaged: a record after the point where the run stopped");
        const json record = ParseLine(file_, number, line);
        const RecordKind kind = CheckRecord(file_, number, record);
        // A hang ends the run, and only where the run stopped may follow it.
        if (hung && kind != RecordKind::Stopped) Refuse(file_, number, "damaged: a record after the hang that ended the run");
        if (kind == RecordKind::Stopped && !hung)
            Refuse(file_, number, "damaged: a stopped record that does not follow the hang it stopped at");
        // Certain to hold a value: CheckRecord has already refused a stopped record that ReadStop
        // cannot read.
        if (kind == RecordKind::Stopped) stoppedAt_ = ReadStop(record);
        const std::string event = record["event"].get<std::string>();
        // Set only after the tests above, which need hung as the previous record left it.
        summary = kind == RecordKind::Summary;
        hung = kind == RecordKind::Violation && record.value("kind", "") == KindRow(Violation::Kind::Hang).key;
        // Records of other kinds may follow the closed one, such as the summary; only another step
        // may not.
        if (!IsSessionStep(event)) continue;
        if (!windowSession_)
            Refuse(file_, number, "damaged: a window session's " + event + " record in the recording of a run "
                                  "without the window");
        if (closed) Refuse(file_, number, "damaged: a window session's " + event + " record after it closed");
        std::string why;
        const std::optional<SessionStep> step = ReadSessionStep(record, games_, why);
        if (!step) Refuse(file_, number, "damaged: " + why);
        header_.plan.steps.push_back(*step);
        closed = event == "closed";
    }
    // The line that failed is the one after the last counted.
    if (check.bad()) Refuse(file_, number + 1, std::string("cannot read it: ") + std::strerror(errno));
    // A recording may end in three ways: with its summary, with a hang, or with the stopped record
    // after that hang.
    if (!summary && !hung && !stoppedAt_)
        Refuse(file_, number, "the recording ends without the run's summary: the run that wrote it did not finish");
    // Holds for a session that hung as well: without a closed record it is refused.
    if (windowSession_ && !closed)
        Refuse(file_, number, "a window session's recording without its closed record: a replay would not know "
                              "where the session ended");
}

// Returns nothing, without a message, when the file cannot be read or ends in another record.
std::optional<StopRecord> ReadRecordedStop(const std::filesystem::path& file) {
    // Only the last line: a long run's recording is not read through for it.
    std::ifstream in(file, std::ios::binary | std::ios::ate);
    if (!in) return std::nullopt;
    const std::streamoff size = in.tellg();
    constexpr std::streamoff kTail = 4096;  // a stopped record is far shorter
    // Opened at its end, the file gives its size as the position. Of 10000 bytes the last 4096 are
    // read, from 5904; a file of 1000 is read whole.
    const std::streamoff from = size > kTail ? size - kTail : 0;
    in.seekg(from);
    std::string tail(static_cast<size_t>(size - from), '\0');
    if (!in.read(tail.data(), static_cast<std::streamsize>(tail.size()))) return std::nullopt;
    while (!tail.empty() && (tail.back() == '\n' || tail.back() == '\r')) tail.pop_back();
    // The line's own ending had to go first, or it would be the one found here. With no other line
    // break the whole tail is taken; if that is a longer line cut in two, it does not parse and
    // nothing is returned.
    const size_t lineStart = tail.find_last_of('\n');
    const json record = json::parse(lineStart == std::string::npos ? tail : tail.substr(lineStart + 1), nullptr, false);
    // A discarded parse is no object either, so this covers text that is not JSON.
    if (!record.is_object() || record.value("event", "") != RecordName(RecordKind::Stopped)) return std::nullopt;
    return ReadStop(record);
}

// Gives the same line again as long as pending_ is set, without reading on. The pointer is to
// line_ itself, so the text changes when the next line is read. At the end it is null, and ended_
// keeps it so.
const std::string* RecordedRun::Peek() {
    if (pending_) return &line_;
    if (ended_) return nullptr;
    if (!std::getline(in_, line_)) {
        if (in_.bad()) Refuse(file_, lineNumber_ + 1, std::string("cannot read it: ") + std::strerror(errno));
        ended_ = true;
        return nullptr;
    }
    ++lineNumber_;
    pending_ = true;
    return &line_;
}

}  // namespace sim
