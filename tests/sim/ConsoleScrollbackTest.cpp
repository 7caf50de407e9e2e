// Long simulator runs stay small: a host console keeps only its newest lines, and still knows how
// many there were.
#include <gtest/gtest.h>

#include <string>

#include "host/Console.h"

namespace {

TEST(ConsoleScrollbackTest, KeepsTheNewestLinesAndCountsThemAll) {
    host::PluginBoundary boundary;
    host::Console console{boundary};
    const size_t logged = 5 * host::Console::kScrollbackLines + 7;
    for (size_t i = 0; i < logged; ++i) {
        console.Log("line " + std::to_string(i));
        ASSERT_LE(console.Lines().size(), 2 * host::Console::kScrollbackLines);
    }
    EXPECT_EQ(console.TotalLines(), logged);
    ASSERT_GE(console.Lines().size(), host::Console::kScrollbackLines);
    EXPECT_EQ(console.Lines().back(), "line " + std::to_string(logged - 1));
    const size_t kept = console.Lines().size();
    EXPECT_EQ(console.Lines().front(), "line " + std::to_string(logged - kept)) << "oldest first, none skipped";
}

}  // namespace
