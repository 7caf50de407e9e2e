#pragma once
// The events file's own format number. It is not the program's version: it changes when what a file
// holds or how a replay reads it changes, and a replay takes only files of its own format, whichever
// version of the program wrote them.
namespace sim {

// 2: the header holds the plan played (RunPlan, PlanJson.h).
// 3: a peer's malformed messages carry control characters around numbers, and a run may end with a
//    hang record (--run-timeout): a file of format 2 with malformed messages no longer replays.
// 4: the plan says how its kickoffs are drawn ("drawn") and writes out only the kickoffs that differ
//    from the draw. A file of format 3 holds every kickoff written out, which plays as it did: it is
//    still read.
inline constexpr int kEventsFormat = 4;
// The oldest format a replay still reads.
inline constexpr int kOldestReadFormat = 3;

// Files of the first format were written before the format had a number of its own: their header
// names only the version of the program that wrote them, and this is the one version that wrote it.
inline constexpr int kUnnumberedFormat = 1;
inline constexpr const char* kUnnumberedFormatWriter = "1.0.0.54";

}  // namespace sim
