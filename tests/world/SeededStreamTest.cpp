// The host's seeded streams against the standard engine they stand in for: the same words, draw
// for draw, past the end of the first twist, and through the standard's distributions.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "host/SeededStream.h"

namespace {

struct StreamCase {
    const char* name;
    std::vector<std::uint32_t> words;
};
void PrintTo(const StreamCase& c, std::ostream* out) { *out << c.name; }

class SeededStreamTest : public ::testing::TestWithParam<StreamCase> {};

// 1,300 draws cross the end of the first state (624 words) and of the second.
TEST_P(SeededStreamTest, DrawsWhatTheStandardEngineDraws) {
    const std::vector<std::uint32_t>& words = GetParam().words;
    std::seed_seq sequence(words.begin(), words.end());
    std::mt19937 standard(sequence);
    host::SeededStream stream = [&] {
        switch (words.size()) {
            case 0: return host::SeededStream({});
            case 1: return host::SeededStream({words[0]});
            case 3: return host::SeededStream({words[0], words[1], words[2]});
            default: return host::SeededStream({words[0], words[1], words[2], words[3]});
        }
    }();
    for (int draw = 0; draw < 1300; ++draw) ASSERT_EQ(stream(), standard()) << "draw " << draw;
}

INSTANTIATE_TEST_SUITE_P(
    Seeds, SeededStreamTest,
    ::testing::Values(StreamCase{"NoWords", {}}, StreamCase{"OneWord", {7}},
                      StreamCase{"ShotPlace", {1, 3, 2}}, StreamCase{"RoundPlace", {4250506607u, 5, 0}},
                      StreamCase{"LargestWords", {0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu}},
                      StreamCase{"AllZero", {0, 0, 0}}, StreamCase{"MessagePlace", {9, 123456, 0, 2}}),
    [](const ::testing::TestParamInfo<StreamCase>& info) { return info.param.name; });

// Through the distributions the simulator draws with: they take the same words, so give the same.
TEST(SeededStreamDistributionsTest, GiveWhatTheyGiveWithTheStandardEngine) {
    for (const std::uint32_t place : {1u, 2u, 77u}) {
        std::seed_seq sequence{4250506607u, place, 0xC4A9u};
        std::mt19937 standard(sequence);
        host::SeededStream stream({4250506607u, place, 0xC4A9u});
        for (int draw = 0; draw < 200; ++draw) {
            ASSERT_EQ(std::bernoulli_distribution(0.5)(stream), std::bernoulli_distribution(0.5)(standard));
            ASSERT_EQ(std::uniform_real_distribution<float>(-3000.0f, 3000.0f)(stream),
                      std::uniform_real_distribution<float>(-3000.0f, 3000.0f)(standard));
            ASSERT_EQ(std::uniform_int_distribution<int>(0, 15)(stream),
                      std::uniform_int_distribution<int>(0, 15)(standard));
        }
    }
}

TEST(SeededStreamFromOneNumberTest, DrawsWhatTheStandardEngineDraws) {
    for (const std::uint32_t seed : {0u, 1u, 5489u, 4250506607u}) {
        std::mt19937 standard(seed);
        host::SeededStream stream(seed);
        for (int draw = 0; draw < 1300; ++draw) ASSERT_EQ(stream(), standard()) << "seed " << seed << " draw " << draw;
    }
}

}  // namespace
