#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "PluginBoundary.h"

namespace host {

// The host console: the log every plugin writes to, and the commands it understands.
class Console {
public:
    // Handles the words after the command's first word; returns false when it did not understand.
    using CommandHandler = std::function<void(const std::string& arguments)>;
    // Tried for a first word that no command claims; returns true when it handled the line.
    using FallbackHandler = std::function<bool(const std::string& name, const std::string& arguments)>;

    // A console keeps the newest lines only, as a real one does, so that a long session stays
    // small: at least kScrollbackLines of them, never more than twice that.
    static constexpr size_t kScrollbackLines = 4000;

    // A line run here may reach plugin code (a set runs listeners, "plugin load" runs onLoad), so
    // the whole line counts as plugin code running.
    explicit Console(PluginBoundary& boundary) : boundary_(boundary) {}

    void Log(const std::string& line);
    // The lines kept, oldest first.
    const std::vector<std::string>& Lines() const { return lines_; }
    // Every line ever logged, those no longer kept included.
    std::uint64_t TotalLines() const { return totalLines_; }
    // Forgets the lines kept so far: a fuzz harness frees each input's lines before the next.
    void ClearLines() { lines_.clear(); }
    // Every command line run, in order.
    const std::vector<std::string>& Commands() const { return commands_; }
    // Also prints each new line to standard output, prefixed with `prefix`.
    void EchoTo(std::string prefix) {
        echo_ = true;
        echoPrefix_ = std::move(prefix);
    }

    // Called with every command line as it arrives, before it runs: whoever checks a plugin sees
    // what the plugin asked the host for, and when. One listener; an empty one stops it.
    using CommandListener = std::function<void(const std::string& line)>;
    void SetCommandListener(CommandListener listener) { commandListener_ = std::move(listener); }

    void AddCommand(const std::string& name, CommandHandler handler);
    void SetFallback(FallbackHandler handler) { fallback_ = std::move(handler); }
    void Execute(const std::string& line);

private:
    PluginBoundary& boundary_;
    std::vector<std::string> lines_;
    std::uint64_t totalLines_ = 0;
    std::vector<std::string> commands_;
    std::map<std::string, CommandHandler> commandsByName_;
    FallbackHandler fallback_;
    CommandListener commandListener_;
    bool echo_ = false;
    std::string echoPrefix_;
};

// Splits "first rest of line" at the first run of blanks; both parts are trimmed.
std::pair<std::string, std::string> SplitFirstWord(const std::string& line);

}  // namespace host
