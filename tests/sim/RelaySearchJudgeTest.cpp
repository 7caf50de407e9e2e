// The relay search's judge on command timelines written by hand: a working search holds, and each
// way a search can go wrong is named.
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

#include "model/RelaySearch.h"

namespace {

// In the cases below, this command is right only while the relay's file is absent, and kLoad only
// while it is present. Swapping them is a problem the judge must name.
constexpr const char* kInstall = sim::kRelayInstallCommand;
constexpr const char* kLoad = sim::kRelayLoadCommand;

// A timeline with the plugin loaded at t = 0; commands follow each other by `period` seconds.
struct Timeline {
    // The test hands this record straight to the judge. The methods only fill it in, and check
    // nothing about order or times, so that a case can describe a faulty search.
    sim::RelaySearchTimeline record;

    // The first command of an empty timeline falls at t = 0 and each later one a period after the
    // last, so 19 commands at 2 s run from 0 to 36. On a timeline that already has commands, the
    // count continues from the last of them.
    Timeline& Commands(int count, const char* line, bool filePresent, double period = 2.0) {
        for (int i = 0; i < count; ++i) {
            const double time = record.commands.empty() ? 0.0 : record.commands.back().time + period;
            record.commands.push_back({time, line, filePresent, false});
        }
        // Returning the object itself lets a case chain calls on a temporary, which is copied into
        // its JudgeCase before the temporary ends.
        return *this;
    }
    // The time is absolute, not relative to the last command, so this can leave a gap: after 19
    // commands ending at 36, one at 50 comes 14 s late.
    Timeline& CommandAt(double time, const char* line, bool filePresent, bool relayLoaded = false) {
        record.commands.push_back({time, line, filePresent, relayLoaded});
        return *this;
    }
    Timeline& RelayLoadedAt(double time) {
        record.relayLoadedAt = time;
        return *this;
    }
    // The game sends: its kickoffs, and when the relay first carried one of its messages.
    Timeline& KickoffAt(double time, std::optional<double> firstSend) {
        record.sends = true;
        record.kickoffTimes.push_back(time);
        // Each call replaces the first send, even with nullopt, while the kickoff times
        // accumulate.
        record.firstSendAt = firstSend;
        return *this;
    }
    // This sets how far the record reaches. Four attempts end at 6, and with the record ending at
    // 7 the fifth, due at 8, is not missed.
    Timeline& Until(double time) {
        record.observedUntil = time;
        return *this;
    }
};

struct JudgeCase {
    const char* name;
    Timeline timeline;
    const char* expected;  // in the one problem found; nullptr: the search held
};
// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of the
// struct's bytes.
void PrintTo(const JudgeCase& c, std::ostream* os) { *os << c.name; }

class RelaySearchJudgeTest : public testing::TestWithParam<JudgeCase> {};

TEST_P(RelaySearchJudgeTest, NamesWhatWentWrong) {
    const JudgeCase& c = GetParam();
    const std::vector<std::string> problems = sim::JudgeRelaySearch(c.timeline.record);
    if (c.expected == nullptr) {
        // The message after << is evaluated only when the expectation fails, so front() is never
        // called on an empty vector.
        EXPECT_TRUE(problems.empty()) << problems.front();
        return;
    }
    // ASSERT, not EXPECT: the next line reads front(), which needs at least one problem. Only that
    // first problem is compared, so the order the judge reports in matters.
    ASSERT_FALSE(problems.empty());
    EXPECT_NE(problems.front().find(c.expected), std::string::npos) << problems.front();
}

// Timers run on ticks of 1/120 s: an attempt may come that much late, never more.
constexpr double kLate = 1.0 / 120.0;

// Lateness counts from the previous attempt, not from the load: 19 attempts each a tick late end
// at 36.15 s and still hold, while a single gap of two ticks, 2.017 s, fails. A load at 36 by the
// last attempt may go unused, but one at 12 followed by a kickoff at 20 without a send may not.
INSTANTIATE_TEST_SUITE_P(
    Cases, RelaySearchJudgeTest,
    testing::Values(
        JudgeCase{"NeverThereGivesUpAfterNineteen", Timeline().Commands(19, kInstall, false).Until(60), nullptr},
        JudgeCase{"EachAttemptATickLate", Timeline().Commands(19, kInstall, false, 2.0 + kLate).Until(60), nullptr},
        JudgeCase{"SeenOnlyPartly", Timeline().Commands(4, kInstall, false).Until(7.0), nullptr},
        JudgeCase{"ThereAtStart", Timeline().RelayLoadedAt(0).KickoffAt(4.2, 4.2).Until(20), nullptr},
        JudgeCase{"AppearsMidSearch",
                  Timeline().Commands(6, kInstall, false).CommandAt(12, kLoad, true).RelayLoadedAt(12)
                      .KickoffAt(14.5, 14.5).Until(30),
                  nullptr},
        JudgeCase{"LoadedByTheLastAttemptIsTooLate",
                  Timeline().Commands(18, kInstall, false).CommandAt(36, kLoad, true).RelayLoadedAt(36)
                      .KickoffAt(40, std::nullopt).Until(60),
                  nullptr},
        JudgeCase{"WrongPeriod", Timeline().Commands(19, kInstall, false, 1.5).Until(60), "came 1.500 s after attempt 1"},
        JudgeCase{"TwoTicksLate", Timeline().Commands(3, kInstall, false, 2.0 + 2 * kLate).Until(5), "came 2.017 s after"},
        JudgeCase{"TwentyAttempts", Timeline().Commands(20, kInstall, false).Until(60), "ran 20 commands"},
        JudgeCase{"EighteenAttempts", Timeline().Commands(18, kInstall, false).Until(60), "stopped after 18 attempts"},
        JudgeCase{"CommandAfterGivingUp",
                  Timeline().Commands(19, kInstall, false).CommandAt(50, kInstall, false).Until(60),
                  "attempt 20 came 14.000 s after attempt 19"},
        JudgeCase{"FirstAttemptNotAtLoad", Timeline().CommandAt(0.5, kInstall, false).Until(1), "first attempt came at t = 0.500 s"},
        JudgeCase{"NothingAsked", Timeline().Until(10), "asked the host for nothing"},
        JudgeCase{"LoadWithoutTheFile", Timeline().CommandAt(0, kLoad, false).Until(1), "while the relay's file was absent"},
        JudgeCase{"InstallOverThePresentFile", Timeline().CommandAt(0, kInstall, true).Until(1), "while the relay's file was present"},
        JudgeCase{"CommandWithTheRelayLoaded",
                  Timeline().CommandAt(0, kLoad, true).RelayLoadedAt(0).CommandAt(2, kLoad, true, true).Until(3),
                  "although the relay was already loaded"},
        JudgeCase{"LoadedButNeverConnected",
                  Timeline().Commands(6, kInstall, false).CommandAt(12, kLoad, true).RelayLoadedAt(12)
                      .KickoffAt(20, std::nullopt).Until(30),
                  "sent no message through it"}),
    [](const testing::TestParamInfo<JudgeCase>& info) { return std::string(info.param.name); });

// With no load, the search ends at 38 s: the nineteenth attempt at 36 plus one period. A load at
// 12 ends it at 14. The probes sit 1 ms before and 10 ms after, the latter just over one tick of
// 8.3 ms.
TEST(RelaySearchOverTest, EndsOnePeriodAfterTheLoadOrAtTheGiveUp) {
    sim::RelaySearchTimeline never;
    EXPECT_FALSE(sim::RelaySearchOver(never, 38.0 - 0.001));
    EXPECT_TRUE(sim::RelaySearchOver(never, 38.0 + 0.01));
    sim::RelaySearchTimeline found;
    found.relayLoadedAt = 12.0;
    EXPECT_FALSE(sim::RelaySearchOver(found, 14.0 - 0.001));
    EXPECT_TRUE(sim::RelaySearchOver(found, 14.0 + 0.01));
}

}  // namespace
