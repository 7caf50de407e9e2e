/*
 * Picks a few facts out of a run's events file and puts a violation into words. Each line is first
 * searched as plain text for the three wanted event fields, and only a hit is parsed as JSON. The
 * parsed event then decides what the line adds, because the searched text alone does not prove
 * what kind of record it is.
 */
#include "record/RunGist.h"

#include <fstream>

#include <nlohmann/json.hpp>

#include "record/RecordKinds.h"

namespace sim {

namespace {

// How a record of `kind` starts its "event" field in a line.
std::string EventField(RecordKind kind) { return std::string("\"event\":\"") + RecordName(kind) + "\""; }

// An unknown key gives nothing, and the caller then passes over that record.
std::optional<Violation::Kind> KindOfKey(const std::string& key) {
    for (const ViolationKindRow& row : kViolationKinds)
        if (key == row.key) return row.kind;
    return std::nullopt;
}

}  // namespace

RunGist ReadRunGist(const std::filesystem::path& events) {
    RunGist gist;
    std::ifstream in(events, std::ios::binary);
    std::string line;
    const std::string kickoffField = EventField(RecordKind::Kickoff);
    const std::string violationField = EventField(RecordKind::Violation);
    const std::string summaryField = EventField(RecordKind::Summary);
    while (std::getline(in, line)) {
        // Most lines are messages: only the few kinds read here are parsed (keys are written sorted,
        // without spaces, EventLines.cpp).
        if (line.find(kickoffField) == std::string::npos && line.find(violationField) == std::string::npos &&
            line.find(summaryField) == std::string::npos)
            continue;
        // With exceptions off, a broken line parses to a discarded value. That is not an object,
        // so the next check skips it.
        const nlohmann::json record = nlohmann::json::parse(line, nullptr, false);
        if (!record.is_object()) continue;
        const std::optional<RecordKind> recorded = RecordKindNamed(record.value("event", ""));
        if (recorded == RecordKind::Kickoff) gist.kickoffsPlayed.push_back(record.value("kickoff", 0));
        if (recorded == RecordKind::Summary) gist.shots = record.value("shots", 0);
        // Only the first violation is kept. One of an unknown kind does not fill the place, so a
        // later one with a known kind still can.
        if (recorded != RecordKind::Violation || gist.firstViolation) continue;
        const std::optional<Violation::Kind> kind = KindOfKey(record.value("kind", ""));
        if (!kind) continue;
        gist.firstViolation = Violation{record.value("kickoff", 0), record.value("shot", 0), record.value("what", ""),
                                        *kind};
    }
    return gist;
}

// A shot number of 0 leaves the shot out: "kickoff 3 (probe): WHAT".
std::string ViolationText(const Violation& violation) {
    return "kickoff " + std::to_string(violation.kickoff) +
           (violation.shot > 0 ? ", shot " + std::to_string(violation.shot) : std::string()) + " (" +
           KindRow(violation.kind).key + "): " + violation.what;
}

}  // namespace sim
