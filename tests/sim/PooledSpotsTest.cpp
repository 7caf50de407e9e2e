// A search's goal spots pooled over its runs: fair spots hold at every size, a plugin whose spots
// keep to one side or put both goals at one spot breaks, too few spots are no verdict; the looks
// come at fixed runs whatever order the runs end in, and spend the budget half at a time.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "explore/PooledSpots.h"
#include "support/TempFolder.h"

namespace {

using sim::PooledLook;
using sim::SentSpot;

// How a planted match host draws a kickoff's two spots from fresh uniform ones.
enum class Drawing { Fair, OnlyTheLowHalfOfX, BothGoalsAtOneSpot };

// One run's kickoffs as its match host sends them: each kickoff's blue spot, then its orange one.
std::vector<SentSpot> RunSpots(std::mt19937& engine, int kickoffs, Drawing drawing) {
    std::uniform_int_distribution<int> x(sim::kSpotLowestX, sim::kSpotHighestX);
    std::uniform_int_distribution<int> lowX(sim::kSpotLowestX, -1);
    std::uniform_int_distribution<int> z(sim::kSpotLowestZ, sim::kSpotHighestZ);
    std::vector<SentSpot> spots;
    for (int kickoff = 0; kickoff < kickoffs; ++kickoff) {
        const bool low = drawing == Drawing::OnlyTheLowHalfOfX;
        const SentSpot blue{true, low ? lowX(engine) : x(engine), z(engine)};
        SentSpot orange{false, low ? lowX(engine) : x(engine), z(engine)};
        if (drawing == Drawing::BothGoalsAtOneSpot) orange = {false, blue.x, blue.z};
        spots.push_back(blue);
        spots.push_back(orange);
    }
    return spots;
}

// A search of `runs` runs with these kickoffs each, ended in a shuffled order; the looks made as
// they ended, then the end's.
std::vector<PooledLook> Search(int runs, int kickoffs, Drawing drawing, std::uint32_t seed) {
    std::mt19937 engine(seed);
    std::vector<std::vector<SentSpot>> spots;
    for (int run = 0; run < runs; ++run) spots.push_back(RunSpots(engine, kickoffs, drawing));
    std::vector<int> order(static_cast<size_t>(runs));
    for (int i = 0; i < runs; ++i) order[static_cast<size_t>(i)] = i;
    std::shuffle(order.begin(), order.end(), engine);
    sim::PooledSpots pooled;
    std::vector<PooledLook> looks;
    for (int position : order)
        for (PooledLook& look : pooled.Ended(position, spots[static_cast<size_t>(position)])) looks.push_back(look);
    if (std::optional<PooledLook> last = pooled.Finish(runs - 1)) looks.push_back(*last);
    return looks;
}

std::string Describe(const std::vector<PooledLook>& looks) {
    std::string text;
    for (const PooledLook& look : looks) text += "through run " + std::to_string(look.throughRun) + ": " + look.what + "\n";
    return text;
}

struct PooledCase {
    const char* name;
    int runs;
    int kickoffs;
    Drawing drawing;
    PooledLook::State verdict;  // the last look's
    const char* failedTest;     // Broken: a test named in what broke
};
void PrintTo(const PooledCase& c, std::ostream* os) { *os << c.name; }

class PooledJudgementTest : public testing::TestWithParam<PooledCase> {};

TEST_P(PooledJudgementTest, GivesItsVerdict) {
    const PooledCase& c = GetParam();
    // Fair spots over several seeds: a false alarm here would be one in thousands.
    for (std::uint32_t seed = 1; seed <= (c.drawing == Drawing::Fair ? 5u : 1u); ++seed) {
        const std::vector<PooledLook> looks = Search(c.runs, c.kickoffs, c.drawing, seed);
        ASSERT_FALSE(looks.empty());
        const PooledLook& last = looks.back();
        EXPECT_EQ(last.state, c.verdict) << "seed " << seed << ":\n" << Describe(looks);
        int broken = 0;
        for (const PooledLook& look : looks) broken += look.state == PooledLook::State::Broken ? 1 : 0;
        EXPECT_LE(broken, 1) << "no look after one that broke:\n" << Describe(looks);
        if (c.verdict == PooledLook::State::Broken) {
            EXPECT_NE(last.what.find(std::string(c.failedTest) + " "), std::string::npos) << last.what;
            EXPECT_NE(last.what.find("are not spread as the rules draw them: chi-square tail"), std::string::npos)
                << last.what;
        }
        if (c.verdict == PooledLook::State::NotEnoughYet) {
            EXPECT_EQ(last.look, 0);
            EXPECT_NE(last.what.find("too few to judge yet"), std::string::npos) << last.what;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PooledJudgementTest,
    testing::Values(
        // 298 spots: short of the 300 the spread needs.
        PooledCase{"TooFewSaysNotEnoughYet", 1, 149, Drawing::OnlyTheLowHalfOfX, PooledLook::State::NotEnoughYet, ""},
        PooledCase{"TenShortRunsAreTooFew", 10, 10, Drawing::BothGoalsAtOneSpot, PooledLook::State::NotEnoughYet, ""},
        PooledCase{"FairHoldsOverFortyRuns", 40, 10, Drawing::Fair, PooledLook::State::Held, ""},
        PooledCase{"FairHoldsOverFiveHundredRuns", 500, 6, Drawing::Fair, PooledLook::State::Held, ""},
        PooledCase{"FairHoldsOverFiveThousandRuns", 5000, 10, Drawing::Fair, PooledLook::State::Held, ""},
        PooledCase{"OneSideOnlyBreaks", 64, 5, Drawing::OnlyTheLowHalfOfX, PooledLook::State::Broken, "X"},
        PooledCase{"BothGoalsAtOneSpotBreaks", 64, 5, Drawing::BothGoalsAtOneSpot, PooledLook::State::Broken,
                   "blue X with orange X"}),
    [](const testing::TestParamInfo<PooledCase>& info) { return std::string(info.param.name); });

// Looks at runs 1, 2, 4, ... over exactly those runs, whichever order they end in, and the end's
// over the rest; the j-th look that tests fails below half the last one's threshold.
TEST(PooledLooksTest, ComeAtFixedRunsAndHalveTheBudget) {
    std::mt19937 engine(3);
    std::vector<std::vector<SentSpot>> spots;
    for (int run = 0; run < 100; ++run) spots.push_back(RunSpots(engine, 10, Drawing::Fair));
    const auto play = [&](const std::vector<int>& order) {
        sim::PooledSpots pooled;
        std::vector<PooledLook> looks;
        for (int position : order)
            for (PooledLook& look : pooled.Ended(position, spots[static_cast<size_t>(position)])) looks.push_back(look);
        if (std::optional<PooledLook> last = pooled.Finish(99)) looks.push_back(*last);
        return looks;
    };
    std::vector<int> inOrder(100), backwards(100);
    for (int i = 0; i < 100; ++i) inOrder[static_cast<size_t>(i)] = i, backwards[static_cast<size_t>(i)] = 99 - i;
    const std::vector<PooledLook> forward = play(inOrder);
    const std::vector<PooledLook> reverse = play(backwards);
    ASSERT_EQ(forward.size(), 8u) << Describe(forward);  // runs 1, 2, 4, ..., 64 and the end's 100
    ASSERT_EQ(reverse.size(), forward.size()) << Describe(reverse);
    const int through[] = {1, 2, 4, 8, 16, 32, 64, 100};
    double budget = 0.0;
    int tested = 0;
    for (size_t i = 0; i < forward.size(); ++i) {
        EXPECT_EQ(forward[i].throughRun, through[i]);
        EXPECT_EQ(reverse[i].throughRun, through[i]);
        EXPECT_EQ(forward[i].spots, 20 * through[i]);
        EXPECT_EQ(reverse[i].what, forward[i].what);
        if (forward[i].look == 0) continue;
        ++tested;
        EXPECT_EQ(forward[i].look, tested);
        EXPECT_DOUBLE_EQ(forward[i].result->significance, sim::kSpreadFalseAlarms / (1 << tested) / sim::kSpreadTests);
        budget += forward[i].result->significance * sim::kSpreadTests;
    }
    // 300 spots or more from run 16 on: four looks test, and spend less than the whole budget.
    EXPECT_EQ(tested, 4);
    EXPECT_LT(budget, sim::kSpreadFalseAlarms);
}

// Each run's spots are its own: no pair is taken across two runs. Runs of one kickoff each give
// blue-with-orange pairs, never pairs of kickoffs.
TEST(PooledLooksTest, PairsStayWithinARun) {
    std::mt19937 engine(5);
    sim::PooledSpots pooled;
    for (int run = 0; run < 200; ++run) pooled.Ended(run, RunSpots(engine, 1, Drawing::Fair));
    ASSERT_TRUE(pooled.Finish(199));
    ASSERT_TRUE(pooled.LastTested());
    std::vector<std::string> names;
    for (const sim::SpreadTest& test : pooled.LastTested()->result->tests) names.push_back(test.name);
    EXPECT_EQ(names, (std::vector<std::string>{"X", "Z", "X with Z", "blue X with orange X", "blue Z with orange Z"}));
}

// Only the spots the match host handed to the relay count, as SpotCheck takes them: a delivered
// message (a forgery among them) is no draw, nor is a spot out of range or a switch.
TEST(SentSpotsOfTest, ReadsTheMatchHostsSentSpotsOnly) {
    const TempFolder folder("pooled");
    const std::filesystem::path events = folder.path() / "run.jsonl";
    std::ofstream(events)
        << "{\"event\":\"header\"}\n"
           "{\"envelope\":\"[Flitpost]bgoalx-132z1303\",\"event\":\"sent\",\"game\":1,\"kickoff\":1,\"tick\":504}\n"
           "{\"envelope\":\"[Flitpost]ogoalx2051z321\",\"event\":\"sent\",\"game\":1,\"kickoff\":1,\"tick\":504}\n"
           "{\"envelope\":\"[Flitpost]benable1\",\"event\":\"sent\",\"game\":1,\"kickoff\":1,\"tick\":504}\n"
           "{\"envelope\":\"[Flitpost]bgoalx7z700\",\"event\":\"message\",\"forged\":true,\"game\":2,\"sender\":9}\n"
           "{\"envelope\":\"[Flitpost]bgoalx2052z400\",\"event\":\"sent\",\"game\":1,\"kickoff\":2,\"tick\":675}\n"
           "not a record\n"
           "{\"envelope\":\"[Flitpost]ogoalx-5z1709\",\"event\":\"sent\",\"game\":1,\"kickoff\":2,\"tick\":675}\n";
    EXPECT_EQ(sim::SentSpotsOf(events),
              (std::vector<SentSpot>{{true, -132, 1303}, {false, 2051, 321}, {false, -5, 1709}}));
    EXPECT_TRUE(sim::SentSpotsOf(folder.path() / "missing.jsonl").empty());
}

}  // namespace
