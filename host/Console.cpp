/*
 * Keeps a bounded scrollback of output and runs command lines. Execute records each line and shows
 * it to the listener before parsing, so blank and unknown commands are seen too. It then tries the
 * registered handler for the first word, next the fallback, and finally logs the line as unknown.
 */
#include "Console.h"

#include <cstddef>
#include <cstdio>

namespace host {

namespace {
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

std::string Trim(const std::string& text) {
    size_t begin = 0;
    size_t end = text.size();
    while (begin < end && IsBlank(text[begin])) ++begin;
    while (end > begin && IsBlank(text[end - 1])) --end;
    return text.substr(begin, end - begin);
}
}  // namespace

// Trimming first keeps leading blanks from producing an empty name: "  set  a b " splits into
// "set" and "a b". A blank line gives two empty strings.
std::pair<std::string, std::string> SplitFirstWord(const std::string& line) {
    const std::string trimmed = Trim(line);
    size_t split = 0;
    while (split < trimmed.size() && !IsBlank(trimmed[split])) ++split;
    return {trimmed.substr(0, split), Trim(trimmed.substr(split))};
}

void Console::Log(const std::string& line) {
    // Dropping the oldest half at a time keeps the cost per line constant.
    if (lines_.size() >= 2 * kScrollbackLines)
        lines_.erase(lines_.begin(), lines_.end() - static_cast<std::ptrdiff_t>(kScrollbackLines));
    lines_.push_back(line);
    ++totalLines_;
    if (echo_) std::printf("%s%s\n", echoPrefix_.c_str(), line.c_str());
}

// Adding a name again replaces its handler.
void Console::AddCommand(const std::string& name, CommandHandler handler) {
    commandsByName_[name] = std::move(handler);
}

void Console::Execute(const std::string& line) {
    const CallbackScope running(boundary_);
    commands_.push_back(line);
    if (commandListener_) commandListener_(line);
    const auto [name, arguments] = SplitFirstWord(line);
    if (name.empty()) return;
    const auto command = commandsByName_.find(name);
    if (command != commandsByName_.end()) {
        // Copied: the handler may add commands while it runs.
        const CommandHandler handler = command->second;
        handler(arguments);
        return;
    }
    // The fallback returns true to claim the command, which suppresses the message below.
    if (fallback_ && fallback_(name, arguments)) return;
    Log("Unknown command: \"" + line + "\"");
}

}  // namespace host
