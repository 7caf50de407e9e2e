// Writes down what one game's host sees of the plugin's relay search, as it happens.
#include "match/RelaySearchRecorder.h"

#include <filesystem>
#include <system_error>

#include "host/Host.h"

namespace sim {

namespace {

constexpr const char* kRelayName = "NetcodePlugin";

}  // namespace

RelaySearchRecorder::RelaySearchRecorder(host::Host& game, const host::MatchNetwork* network)
    : game_(game), network_(network) {
    timeline_.sends = network != nullptr;
    // The listener captures this, so the recorder must stay at one address while it is registered;
    // the destructor clears it before the object goes away.
    game_.console().SetCommandListener([this](const std::string& line) { OnCommand(line); });
}

RelaySearchRecorder::~RelaySearchRecorder() { game_.console().SetCommandListener(nullptr); }

bool RelaySearchRecorder::RelayLoaded() const { return game_.plugins().IsLoaded(kRelayName); }

void RelaySearchRecorder::Starting() {
    timeline_.pluginLoadedAt = game_.scheduler().Now();
    // Baseline for AfterTick: if 12 messages were already sent, the first send is noted once the
    // count exceeds 12.
    if (network_ != nullptr) sentBefore_ = network_->counters().sent;
}

void RelaySearchRecorder::OnCommand(const std::string& line) {
    // Exact match on the whole line; other console commands leave no entry.
    if (line != kRelayInstallCommand && line != kRelayLoadCommand) return;
    std::error_code error;
    SearchCommand command;
    command.time = game_.scheduler().Now();
    command.line = line;
    // File and load state are sampled as the command is heard. With the error code overload a
    // failed lookup counts as absent instead of throwing.
    command.relayFilePresent = std::filesystem::exists(game_.PluginsFolder() / (std::string(kRelayName) + ".dll"), error);
    command.relayLoaded = RelayLoaded();
    timeline_.commands.push_back(std::move(command));
}

void RelaySearchRecorder::AfterTick() {
    const double now = game_.scheduler().Now();
    timeline_.observedUntil = now;
    // Set once and kept, even if the relay is unloaded later. Being polled, the time is that of
    // the first AfterTick call that saw it.
    if (!timeline_.relayLoadedAt && RelayLoaded()) timeline_.relayLoadedAt = now;
    // Only the game that runs the match sends, so the network's count is this game's.
    if (network_ != nullptr && !timeline_.firstSendAt && network_->counters().sent > sentBefore_)
        timeline_.firstSendAt = now;
}

void RelaySearchRecorder::Kickoff() {
    // The judge reads no kickoff past the first once the search has given up: a long run keeps none.
    std::vector<double>& times = timeline_.kickoffTimes;
    if (!times.empty() && times.back() >= RelaySearchGiveUpTime(timeline_)) return;
    times.push_back(game_.scheduler().Now());
}

}  // namespace sim
