// How the search writes a child's command line for Windows and tells how a child ended. The
// quoting is checked against the rules the C runtime splits a command line by: each case's
// argument must come back whole.
#include <gtest/gtest.h>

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

TEST(DescribeEndTest, SaysHowTheChildEnded) {
    sim::ChildEnd exited;
    exited.exitCode = 3;
    EXPECT_EQ(sim::DescribeEnd(exited), "exited with status 3");
    sim::ChildEnd signalled;
    signalled.signal = 11;
    EXPECT_EQ(sim::DescribeEnd(signalled), "ended by signal 11");
    sim::ChildEnd crashed;
    crashed.crashStatus = 0xC0000005u;
    EXPECT_EQ(sim::DescribeEnd(crashed), "crashed with status 0xC0000005");
}

}  // namespace
