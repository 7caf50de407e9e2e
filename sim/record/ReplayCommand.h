#pragma once
// The command that plays a recorded run again, as every mode prints it beside a failure: a failure
// is only worth something if it can be got back.
#include <filesystem>
#include <string>

namespace sim {

// A word as a POSIX shell reads it back: as it is when plain, else in single quotes.
std::string ShellWord(const std::string& text);

// "flitpost-sim --replay FILE", FILE quoted for the shell.
std::string ReplayCommand(const std::filesystem::path& events);

}  // namespace sim
