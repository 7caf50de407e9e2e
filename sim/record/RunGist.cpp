/*
 * Picks the played kickoffs, the shot count and the first violation out of an events file, and
 * words a violation for people. ReadRunGist goes through the file line by line and asks for no
 * header or summary, so a run that was cut short still gives what it had written. KindOfKey turns
 * a recorded key back into its kind; ViolationText goes the other way.
 */
#include "record/RunGist.h"

#include <fstream>

#include <nlohmann/json.hpp>

namespace sim {

namespace {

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
    while (std::getline(in, line)) {
        // Most lines are messages: only the few kinds read here are parsed (keys are written sorted,
        // without spaces, EventLines.cpp).
        if (line.find("\"event\":\"kickoff\"") == std::string::npos &&
            line.find("\"event\":\"violation\"") == std::string::npos &&
            line.find("\"event\":\"summary\"") == std::string::npos)
            continue;
        const nlohmann::json record = nlohmann::json::parse(line, nullptr, false);
        if (!record.is_object()) continue;
        const std::string event = record.value("event", "");
        if (event == "kickoff") gist.kickoffsPlayed.push_back(record.value("kickoff", 0));
        if (event == "summary") gist.shots = record.value("shots", 0);
        if (event != "violation" || gist.firstViolation) continue;
        const std::optional<Violation::Kind> kind = KindOfKey(record.value("kind", ""));
        // A violation with an unknown key does not count as the first: a later one with a known
        // key can still be it.
        if (!kind) continue;
        gist.firstViolation = Violation{record.value("kickoff", 0), record.value("shot", 0), record.value("what", ""),
                                        *kind};
    }
    return gist;
}

// Shot 0 is left out: "kickoff 3 (KEY): WHAT".
std::string ViolationText(const Violation& violation) {
    return "kickoff " + std::to_string(violation.kickoff) +
           (violation.shot > 0 ? ", shot " + std::to_string(violation.shot) : std::string()) + " (" +
           KindRow(violation.kind).key + "): " + violation.what;
}

}  // namespace sim
