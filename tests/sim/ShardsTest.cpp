// Which shard of a search this one plays: --shard K/N and the test runners' sharding variables,
// each checked and checked against the others, with the reason for every refusal.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "cli/Shards.h"

namespace {

// Checks how sim::ResolveShard settles on one shard from a --shard text, the runners' sharding
// variables and the number of runs. Each row of the table below becomes one test, which passes a
// lookup over the row's own map, so the variables of whatever runner is playing these tests never
// enter through it. A returned reason means refusal, and an empty result means that the shard was
// written into the options. A separate test at the end covers the status file that Bazel names.
struct ShardCase {
    const char* name;
    const char* given;  // --shard's text, "" when not given
    std::map<std::string, std::string> environment;
    // Compared only when refusal is nullptr; the refused rows fill this and count with 0.
    int index;          // the shard taken, when taken
    int count;
    const char* refusal;  // a part of the reason, nullptr when taken
    // Stays last so that rows can leave it out. The rows that do so ask for at most 4 shards, so
    // 100 runs keep the limit on shards past the runs out of their way.
    int runs = 100;       // --runs
};
// GoogleTest finds this by its name and prints a failing row as its name instead of as raw bytes.
void PrintTo(const ShardCase& c, std::ostream* os) { *os << c.name; }

class ShardsTest : public testing::TestWithParam<ShardCase> {};

TEST_P(ShardsTest, TakenOrRefusedWithItsReason) {
    const ShardCase& c = GetParam();
    sim::SimOptions options;
    // Set before the call because the answer depends on it: 2/8 is taken with 3 runs, while 3/8 is
    // refused.
    options.runs = c.runs;
    // Answers as getenv does, with nullptr for an unset name. The pointer leads into the row's own
    // map, which outlives the call.
    const auto why = sim::ResolveShard(c.given, [&c](const char* name) -> const char* {
        const auto found = c.environment.find(name);
        return found == c.environment.end() ? nullptr : found->second.c_str();
    }, options);
    if (c.refusal != nullptr) {
        ASSERT_TRUE(why.has_value()) << "taken as " << options.shardIndex << "/" << options.shardCount;
        EXPECT_NE(why->find(c.refusal), std::string::npos) << *why;
        return;
    }
    ASSERT_FALSE(why.has_value()) << *why;
    EXPECT_EQ(options.shardIndex, c.index);
    EXPECT_EQ(options.shardCount, c.count);
}

// The index counts from 0, so 1 is the second of the four shards.
const std::map<std::string, std::string> kBazelOneOfFour{{"TEST_TOTAL_SHARDS", "4"}, {"TEST_SHARD_INDEX", "1"}};
const std::map<std::string, std::string> kGTestOneOfFour{{"GTEST_TOTAL_SHARDS", "4"}, {"GTEST_SHARD_INDEX", "1"}};

// The names become test names, so each must be unique and made of letters and digits. In the rows
// with 3 runs, shards 0 to 2 have a run each, making index 2 the last taken and 3 the first
// refused.
INSTANTIATE_TEST_SUITE_P(
    Cases, ShardsTest,
    testing::Values(
        ShardCase{"NothingGivenIsTheWholeSearch", "", {}, 0, 1, nullptr},
        ShardCase{"GivenFromZero", "0/4", {}, 0, 4, nullptr},
        ShardCase{"TheLastShard", "3/4", {}, 3, 4, nullptr},
        ShardCase{"OneShardOfOne", "0/1", {}, 0, 1, nullptr},
        ShardCase{"IndexAtTheCount", "4/4", {}, 0, 0, "K counts from 0 to N - 1"},
        ShardCase{"NoShards", "0/0", {}, 0, 0, "N must be 1 or more"},
        ShardCase{"NotAPair", "2", {}, 0, 0, "give K/N"},
        ShardCase{"NotNumbers", "a/b", {}, 0, 0, "give K/N"},
        ShardCase{"Negative", "-1/4", {}, 0, 0, "give K/N"},
        ShardCase{"Bazels", "", kBazelOneOfFour, 1, 4, nullptr},
        ShardCase{"GoogleTests", "", kGTestOneOfFour, 1, 4, nullptr},
        ShardCase{"BothRunnersAgree", "", {{"TEST_TOTAL_SHARDS", "4"}, {"TEST_SHARD_INDEX", "1"},
                                          {"GTEST_TOTAL_SHARDS", "4"}, {"GTEST_SHARD_INDEX", "1"}}, 1, 4, nullptr},
        ShardCase{"RunnersDisagree", "", {{"TEST_TOTAL_SHARDS", "4"}, {"TEST_SHARD_INDEX", "1"},
                                         {"GTEST_TOTAL_SHARDS", "4"}, {"GTEST_SHARD_INDEX", "2"}}, 0, 0, "unset one pair"},
        ShardCase{"GivenAsTheRunnerSays", "1/4", kBazelOneOfFour, 1, 4, nullptr},
        ShardCase{"GivenOtherThanTheRunner", "2/4", kBazelOneOfFour, 0, 0, "disagrees with TEST_SHARD_INDEX"},
        ShardCase{"IndexWithoutTotal", "", {{"GTEST_SHARD_INDEX", "1"}}, 0, 0, "GTEST_SHARD_INDEX is set without GTEST_TOTAL_SHARDS"},
        ShardCase{"TotalWithoutIndex", "", {{"TEST_TOTAL_SHARDS", "2"}}, 0, 0, "TEST_TOTAL_SHARDS is set without TEST_SHARD_INDEX"},
        ShardCase{"VariableNotANumber", "", {{"TEST_TOTAL_SHARDS", "two"}, {"TEST_SHARD_INDEX", "0"}}, 0, 0,
                  "TEST_TOTAL_SHARDS=\"two\" is not a whole number"},
        ShardCase{"VariableIndexTooLarge", "", {{"GTEST_TOTAL_SHARDS", "2"}, {"GTEST_SHARD_INDEX", "2"}}, 0, 0,
                  "K counts from 0"},
        // More shards than runs: the shards past the last run would check nothing.
        ShardCase{"ShardPastTheRuns", "5/8", {}, 0, 0, "--shard 5/8 plays no run of --runs 3", 3},
        ShardCase{"ShardAtTheRuns", "3/8", {}, 0, 0, "give --runs 4 or more, or 3 shards or fewer", 3},
        ShardCase{"LastShardWithARun", "2/8", {}, 2, 8, nullptr, 3},
        ShardCase{"RunnersShardPastTheRuns", "", kBazelOneOfFour, 0, 0,
                  "TEST_SHARD_INDEX and TEST_TOTAL_SHARDS (shard 1/4) plays no run of --runs 1", 1}),
    [](const testing::TestParamInfo<ShardCase>& info) { return std::string(info.param.name); });

TEST(ShardsStatusFile, IsTakenFromBazelWhenItShards) {
    sim::SimOptions options;
    const std::map<std::string, std::string> environment{
        {"TEST_TOTAL_SHARDS", "2"}, {"TEST_SHARD_INDEX", "0"}, {"TEST_SHARD_STATUS_FILE", "/tmp/status"}};
    ASSERT_FALSE(sim::ResolveShard("", [&](const char* name) -> const char* {
        const auto found = environment.find(name);
        return found == environment.end() ? nullptr : found->second.c_str();
    }, options));
    // Stops the test here if no path was taken, since the next line dereferences it.
    ASSERT_TRUE(options.shardStatusFile.has_value());
    EXPECT_EQ(*options.shardStatusFile, "/tmp/status");
    // The same words open the refusal in the RunnersShardPastTheRuns row, so rewording the source
    // affects both tests.
    EXPECT_EQ(options.shardSource, "TEST_SHARD_INDEX and TEST_TOTAL_SHARDS");
}

}  // namespace
