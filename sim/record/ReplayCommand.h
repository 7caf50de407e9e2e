#pragma once
// The command that plays a recorded run again, as every mode prints it beside a failure: a failure
// is only worth something if it can be got back. Written for the shell a user of this platform
// types it into: a POSIX shell on Linux, cmd.exe on Windows (whose quoted form PowerShell reads
// the same unless the file's name holds %, $ or a backtick).
#include <filesystem>
#include <string>

namespace sim {

enum class CommandShell { Posix, WindowsCmd };

#ifdef _WIN32
inline constexpr CommandShell kThisPlatformShell = CommandShell::WindowsCmd;
#else
inline constexpr CommandShell kThisPlatformShell = CommandShell::Posix;
#endif

// One argument written into a Windows command line so that the C runtime's splitting of it gives
// the argument back: quoted when it is empty or holds a blank or a quote, a quote escaped with a
// backslash, and the backslashes before a quote or the closing quote doubled.
std::string QuotedWindowsArgument(const std::string& argument);

// A word as `shell` reads it back.
//   Posix: as it is when plain, else in single quotes.
//   WindowsCmd: as it is when plain (letters, digits and _ - . : \ /), else in double quotes by the
//   C runtime's rules, where cmd leaves & | < > ^ ( ) , ; = and blanks alone; a % is written
//   outside the quotes and escaped, "^%", as cmd would otherwise read %NAME% as a variable.
std::string ShellWord(const std::string& text, CommandShell shell = kThisPlatformShell);

// The program the commands below name, as its user can type it again (CommandProgramOf, set once
// by main); "flitpost-sim" until set.
void SetCommandProgram(const std::string& program);
const std::string& CommandProgram();
// argv[0] as its user can type it again: one with a folder in it as its absolute path, a bare name
// (found on PATH) as it is.
std::string CommandProgramOf(const std::string& argv0);

// "PROGRAM --replay FILE", PROGRAM and FILE quoted for `shell`.
std::string ReplayCommand(const std::filesystem::path& events, CommandShell shell = kThisPlatformShell);
// "PROGRAM --recheck FILE": plays FILE's run against the plugin as it is now (Recheck.h).
std::string RecheckCommand(const std::filesystem::path& events, CommandShell shell = kThisPlatformShell);

}  // namespace sim
