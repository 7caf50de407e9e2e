// How the search writes a child's command line for Windows and tells how a child ended. The
// quoting is checked against the rules the C runtime splits a command line by: each case's
// argument must come back whole.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "explore/ChildProcess.h"

namespace {

struct QuotingCase {
    const char* name;
    const char* argument;
    const char* written;
};
void PrintTo(const QuotingCase& c, std::ostream* os) { *os << c.name; }

class WindowsQuotingTest : public ::testing::TestWithParam<QuotingCase> {};

TEST_P(WindowsQuotingTest, TheRuntimeSplitsItBackWhole) {
    EXPECT_EQ(sim::QuotedWindowsArgument(GetParam().argument), GetParam().written);
}

INSTANTIATE_TEST_SUITE_P(
    Arguments, WindowsQuotingTest,
    ::testing::Values(QuotingCase{"Plain", "--runs", "--runs"},
                      QuotingCase{"Empty", "", "\"\""},
                      QuotingCase{"Blank", "C:\\Program Files\\sim.exe", "\"C:\\Program Files\\sim.exe\""},
                      QuotingCase{"BackslashesAloneStay", "C:\\work\\run.plan", "C:\\work\\run.plan"},
                      QuotingCase{"Quote", "say \"hi\"", "\"say \\\"hi\\\"\""},
                      QuotingCase{"BackslashBeforeQuote", "a\\\"b", "\"a\\\\\\\"b\""},
                      QuotingCase{"TrailingBackslashInQuotes", "a b\\", "\"a b\\\\\""},
                      QuotingCase{"Tab", "a\tb", "\"a\tb\""},
                      QuotingCase{"Utf8Untouched", "r\xC3\xA9sultat", "r\xC3\xA9sultat"}),
    [](const auto& info) { return std::string(info.param.name); });

// A child that catches a stop signal exits 128 + its number, as the program does: that is a run
// stopped by someone (a finding the search plays again from its plan, or a run stopped with the
// search), never a run that could not be played.
struct EndCase {
    const char* name;
    int exitCode;
    int signal;
    std::uint32_t crashStatus;
    const char* said;
    int stoppingSignal;
};
void PrintTo(const EndCase& c, std::ostream* os) { *os << c.name; }

class ChildEndTest : public ::testing::TestWithParam<EndCase> {};

TEST_P(ChildEndTest, SaysHowTheChildEndedAndWhichSignalStoppedIt) {
    const EndCase& c = GetParam();
    sim::ChildEnd end;
    end.exitCode = c.exitCode;
    end.signal = c.signal;
    end.crashStatus = c.crashStatus;
    EXPECT_EQ(sim::DescribeEnd(end), c.said);
    EXPECT_EQ(sim::StoppingSignal(end), c.stoppingSignal);
}

INSTANTIATE_TEST_SUITE_P(
    Ends, ChildEndTest,
    ::testing::Values(EndCase{"Exited", 3, 0, 0, "exited with status 3", 0},
                      EndCase{"UsageOrIo", 2, 0, 0, "exited with status 2", 0},
                      EndCase{"Signalled", -1, 11, 0, "ended by signal 11", 11},
                      EndCase{"CaughtSigterm", 143, 0, 0, "stopped by signal 15 (exited with status 143)", 15},
                      EndCase{"CaughtSigint", 130, 0, 0, "stopped by signal 2 (exited with status 130)", 2},
                      EndCase{"ExactlyTheBase", 128, 0, 0, "exited with status 128", 0},
                      EndCase{"PastEverySignal", 200, 0, 0, "exited with status 200", 0},
                      EndCase{"Crashed", -1, 0, 0xC0000005u, "crashed with status 0xC0000005", 0}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
