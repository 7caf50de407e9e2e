#pragma once
// Whether a run repeats. A search (--swarm) plays a share of its runs a second time from the same
// plan, with the contents the first play's match host sent carried into it (--carry), and compares
// the two events files record for record: the plugin's own random draws are carried, so everything
// else the files hold follows from the plan and must be alike. A run that does not repeat can be
// neither shrunk nor rechecked, so a difference is a finding of its own (nondeterminism).
#include <cstdint>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>

namespace sim {

// Spacing of the runs played twice: one in kTwiceEvery, after a first few closer together.
inline constexpr int kTwiceEvery = 50;

// Whether run `index` of the search from `masterSeed` is played twice. The runs come in blocks of
// 2, 4, 8, 16 and 32 (runs 0 to 61), then of kTwiceEvery each, and one run of each block, at a
// place drawn from the master seed and the block, is played twice: a short search plays some twice,
// a long one about one run in kTwiceEvery, and the choice depends on neither jobs nor shards.
bool PlaysTwice(std::uint32_t masterSeed, int index);

// The first place two events files of one plan differ.
struct RecordDifference {
    int line = 0;         // from 1, the same in both files
    int kickoff = 0;      // of the first play's record there (the second's when the first has none)
    std::string why;      // "the sent records differ in tick"
    std::string first;    // the first play's record at that line; empty: its file had ended
    std::string again;    // the second play's; empty: its file had ended
};

// A file that could not be read: the message names it and gives the system's reason.
struct RecordsUnreadable : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Compares the events files of two plays of one plan. What may differ is what names the run's own
// files: the header's --events, --workdir, --carry (the second play carries the first's file) and
// --pictures (a recheck draws one play's); the rest of the header (the seed, the plan, every other
// option) and every record after it must be alike, compared as JSON values. Wall time reaches the records only through a `hang`, and a play
// that hung is not compared. Nothing when the files are alike. Throws RecordsUnreadable.
std::optional<RecordDifference> CompareRecords(const std::filesystem::path& first, const std::filesystem::path& again);

// "kickoff 2 (nondeterminism): played twice ..., its records differ first at line 40: WHY", then the
// two records, each on a line of its own under the name given for its file.
std::string DifferenceText(const RecordDifference& difference, const std::string& firstFile,
                           const std::string& againFile);

}  // namespace sim
