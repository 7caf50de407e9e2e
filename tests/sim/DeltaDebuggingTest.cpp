// Delta debugging on sets whose failure is known: the result is the smallest failing subset when
// there is one, and 1-minimal always (without any one of its elements it no longer fails); every
// candidate it asks about is a subset of what failed before.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <ostream>
#include <set>
#include <string>

#include "explore/DeltaDebugging.h"

namespace {

// Each case pairs a failure predicate over the elements 0 to size - 1 with the results it accepts.
// The parameterized test hands DeltaDebug a probe that answers a round of candidates with the
// index of the first failing one, or nothing when none fails, and remembers that candidate to
// check the next ones against. The result is then tested again directly with the predicate. The
// last test instead ends a search early through the stop callback.
struct DeltaCase {
    const char* name;
    int size;
    // Whether a subset fails as the whole does.
    std::function<bool(const std::set<int>&)> fails;
    std::set<std::set<int>> expected;  // any one of these
};
void PrintTo(const DeltaCase& c, std::ostream* os) { *os << c.name; }

bool Has(const std::set<int>& set, int element) { return set.count(element) > 0; }

class DeltaDebuggingTest : public testing::TestWithParam<DeltaCase> {};

TEST_P(DeltaDebuggingTest, FindsAOneMinimalFailingSubset) {
    const DeltaCase& c = GetParam();
    sim::Elements all;
    for (int i = 0; i < c.size; ++i) all.push_back(i);
    // The search starts from a set that fails, so a case whose whole set passes ends here.
    ASSERT_TRUE(c.fails(std::set<int>(all.begin(), all.end())));
    int asked = 0;
    std::set<int> current(all.begin(), all.end());
    const sim::Probe probe = [&](const std::vector<sim::Elements>& candidates) -> std::optional<size_t> {
        for (size_t i = 0; i < candidates.size(); ++i) {
            const std::set<int> candidate(candidates[i].begin(), candidates[i].end());
            // std::includes needs both ranges sorted, which the std::set copies ensure whatever
            // order the candidate's elements come in.
            EXPECT_TRUE(std::includes(current.begin(), current.end(), candidate.begin(), candidate.end()))
                << "a candidate outside what failed last";
            ++asked;
            if (c.fails(candidate)) {
                // Later candidates must lie inside this one; the rest of the round goes unasked.
                current = candidate;
                return i;
            }
        }
        return std::nullopt;
    };
    const sim::Elements result = sim::DeltaDebug(all, probe, [] { return false; });
    const std::set<int> found(result.begin(), result.end());
    EXPECT_EQ(c.expected.count(found), 1u) << testing::PrintToString(found);
    EXPECT_TRUE(c.fails(found));
    // Dropping one element at a time is enough for 1-minimality: {2} in EitherOfTwo passes once 2
    // is gone. An empty result skips the loop.
    for (const int element : found) {
        std::set<int> without = found;
        without.erase(element);
        EXPECT_FALSE(c.fails(without)) << "element " << element << " is not needed";
    }
    // Size 40 allows 1600 questions against 2^40 subsets; size 5 allows 25 against 32.
    EXPECT_LE(asked, c.size * c.size) << "far fewer candidates than subsets";
}

INSTANTIATE_TEST_SUITE_P(
    Sets, DeltaDebuggingTest,
    testing::Values(
        DeltaCase{"OneElement", 40, [](const std::set<int>& s) { return Has(s, 29); }, {{29}}},
        DeltaCase{"TwoElementsFarApart", 40, [](const std::set<int>& s) { return Has(s, 3) && Has(s, 36); }, {{3, 36}}},
        DeltaCase{"ThreeNeighbours", 25,
                  [](const std::set<int>& s) { return Has(s, 11) && Has(s, 12) && Has(s, 13); }, {{11, 12, 13}}},
        // A kickoff with its change: the change counts only with its kickoff.
        DeltaCase{"AnElementAndWhatItNeeds", 30, [](const std::set<int>& s) { return Has(s, 0) && Has(s, 21); }, {{0, 21}}},
        DeltaCase{"EitherOfTwo", 16, [](const std::set<int>& s) { return Has(s, 2) || Has(s, 9); }, {{2}, {9}}},
        DeltaCase{"NothingNeeded", 8, [](const std::set<int>&) { return true; }, {{}}},
        DeltaCase{"TheWholeSet", 5, [](const std::set<int>& s) { return s.size() == 5; }, {{0, 1, 2, 3, 4}}}),
    [](const testing::TestParamInfo<DeltaCase>& info) { return std::string(info.param.name); });

// Element 5 alone causes the failure, so a full search would end at one element. Stopping after
// two rounds leaves 32 halved to 16, then 8.
TEST(DeltaDebuggingStopTest, KeepsTheSmallestFailingSubsetWhenStopped) {
    sim::Elements all;
    for (int i = 0; i < 32; ++i) all.push_back(i);
    int rounds = 0;
    const sim::Elements result = sim::DeltaDebug(
        all,
        [&rounds](const std::vector<sim::Elements>& candidates) -> std::optional<size_t> {
            // Counts calls of the probe, not candidates, since the stop callback compares rounds.
            ++rounds;
            for (size_t i = 0; i < candidates.size(); ++i)
                if (std::find(candidates[i].begin(), candidates[i].end(), 5) != candidates[i].end()) return i;
            return std::nullopt;
        },
        [&rounds] { return rounds >= 2; });
    EXPECT_EQ(result.size(), 8u) << "the two halvings found before the stop";
    EXPECT_NE(std::find(result.begin(), result.end(), 5), result.end());
}

}  // namespace
