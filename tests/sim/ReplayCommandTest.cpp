// The "replay with:" command as each platform's shell reads it. The cmd.exe forms are checked
// against what cmd and then the C runtime make of them: % escaped outside the quotes, backslashes
// doubled only before a quote, and PowerShell's own characters (comma, @, $, ', braces) quoted.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "record/ReplayCommand.h"

namespace {

// `text` is the word before any quoting and `written` the exact characters expected on the command
// line. `name` becomes the test's suffix, so it has to be unique and made of letters, digits or
// underscores.
struct ShellWordCase {
    const char* name;
    sim::CommandShell shell;
    const char* text;
    const char* written;
};
// gtest finds this by argument lookup and prints the case by name; without it a failure would show
// the struct's raw bytes.
void PrintTo(const ShellWordCase& c, std::ostream* os) { *os << c.name; }

class ShellWordTest : public ::testing::TestWithParam<ShellWordCase> {};

TEST_P(ShellWordTest, TheShellReadsTheWordBack) {
    // No shell is started here: `written` holds by hand what the shell has to be given to arrive
    // at `text`.
    EXPECT_EQ(sim::ShellWord(GetParam().text, GetParam().shell), GetParam().written);
}

constexpr sim::CommandShell kPosix = sim::CommandShell::Posix;
constexpr sim::CommandShell kCmd = sim::CommandShell::WindowsCmd;

// In CmdBackslashBeforePercent, a\%b must leave the quotes for its percent sign. The backslash
// then stands before a closing quote and is doubled, ^% follows, and a new quote opens for b.
// CmdBlank's backslashes precede letters and stay single.
INSTANTIATE_TEST_SUITE_P(
    Words, ShellWordTest,
    ::testing::Values(
        ShellWordCase{"PosixPlain", kPosix, "runs/run-4.jsonl", "runs/run-4.jsonl"},
        ShellWordCase{"PosixBlank", kPosix, "my runs/run.jsonl", "'my runs/run.jsonl'"},
        ShellWordCase{"PosixSingleQuote", kPosix, "it's.jsonl", "'it'\\''s.jsonl'"},
        ShellWordCase{"PosixDollar", kPosix, "$HOME.jsonl", "'$HOME.jsonl'"},
        ShellWordCase{"PosixEmpty", kPosix, "", "''"},
        ShellWordCase{"CmdPlainDrivePath", kCmd, "C:\\runs\\run-4.jsonl", "C:\\runs\\run-4.jsonl"},
        ShellWordCase{"CmdBlank", kCmd, "C:\\my runs\\run.jsonl", "\"C:\\my runs\\run.jsonl\""},
        ShellWordCase{"CmdAmpersandAndCaret", kCmd, "R&D^1.jsonl", "\"R&D^1.jsonl\""},
        ShellWordCase{"CmdParenthesesAndComma", kCmd, "run (2),b.jsonl", "\"run (2),b.jsonl\""},
        ShellWordCase{"CmdPercentEscapedOutsideQuotes", kCmd, "50%off.jsonl", "\"50\"^%\"off.jsonl\""},
        ShellWordCase{"CmdBackslashBeforePercent", kCmd, "a\\%b", "\"a\\\\\"^%\"b\""},
        ShellWordCase{"CmdTrailingBackslash", kCmd, "C:\\my runs\\", "\"C:\\my runs\\\\\""},
        ShellWordCase{"CmdPowerShellsOwn", kCmd, "@run$'{1}'.jsonl", "\"@run$'{1}'.jsonl\""},
        ShellWordCase{"CmdGreekLettersPlain", kCmd, "C:\\\xCE\xB1\xCE\xB2\\run.jsonl", "C:\\\xCE\xB1\xCE\xB2\\run.jsonl"},
        ShellWordCase{"CmdEmpty", kCmd, "", "\"\""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ReplayCommandTest, NamesTheProgramAndTheQuotedFile) {
    EXPECT_EQ(sim::ReplayCommand("my runs/r.jsonl", kPosix), "flitpost-sim --replay 'my runs/r.jsonl'");
    EXPECT_EQ(sim::ReplayCommand("my runs/r.jsonl", kCmd), "flitpost-sim --replay \"my runs/r.jsonl\"");
    EXPECT_EQ(sim::RecheckCommand("my runs/r.jsonl", kPosix), "flitpost-sim --recheck 'my runs/r.jsonl'");
}

// The commands name the program as its user can type it again: a name found on PATH as it is, one
// run by a path (relative to where they are) by its absolute path, quoted like any word.
TEST(ReplayCommandTest, NamesTheProgramAsItWasRun) {
    EXPECT_EQ(sim::CommandProgramOf("flitpost-sim"), "flitpost-sim");
    EXPECT_EQ(sim::CommandProgramOf("./build/../bin/flitpost-sim"),
              (std::filesystem::current_path() / "bin" / "flitpost-sim").lexically_normal().u8string());
    const std::string before = sim::CommandProgram();
    sim::SetCommandProgram("/opt/my tools/flitpost-sim");
    EXPECT_EQ(sim::ReplayCommand("r.jsonl", kPosix), "'/opt/my tools/flitpost-sim' --replay r.jsonl");
    EXPECT_EQ(sim::RecheckCommand("r.jsonl", kCmd), "\"/opt/my tools/flitpost-sim\" --recheck r.jsonl");
    sim::SetCommandProgram(before);
}

}  // namespace
