#pragma once
// The goal spots of a whole search, pooled: a random run plays at most ten kickoffs, too few for
// the spread tests, but every run's spots are independent draws of the same plugin, so the search
// judges them together with the tests SpotCheck runs over one long run (SpotSpread).
//
// When: the runs of a search (its shard's) are numbered by position, 0 its first. The pool looks at
// its sample each time the first 2^k runs (k = 0, 1, 2, ...) have all ended, over exactly those
// runs, and once more at the end of the search over every run reported; so what a look judges
// depends on the master seed and the spots alone, never on the number of jobs.
// The false-alarm budget is the whole search's: only a look with enough spots tests, and the j-th
// look that tests (j from 1) lets its kSpreadTests tests share falseAlarms / 2^j, so that all its
// looks together fail a correct plugin with a chance below falseAlarms, however long it runs. A
// search split into N shards gives each shard kSpreadFalseAlarms / N.
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "checks/SpotSpread.h"
#include "run/RunPlan.h"

namespace sim {

// Whether a run's sent spots are the plugin's own draws to pool. They are read from its `sent`
// records: the messages the match host's game handed to the relay, taken where the relay receives
// them. Forged senders and a peer's messages in other forms are handed to the games behind the
// relay and never recorded there, so runs with them pool too; a window session (its user's
// kickoffs) is no draw of the search.
bool PoolsSpots(const RunPlan& plan);

// The goal spots the match host sent in a finished run, from its events file's `sent` records:
// those SpotCheck takes (whole numbers in range), in the order sent. None when the file cannot be
// read.
std::vector<SentSpot> SentSpotsOf(const std::filesystem::path& events);

struct PooledLook {
    enum class State { NotEnoughYet, Held, Broken };
    State state = State::NotEnoughYet;
    int throughRun = 0;  // the first N runs of the search by position, every one ended
    int runs = 0;        // the runs among them whose spots were pooled
    int spots = 0;
    int look = 0;        // the j-th look that tested, from 1; 0: it did not test
    std::optional<UniformityResult> result;
    // Broken: what broke, in the per-run check's words; else what was judged.
    std::string what;
};

class PooledSpots {
public:
    explicit PooledSpots(double falseAlarms = kSpreadFalseAlarms) : falseAlarms_(falseAlarms) {}

    // Run `position` ended; `spots` are its spots to pool (none for a run that does not pool).
    // Returns the looks its ending completes, in order; none once a look broke.
    std::vector<PooledLook> Ended(int position, std::vector<SentSpot> spots);
    // The search is over: pools every run up to `lastPosition` that ended and was not pooled yet,
    // and looks once more when the sample grew since the last look. Nothing once a look broke.
    std::optional<PooledLook> Finish(int lastPosition);

    // The threshold each test of the j-th look that tests fails below.
    double Significance(int look) const;
    int Looks() const { return looks_; }
    const std::optional<PooledLook>& LastLook() const { return lastLook_; }
    const std::optional<PooledLook>& LastTested() const { return lastTested_; }
    bool Broke() const { return lastTested_ && lastTested_->state == PooledLook::State::Broken; }

private:
    PooledLook Look(int throughRun);

    double falseAlarms_;
    SpotSpread sample_;
    int pooledRuns_ = 0;
    int nextPosition_ = 0;                            // the first position not yet in the sample
    std::map<int, std::vector<SentSpot>> waiting_;    // ended runs past a run still playing
    int judgedSpots_ = 0;                             // the sample's size at the last look: none, no look
    int looks_ = 0;
    std::optional<PooledLook> lastLook_;
    std::optional<PooledLook> lastTested_;
};

}  // namespace sim
