// Goal spots: the rejection rule and draw order on fed raw values, and the spread of real draws.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <ostream>
#include <string>
#include <vector>

#include "Flitpost/Flitpost.h"
#include "Flitpost/GoalSpot.h"
#include "Flitpost/ModuleState.h"

namespace {

// Hands out the fed values in order and counts the draws; running dry fails the test.
class FedValues {
public:
    explicit FedValues(std::vector<std::uint32_t> values) : values_(std::move(values)) {}
    std::uint32_t operator()() {
        if (used_ >= values_.size()) {
            ADD_FAILURE() << "drew more values than were fed";
            return 0;
        }
        return values_[used_++];
    }
    size_t used() const { return used_; }

private:
    std::vector<std::uint32_t> values_;
    size_t used_ = 0;
};

struct FedCase {
    const char* name;
    std::vector<std::uint32_t> raw;
    float x;
    float z;
    size_t draws;
};

void PrintTo(const FedCase& c, std::ostream* out) { *out << c.name; }

class PickSpotFedTest : public ::testing::TestWithParam<FedCase> {};

TEST_P(PickSpotFedTest, MapsRawValuesInDrawOrder) {
    const FedCase& c = GetParam();
    FedValues feed(c.raw);
    const Vector spot = goal_spot::PickSpot(feed, 5015);
    EXPECT_EQ(spot.X, c.x);
    EXPECT_EQ(spot.Z, c.z);
    EXPECT_EQ(spot.Y, 5015.0f);
    EXPECT_EQ(feed.used(), c.draws);
}

INSTANTIATE_TEST_SUITE_P(
    GoalSpot, PickSpotFedTest,
    ::testing::Values(
        FedCase{"ZeroGivesLowestCorner", {0, 0}, -2051.0f, 321.0f, 2},
        FedCase{"LastKeptValuesGiveHighestCorner", {4294967060u, 4294967180u}, 2051.0f, 1709.0f, 2},
        FedCase{"RangeEndsByRemainder", {4102, 1388}, 2051.0f, 1709.0f, 2},
        FedCase{"RemainderWrapsToLowest", {4103, 1389}, -2051.0f, 321.0f, 2},
        FedCase{"Centre", {2051, 694}, 0.0f, 1015.0f, 2},
        FedCase{"FirstRejectedXIsRedrawn", {4294967061u, 5, 0}, -2046.0f, 321.0f, 3},
        FedCase{"LargestXIsRedrawnTwice", {4294967295u, 4294967061u, 4102, 1388}, 2051.0f, 1709.0f, 4},
        FedCase{"FirstRejectedZIsRedrawn", {0, 4294967181u, 7}, -2051.0f, 328.0f, 3},
        FedCase{"LargestZIsRedrawn", {1, 4294967295u, 1389}, -2050.0f, 321.0f, 3},
        // 4294967180 is the last value kept for Z but lies in X's rejected slice.
        FedCase{"ValueKeptForZRejectedForX", {4294967180u, 2051, 4294967180u}, 0.0f, 1709.0f, 3},
        // A rejected X value must not be reused for Z: Z takes the next draw.
        FedCase{"RedrawnXDoesNotShiftZ", {4294967100u, 10, 20}, -2041.0f, 341.0f, 3}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(GoalSpotTest, RejectionThresholdsAreTheFirstIncompleteSlices) {
    EXPECT_EQ(goal_spot::kXFirstRejected, 4294967061u);
    EXPECT_EQ(goal_spot::kZFirstRejected, 4294967181u);
}

TEST(GoalSpotTest, SpotTakesTheBackWallAtTheMomentOfDrawing) {
    FedValues feed({0, 0});
    EXPECT_EQ(goal_spot::PickSpot(feed, 5100).Y, 5100.0f);
    FedValues negative({0, 0});
    EXPECT_EQ(goal_spot::PickSpot(negative, -40).Y, -40.0f);
}

// The plugin member draws from its own engine, X before Z, spot after spot.
TEST(GoalSpotTest, PluginDrawsFromItsEngineInOrder) {
    plugin_state::backWallLocation = 5100;
    Flitpost plugin;
    plugin.randomEngine = std::make_shared<std::mt19937>(20240611u);
    std::mt19937 twin(20240611u);
    for (int i = 0; i < 50; ++i) {
        const Vector drawn = plugin.PickGoalSpot();
        const Vector expected = goal_spot::PickSpot([&twin] { return twin(); }, 5100);
        ASSERT_EQ(drawn, expected) << "spot " << i;
    }
    plugin_state::backWallLocation = 5015;
}

// Pearson's statistic of `counts` against equal expected frequencies.
double ChiSquare(const std::vector<int>& counts, double total) {
    const double expected = total / static_cast<double>(counts.size());
    double sum = 0.0;
    for (int count : counts) sum += (count - expected) * (count - expected) / expected;
    return sum;
}

// Far in the upper tail (mean plus eight standard deviations): a fair source never reaches it, yet a
// bias that moves a few percent of the draws between values goes well past it.
double ChiSquareLimit(size_t bins) {
    const double degrees = static_cast<double>(bins - 1);
    return degrees + 8.0 * std::sqrt(2.0 * degrees);
}

struct Spread {
    std::vector<int> x = std::vector<int>(goal_spot::kXValues, 0);
    std::vector<int> z = std::vector<int>(goal_spot::kZValues, 0);
    int outOfRange = 0;

    void Add(const Vector& spot) {
        const long xi = std::lround(spot.X) - goal_spot::kXLowest;
        const long zi = std::lround(spot.Z) - goal_spot::kZLowest;
        if (xi < 0 || xi >= static_cast<long>(x.size()) || zi < 0 || zi >= static_cast<long>(z.size()) ||
            spot.X != std::round(spot.X) || spot.Z != std::round(spot.Z)) {
            ++outOfRange;
            return;
        }
        ++x[static_cast<size_t>(xi)];
        ++z[static_cast<size_t>(zi)];
    }
};

TEST(GoalSpotTest, RealEngineCoversBothRangesUniformly) {
    constexpr int kSpots = 400000;
    Flitpost plugin;
    plugin.randomEngine = std::make_shared<std::mt19937>(std::random_device{}());
    Spread spread;
    for (int i = 0; i < kSpots; ++i) spread.Add(plugin.PickGoalSpot());

    EXPECT_EQ(spread.outOfRange, 0);
    // Every whole number of each range is hit (about 97 and 288 expected per value).
    EXPECT_EQ(std::count(spread.x.begin(), spread.x.end(), 0), 0);
    EXPECT_EQ(std::count(spread.z.begin(), spread.z.end(), 0), 0);
    EXPECT_LT(ChiSquare(spread.x, kSpots), ChiSquareLimit(spread.x.size()));
    EXPECT_LT(ChiSquare(spread.z, kSpots), ChiSquareLimit(spread.z.size()));

    // The same yardstick rejects a source with a modulo bias: values below 6000 folded into 4103
    // make the first 1897 X values twice as likely.
    std::mt19937 engine(7u);
    Spread biased;
    for (int i = 0; i < kSpots; ++i) biased.Add(goal_spot::PickSpot([&engine] { return engine() % 6000u; }, 5015));
    EXPECT_GT(ChiSquare(biased.x, kSpots), ChiSquareLimit(biased.x.size()));
}

}  // namespace
