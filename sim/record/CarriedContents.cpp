/*
 * Loads a recording's sent envelopes into one queue per kickoff, then deals them out from the
 * front, each at most once, so Substitute must be called in sending order.
 */
#include "record/CarriedContents.h"

#include <fstream>

#include <nlohmann/json.hpp>

#include "record/MessageKind.h"
#include "record/RecordKinds.h"
#include "record/RecordedRun.h"

namespace sim {

CarriedContents::CarriedContents(const std::filesystem::path& recording) {
    ReadRecordedHeader(recording);  // refuses a file that is no recording of this version
    std::ifstream in(recording, std::ios::binary);
    std::string line;
    while (std::getline(in, line)) {
        // A cheap text search spares parsing other lines; the parsed event is still checked below.
        if (line.find(std::string("\"") + RecordName(RecordKind::Sent) + "\"") == std::string::npos) continue;
        // With exceptions off, a malformed line parses to a non-object and is skipped.
        const nlohmann::json record = nlohmann::json::parse(line, nullptr, false);
        if (!record.is_object() || record.value("event", "") != RecordName(RecordKind::Sent) || !record.contains("envelope"))
            continue;
        byKickoff_[record.value("kickoff", 0)].push_back(record["envelope"].get<std::string>());
    }
}

std::string CarriedContents::Substitute(const std::string& envelope, int senderPlayerId, int kickoff) {
    // Player 1 is the match host's; only its game sends.
    if (senderPlayerId != 1) return envelope;
    std::deque<std::string>& recorded = byKickoff_[kickoff];
    // A mismatch keeps the front waiting: with A, B recorded and B, A, B sent, the first B goes
    // unchanged, then A and B are carried.
    if (recorded.empty() || !SameKind(envelope, recorded.front())) return envelope;
    std::string carried = std::move(recorded.front());
    recorded.pop_front();
    return carried;
}

}  // namespace sim
