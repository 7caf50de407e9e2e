#pragma once
// The plugin's search for the relay plugin as one game's host saw it, and its judge. The record
// holds only what the host sees: the two commands the search may run ("qpm_install 166" and
// "plugin load NetcodePlugin") with the clock time each arrived, when the relay showed up among the
// loaded plugins, and, for the game that sends, when its kickoffs began and its first message left.
// The judge asks of it what a working search does: a first attempt as the plugin loads, then one
// attempt every 2.0 s (within a tick), one command per attempt while the relay is missing (an
// install while its file is absent, a load while it is present), at most 19 such attempts and then
// none, and once the relay is loaded, a connection: the next kickoff's messages go out.
#include <optional>
#include <string>
#include <vector>

namespace sim {

inline constexpr double kRelaySearchPeriod = 2.0;
inline constexpr int kRelaySearchAttempts = 19;  // attempts that may run a command
inline constexpr const char* kRelayInstallCommand = "qpm_install 166";
inline constexpr const char* kRelayLoadCommand = "plugin load NetcodePlugin";

struct SearchCommand {
    double time = 0.0;
    std::string line;
    bool relayFilePresent = false;  // plugins/NetcodePlugin.dll existed as the line arrived
    bool relayLoaded = false;       // the relay was among the loaded plugins as the line arrived
};

struct RelaySearchTimeline {
    double pluginLoadedAt = 0.0;          // the search's first attempt belongs here
    std::vector<SearchCommand> commands;  // the search's commands only, as they arrived
    std::optional<double> relayLoadedAt;  // first seen among the loaded plugins
    double observedUntil = 0.0;           // the clock when the record was read
    // The game whose plugin sends at each kickoff (the match host's): when its kickoff countdowns
    // began, and when the relay first carried a message.
    // Kickoffs after the first one at or past RelaySearchGiveUpTime are left out: none is read.
    bool sends = false;
    std::vector<double> kickoffTimes;
    std::optional<double> firstSendAt;
};

// Every way the record departs from a working search, one readable sentence each; empty: it held.
std::vector<std::string> JudgeRelaySearch(const RelaySearchTimeline& timeline);

// When the search's last attempt comes, which only gives up: a relay loaded later is never found.
double RelaySearchGiveUpTime(const RelaySearchTimeline& timeline);

// Whether the search must be over by `now`: connected, or its last attempt is past.
bool RelaySearchOver(const RelaySearchTimeline& timeline, double now);

}  // namespace sim
