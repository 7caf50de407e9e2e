#pragma once
// The records a run writes after its header, one row each: the name its "event" field gives, what
// it holds, and the keys every record of the kind has (a few have more, only when they apply; the
// summary has every check's metrics as well, from the checks' own tables: run/RunChecks.h). The
// writer (EventLines.cpp) spells every kind from here; the reader (RecordedRun.cpp) takes only these
// names and checks each kind in a switch without a default, so a row added here does not compile
// until it is read; tests/sim/RecordKindsTest.cpp writes one record of every kind and
// docs/events-file.md's table lists them with their keys (tests/sim/DocsTablesTest.cpp).
#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

namespace sim {

enum class RecordKind {
    Kickoff, KickoffEnd, Sent, Message, Shot, Outcome, Violation, Summary, Action, Setting, Closed, Stopped,
};

struct RecordKindRow {
    RecordKind kind;
    const char* name;   // the record's "event"
    const char* holds;  // in words
    const char* keys;   // the keys every record of the kind has, beside "event", separated by spaces
};

inline constexpr std::array<RecordKindRow, 12> kRecordKinds{{
    {RecordKind::Kickoff, "kickoff", "the goals each game holds as a kickoff's first shot is taken",
     "kickoff time faults games"},
    {RecordKind::KickoffEnd, "kickoff_end", "the goals each game holds at a kickoff's end, and the relay's counters over it",
     "kickoff agree games_disagreeing games_with_stale stale_messages relay sighted games"},
    {RecordKind::Sent, "sent", "a message the match host's game handed to the relay", "kickoff tick game envelope"},
    {RecordKind::Message, "message", "a message the relay delivered to a game",
     "game time tick sender envelope sent_in_kickoff applied stale"},
    {RecordKind::Shot, "shot", "a shot as it is taken", "kickoff shot end aim target start velocity end_switched_on"},
    {RecordKind::Outcome, "outcome", "what became of a shot", "kickoff shot outcome ball time end_switched_on"},
    {RecordKind::Violation, "violation", "a check that broke, or the run's own watch at its time limit (a hang)",
     "kickoff shot kind what"},
    {RecordKind::Summary, "summary", "the run's totals, once, last",
     "kickoffs shots outcomes kickoffs_in_disagreement disagreements stale_overwrites kickoffs_with_stale "
     "faults_until kickoffs_to_converge violations forged_messages interrupted relay simulated_seconds"},
    {RecordKind::Action, "action", "a kickoff or shot a window session's user started", "tick action"},
    {RecordKind::Setting, "setting", "a change a window session's user made on a settings page",
     "tick when game variable value"},
    {RecordKind::Closed, "closed", "a window session's window closed", "tick"},
    {RecordKind::Stopped, "stopped", "where a run that reached its time limit stopped, after its hang: last",
     "kickoff shot tick limit"},
}};

constexpr const RecordKindRow& RecordRow(RecordKind kind) { return kRecordKinds[static_cast<std::size_t>(kind)]; }
constexpr const char* RecordName(RecordKind kind) { return RecordRow(kind).name; }

// The kind a record's "event" names; nothing for a name no record has (the header's included).
constexpr std::optional<RecordKind> RecordKindNamed(std::string_view name) {
    for (const RecordKindRow& row : kRecordKinds)
        if (name == row.name) return row.kind;
    return std::nullopt;
}

namespace record_kinds_detail {
constexpr bool InEnumOrder() {
    for (std::size_t i = 0; i < kRecordKinds.size(); ++i)
        if (static_cast<std::size_t>(kRecordKinds[i].kind) != i) return false;
    return true;
}
}  // namespace record_kinds_detail
static_assert(record_kinds_detail::InEnumOrder(), "kRecordKinds' rows are in RecordKind's order, one each");
static_assert(static_cast<std::size_t>(RecordKind::Stopped) + 1 == kRecordKinds.size(), "a row for every RecordKind");

}  // namespace sim
