// Which runs a search plays twice, and the record-for-record comparison of the two plays' files.
#include "explore/Determinism.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <utility>

#include <nlohmann/json.hpp>

namespace sim {

namespace {

using nlohmann::json;

// The header's options that name this play's own files (a recheck draws the pictures of one play).
constexpr const char* kOwnFiles[] = {"--events", "--workdir", "--carry", "--pictures"};

// splitmix64's finaliser: the block's place from the master seed and the block's number.
std::uint64_t Mixed(std::uint64_t value) {
    value += 0x9E3779B97F4A7C15ull;
    value = (value ^ (value >> 30)) * 0xBF58476D1CE4E5B9ull;
    value = (value ^ (value >> 27)) * 0x94D049BB133111EBull;
    return value ^ (value >> 31);
}

// The first blocks double in size up to this many runs; the rest hold kTwiceEvery each.
constexpr int kDoublingBlocks = 5;

class Records {
public:
    explicit Records(const std::filesystem::path& file) : file_(file), in_(file, std::ios::binary) {
        if (!in_) throw RecordsUnreadable("cannot read " + file.string() + ": " + std::strerror(errno));
    }
    // The next line, or nothing at the file's end.
    std::optional<std::string> Next() {
        std::string line;
        if (std::getline(in_, line)) return line;
        if (in_.bad()) throw RecordsUnreadable("cannot read " + file_.string() + ": " + std::strerror(errno));
        return std::nullopt;
    }

private:
    std::filesystem::path file_;
    std::ifstream in_;
};

json HeaderWithoutOwnFiles(const std::string& line) {
    json header = json::parse(line, nullptr, false);
    if (header.is_object() && header.contains("options") && header["options"].is_object())
        for (const char* option : kOwnFiles) header["options"].erase(option);
    return header;
}

// A record's kickoff; a delivered message's is the kickoff it was sent in.
std::optional<int> KickoffOf(const json& record) {
    for (const char* key : {"kickoff", "sent_in_kickoff"})
        if (record.is_object() && record.contains(key) && record[key].is_number_integer()) return record[key].get<int>();
    return std::nullopt;
}

std::string EventOf(const json& record) {
    return record.is_object() && record.contains("event") && record["event"].is_string()
               ? record["event"].get<std::string>()
               : "unreadable";
}

// What differs between two records, in words.
std::string Difference(const json& first, const json& again) {
    if (!first.is_object() || !again.is_object()) return "the lines differ";
    if (EventOf(first) != EventOf(again))
        return "the first play has a " + EventOf(first) + " record here, the second a " + EventOf(again) + " record";
    std::string fields;
    const auto note = [&fields](const std::string& key) { fields += (fields.empty() ? "" : ", ") + key; };
    for (const auto& [key, value] : first.items())
        if (!again.contains(key) || again[key] != value) note(key);
    for (const auto& [key, value] : again.items())
        if (!first.contains(key)) note(key);
    return "the " + EventOf(first) + " records differ in " + fields;
}

}  // namespace

bool PlaysTwice(std::uint32_t masterSeed, int index) {
    if (index < 0) return false;
    int block = 0;
    int start = 0;
    int size = 2;
    for (; block < kDoublingBlocks && index >= start + size; ++block) {
        start += size;
        size *= 2;
    }
    if (block == kDoublingBlocks) {
        size = kTwiceEvery;
        block += (index - start) / kTwiceEvery;
        start += (index - start) / kTwiceEvery * kTwiceEvery;
    }
    const std::uint64_t drawn = Mixed((static_cast<std::uint64_t>(masterSeed) << 32) | static_cast<std::uint32_t>(block));
    return index - start == static_cast<int>(drawn % static_cast<std::uint64_t>(size));
}

std::optional<RecordDifference> CompareRecords(const std::filesystem::path& first, const std::filesystem::path& again) {
    Records a(first);
    Records b(again);
    // The latest record alike in both that names a kickoff: parsed only at a difference.
    std::string lastWithKickoff;
    for (int line = 1;; ++line) {
        const std::optional<std::string> x = a.Next();
        const std::optional<std::string> y = b.Next();
        if (!x && !y) return std::nullopt;
        if (x && y && *x == *y && line > 1) {
            if (x->find("kickoff\":") != std::string::npos) lastWithKickoff = *x;
            continue;
        }
        const json recordX = x ? json::parse(*x, nullptr, false) : json();
        const json recordY = y ? json::parse(*y, nullptr, false) : json();
        if (x && y) {
            // Keys are written sorted, without spaces: records alike as values are alike as text,
            // but for the header's own files.
            const bool alike = line == 1 ? HeaderWithoutOwnFiles(*x) == HeaderWithoutOwnFiles(*y)
                                         : !recordX.is_discarded() && recordX == recordY;
            if (alike) {
                if (KickoffOf(recordX)) lastWithKickoff = *x;
                continue;
            }
        }
        RecordDifference difference;
        difference.line = line;
        difference.kickoff = KickoffOf(recordX).value_or(
            KickoffOf(recordY).value_or(KickoffOf(json::parse(lastWithKickoff, nullptr, false)).value_or(0)));
        difference.first = x.value_or("");
        difference.again = y.value_or("");
        if (!x)
            difference.why = "the first play's file ends before this line, the second goes on with a " +
                             EventOf(recordY) + " record";
        else if (!y)
            difference.why = "the second play's file ends before this line, the first goes on with a " +
                             EventOf(recordX) + " record";
        else
            difference.why = line == 1 ? "the headers differ" : Difference(recordX, recordY);
        return difference;
    }
}

std::string DifferenceText(const RecordDifference& difference, const std::string& firstFile,
                           const std::string& againFile) {
    const auto record = [](const std::string& text) { return text.empty() ? std::string("nothing (the file has ended)") : text; };
    return "kickoff " + std::to_string(difference.kickoff) +
           " (nondeterminism): played twice from its plan, with the contents the first play's match host sent "
           "carried into the second, its records differ first at line " +
           std::to_string(difference.line) + ": " + difference.why + "\n  first (" + firstFile + " line " +
           std::to_string(difference.line) + "): " + record(difference.first) + "\n  again (" + againFile + " line " +
           std::to_string(difference.line) + "): " + record(difference.again);
}

}  // namespace sim
