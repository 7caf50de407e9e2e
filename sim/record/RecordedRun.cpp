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

json ParseLine(const std::filesystem::path& file, int number, const std::string& line) {
    json record = json::parse(line, nullptr, /*allow_exceptions=*/false);
    if (record.is_discarded()) Refuse(file, number, "damaged: not a JSON line");
    if (!record.is_object() || !record.contains("event") || !record["event"].is_string())
        Refuse(file, number, "damaged: not a record (a JSON object with an \"event\")");
    return record;
}

RecordedHeader ParseHeader(const std::filesystem::path& file, std::ifstream& in) {
    std::string line;
    if (!std::getline(in, line)) {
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
        header.format = kUnnumberedFormat;
    }
    if (header.format != kEventsFormat)
        Refuse(file, 1, "recorded by flitpost-sim " + header.version +
                            (header.format ? " in events format " + std::to_string(header.format)
                                           : std::string(" in an older events format")) +
                            ", and this is " + kProgramVersion + ", which reads events format " +
                            std::to_string(kEventsFormat) + ": replay it with the version that recorded it");
    if (!record.contains("seed") || !record["seed"].is_number_unsigned() ||
        record["seed"].get<std::uint64_t>() > std::numeric_limits<std::uint32_t>::max())
        Refuse(file, 1, "the header's seed is not a whole number from 0 to 4294967295");
    header.seed = record["seed"].get<std::uint32_t>();
    if (!record.contains("options") || !record["options"].is_object())
        Refuse(file, 1, "the header lists no options");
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

// What the replay itself reads from a record: the rest is only compared.
void CheckRecord(const std::filesystem::path& file, int number, const json& record) {
    const std::string kind = record["event"].get<std::string>();
    bool known = false;
    for (const char* name : kRecordKinds) known = known || kind == name;
    if (kind == "header") Refuse(file, number, "a second header");
    if (!known) Refuse(file, number, "damaged: no record is called \"" + kind + "\"");
    if (kind == "sent" && !(record.contains("envelope") && record["envelope"].is_string()))
        Refuse(file, number, "damaged: a sent message without its envelope");
}

}  // namespace

std::optional<std::string> RecordedHeader::Option(const std::string& name) const {
    for (const auto& [option, value] : options)
        if (option == name) return value;
    return std::nullopt;
}

RecordedHeader ReadRecordedHeader(const std::filesystem::path& file) {
    std::ifstream in = OpenRecording(file);
    return ParseHeader(file, in);
}

RecordedRun::RecordedRun(const std::filesystem::path& file) : file_(file), in_(OpenRecording(file)) {
    header_ = ParseHeader(file_, in_);
    windowSession_ = header_.plan.windowSession;
    games_ = header_.plan.setup.games;
    // Checked through to the end before anything is played.
    std::ifstream check = OpenRecording(file_);
    std::string line;
    std::getline(check, line);
    int number = 1;
    bool summary = false;
    bool hung = false;  // the last record is a hang: the run was stopped at its time limit
    bool closed = false;
    while (std::getline(check, line)) {
        ++number;
        if (summary) Refuse(file_, number, "damaged: a record after the run's summary");
        if (hung) Refuse(file_, number, "damaged: a record after the hang that ended the run");
        const json record = ParseLine(file_, number, line);
        CheckRecord(file_, number, record);
        const std::string event = record["event"].get<std::string>();
        summary = event == "summary";
        hung = event == "violation" && record.value("kind", "") == KindRow(Violation::Kind::Hang).key;
        if (!IsSessionStep(event)) continue;
        if (!windowSession_)
            Refuse(file_, number, "damaged: a window session's " + event + " record in the recording of a run "
                                  "without the window");
        if (closed) Refuse(file_, number, "damaged: a window session's " + event + " record after it closed");
        std::string why;
        const std::optional<SessionStep> step = ReadSessionStep(record, games_, why);
        if (!step) Refuse(file_, number, "damaged: " + why);
        sessionSteps_.push_back({*step, number});
        closed = event == "closed";
    }
    if (check.bad()) Refuse(file_, number + 1, std::string("cannot read it: ") + std::strerror(errno));
    if (!summary && !hung)
        Refuse(file_, number, "the recording ends without the run's summary: the run that wrote it did not finish");
    if (windowSession_ && !closed)
        Refuse(file_, number, "a window session's recording without its closed record: a replay would not know "
                              "where the session ended");
}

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
