#pragma once
// The records a run writes after its header (EventLines.h), by the name its "event" field gives:
// what a recording may hold, and what docs/events-file.md lists.

namespace sim {

inline constexpr const char* kRecordKinds[] = {"kickoff", "kickoff_end", "sent",    "message", "shot",  "outcome",
                                               "violation", "summary", "action", "setting", "closed"};

}  // namespace sim
