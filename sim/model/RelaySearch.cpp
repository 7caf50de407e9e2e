// Judges one game's relay search from the commands its host received and when they arrived.
#include "model/RelaySearch.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "host/Host.h"

namespace sim {

namespace {

// Timers run on host ticks, so an attempt may come up to a tick after its time.
constexpr double kSlack = host::kTickSeconds + 1e-9;

std::string At(double time) {
    char text[32];
    std::snprintf(text, sizeof text, "t = %.3f s", time);
    return text;
}

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

// When the attempt after the relay's load runs, the one that finds it; nothing without a load.
std::optional<double> FindingAttempt(const RelaySearchTimeline& timeline) {
    if (!timeline.relayLoadedAt) return std::nullopt;
    return std::max(*timeline.relayLoadedAt, timeline.pluginLoadedAt) + kRelaySearchPeriod;
}

// When the search is over at the latest: connected, or given up.
double SearchEnd(const RelaySearchTimeline& timeline) {
    const std::optional<double> finding = FindingAttempt(timeline);
    return finding ? std::min(*finding, RelaySearchGiveUpTime(timeline)) : RelaySearchGiveUpTime(timeline);
}

void JudgeAttempts(const RelaySearchTimeline& timeline, std::vector<std::string>& problems) {
    const std::vector<SearchCommand>& commands = timeline.commands;
    const bool loadedWithPlugin =
        timeline.relayLoadedAt && *timeline.relayLoadedAt <= timeline.pluginLoadedAt + kSlack;
    if (commands.empty()) {
        if (!loadedWithPlugin && timeline.observedUntil >= timeline.pluginLoadedAt)
            problems.push_back("the plugin loaded at " + At(timeline.pluginLoadedAt) +
                               " without the relay but its search asked the host for nothing");
        return;
    }
    if (std::abs(commands.front().time - timeline.pluginLoadedAt) > kSlack)
        problems.push_back("the relay search's first attempt came at " + At(commands.front().time) +
                           ", not as the plugin loaded (" + At(timeline.pluginLoadedAt) + ")");
    for (size_t i = 0; i < commands.size(); ++i) {
        const SearchCommand& command = commands[i];
        const int attempt = static_cast<int>(i) + 1;
        if (i > 0) {
            const double gap = command.time - commands[i - 1].time;
            if (std::abs(gap - kRelaySearchPeriod) > kSlack) {
                char text[160];
                std::snprintf(text, sizeof text,
                              "the relay search's attempt %d came %.3f s after attempt %d (at %s), not "
                              "every %.1f s",
                              attempt, gap, attempt - 1, At(command.time).c_str(), kRelaySearchPeriod);
                problems.push_back(text);
            }
        }
        if (command.relayLoaded)
            problems.push_back("the relay search's attempt " + std::to_string(attempt) + " ran " +
                               Quoted(command.line) + " at " + At(command.time) +
                               " although the relay was already loaded");
        const char* expected = command.relayFilePresent ? kRelayLoadCommand : kRelayInstallCommand;
        if (command.line != expected)
            problems.push_back("the relay search's attempt " + std::to_string(attempt) + " ran " +
                               Quoted(command.line) + " at " + At(command.time) + " while the relay's file was " +
                               (command.relayFilePresent ? "present" : "absent") + ": it must run " +
                               Quoted(expected));
    }
    const int count = static_cast<int>(commands.size());
    if (count > kRelaySearchAttempts)
        problems.push_back("the relay search ran " + std::to_string(count) + " commands, the last at " +
                           At(commands.back().time) + ": it must give up after " +
                           std::to_string(kRelaySearchAttempts) + " attempts");
    // A search that stops short: the relay still missing when the next attempt was due, and it
    // never came.
    const double nextDue = commands.back().time + kRelaySearchPeriod;
    const bool relayThereByThen = timeline.relayLoadedAt && *timeline.relayLoadedAt <= commands.back().time + kSlack;
    if (count < kRelaySearchAttempts && !relayThereByThen && timeline.observedUntil > nextDue + kSlack)
        problems.push_back("the relay search stopped after " + std::to_string(count) + " attempt" +
                           (count == 1 ? "" : "s") + " (the last at " + At(commands.back().time) +
                           ") with the relay still missing: it must try " +
                           std::to_string(kRelaySearchAttempts) + " times, every " + "2.0 s");
}

// Once the relay is loaded, the next attempt connects: the next kickoff's messages must go out.
void JudgeConnection(const RelaySearchTimeline& timeline, std::vector<std::string>& problems) {
    const std::optional<double> finding = FindingAttempt(timeline);
    // A relay loaded by the 19th attempt comes too late: the next attempt gives up unseeing.
    if (!timeline.sends || !finding || *finding > RelaySearchGiveUpTime(timeline) - kSlack) return;
    const double connectedBy = *finding + kSlack;
    const auto kickoff = std::find_if(timeline.kickoffTimes.begin(), timeline.kickoffTimes.end(),
                                      [connectedBy](double time) { return time >= connectedBy; });
    if (kickoff == timeline.kickoffTimes.end()) return;
    if (!timeline.firstSendAt || *timeline.firstSendAt > *kickoff + kSlack)
        problems.push_back("the relay was loaded at " + At(*timeline.relayLoadedAt) +
                           ", but the kickoff at " + At(*kickoff) +
                           " sent no message through it: the plugin did not connect");
}

}  // namespace

std::vector<std::string> JudgeRelaySearch(const RelaySearchTimeline& timeline) {
    std::vector<std::string> problems;
    JudgeAttempts(timeline, problems);
    JudgeConnection(timeline, problems);
    return problems;
}

// The 20th attempt only gives up: it no longer looks for the relay.
double RelaySearchGiveUpTime(const RelaySearchTimeline& timeline) {
    return timeline.pluginLoadedAt + kRelaySearchAttempts * kRelaySearchPeriod;
}

bool RelaySearchOver(const RelaySearchTimeline& timeline, double now) {
    return now >= SearchEnd(timeline) + kSlack;
}

}  // namespace sim
