#include "match/SimulatedMatch.h"

#include <stdexcept>

#include "match/WallView.h"
#include "model/ModuleState.h"
#include "model/RegisteredSettings.h"

namespace sim {

namespace {

// The plugin's relay search makes one attempt when it loads and one every 2 seconds after.
constexpr double kRelaySearchSeconds = 4.2;

std::string OnOff(bool on) { return on ? "1" : "0"; }

// A plugin that could not be copied in (a full disk, a file-size limit), at the start or by a later
// relay search, is not a verdict on the plugin: the run cannot be played. A package the store does
// not offer (yet) is part of the scenario.
void StopOnFailedCopy(const host::Host& game, int index) {
    if (!game.FailedCopies().empty())
        throw std::runtime_error("game " + std::to_string(index + 1) + ": " + game.FailedCopies().front());
}

}  // namespace

SimulatedMatch::SimulatedMatch(const SimOptions& options, const PluginFiles& plugins,
                               const std::filesystem::path& workDir)
    : options_(options), relayLibrary_(plugins.relay), workDir_(workDir) {
    packages_[kFlitpostPackageId] = plugins.flitpost;
    // A late relay is offered by the package store only once its time has come (OfferLateRelay).
    relayOffered_ = !options.relayAfter;
    if (relayOffered_) packages_[kRelayPackageId] = plugins.relay;

    host::RelayFaults faults = options.faults;
    faults.seed = options.seed;
    network_ = std::make_shared<host::MatchNetwork>(faults);

    for (int index = 0; index < options.games; ++index) FirstSession(index);
    // A relay due at once is there when the match session's hosts start.
    if (!relayOffered_ && *options.relayAfter <= 0.0) {
        packages_[kRelayPackageId] = plugins.relay;
        relayOffered_ = true;
    }
    for (int index = 0; index < options.games; ++index) {
        games_.push_back(MakeHost(index));
        delivered_.Follow(index, *games_.back());
        relaySearches_.push_back(
            std::make_unique<RelaySearchRecorder>(*games_.back(), index == 0 ? network_.get() : nullptr));
        relaySearches_.back()->Starting();
        games_.back()->Start();
        modules_.push_back(std::make_unique<ModuleState>(*games_.back()));
        relaySearches_.back()->AfterTick();
        // The relay's level variable is not saved, so the setup session's setting is gone.
        games_.back()->console().Execute("NETCODE_Log_Level " + std::to_string(options.netcodeLogLevel));
    }
    for (int index = 0; index < options.games; ++index) JoinMatch(index);
    // The relay search of the match session finds the relay the plugin loaded at its start.
    TickFor(kRelaySearchSeconds);
}

SimulatedMatch::~SimulatedMatch() {
    delivered_.ForgetAll();
    relaySearches_.clear();
    modules_.clear();
    // Each host saves and unloads its plugins; the clients go before the match host.
    while (!games_.empty()) games_.pop_back();
}

std::unique_ptr<host::Host> SimulatedMatch::MakeHost(int index) const {
    host::HostOptions hostOptions(workDir_ / ("game-" + std::to_string(index + 1)),
                                  "game " + std::to_string(index + 1));
    hostOptions.packageStore = packages_;
    return std::make_unique<host::Host>(hostOptions);
}

void SimulatedMatch::FirstSession(int index) {
    std::unique_ptr<host::Host> game = MakeHost(index);
    host::Console& console = game->console();
    console.Execute("qpm_install " + std::to_string(kFlitpostPackageId));
    console.Execute("plugin load Flitpost");
    // A player types only the settings they want other than the plugin's defaults: a run whose
    // setup holds a default plays on what the plugin registered for it.
    const auto set = [&console](const char* name, const std::string& value) {
        const RegisteredSetting* row = FindRegisteredSetting(name);
        if (row == nullptr || value != row->defaultText) console.Execute(std::string(name) + " " + value);
    };
    set("flit_post_back", std::to_string(options_.backWall));
    set("flit_post_render", OnOff(options_.renderGoals));
    set("flit_post_line_color", options_.lineColor);
    if (index == 0) {
        set("flit_post_blue", OnOff(options_.blueSwitch));
        set("flit_post_orange", OnOff(options_.orangeSwitch));
    }
    // Lets the plugin's relay search install and load the relay, so the host saves both.
    game->AdvanceClock(kRelaySearchSeconds);
    console.Execute("NETCODE_Log_Level " + std::to_string(options_.netcodeLogLevel));
    StopOnFailedCopy(*game, index);
}


void SimulatedMatch::JoinMatch(int index) {
    host::Host& game = *games_[static_cast<size_t>(index)];
    host::World& world = game.world();
    if (index == 0) world.StartLocalMatch();
    else world.JoinOnlineMatch();
    world.SetPlaylistId(options_.playlistId);
    for (int player = 0; player < options_.games; ++player) {
        const host::Team team = player % 2 == 0 ? host::Team::Blue : host::Team::Orange;
        world.AddPlayer(player + 1, "Player " + std::to_string(player + 1), team);
    }
    world.SetLocalPlayer(index + 1);
    game.network().Join(network_);
}

void SimulatedMatch::OfferLateRelay() {
    // The tick about to run reaches the relay's time: attempts in it find the package. The clock is
    // a sum of ticks, so "reaches" allows for its rounding.
    const double nextTick = games_.front()->scheduler().Now() + host::kTickSeconds;
    if (relayOffered_ || nextTick + 1e-6 < *options_.relayAfter) return;
    relayOffered_ = true;
    for (auto& game : games_) game->packageStore()[kRelayPackageId] = relayLibrary_;
}

void SimulatedMatch::Tick() {
    OfferLateRelay();
    // A library opened again since the last tick holds a fresh module: no goals until a message.
    for (size_t i = 0; i < modules_.size(); ++i)
        while (modules_[i]->TakeStartedOver()) delivered_.StartedOver(static_cast<int>(i));
    host::Host& matchHost = *games_.front();
    matchHost.Tick();
    StopOnFailedCopy(matchHost, 0);
    for (size_t i = 1; i < games_.size(); ++i) {
        host::World& view = games_[i]->world();
        view.MirrorBallFrom(matchHost.world());
        games_[i]->Tick();
        StopOnFailedCopy(*games_[i], static_cast<int>(i));
        // What happens to a client's view of the ball is not followed; keep its record short.
        view.ClearEvents();
    }
    for (auto& search : relaySearches_) search->AfterTick();
    for (const auto& [id, listener] : tickListeners_) listener();
}

int SimulatedMatch::AddTickListener(std::function<void()> listener) {
    tickListeners_.emplace_back(nextTickListener_, std::move(listener));
    return nextTickListener_++;
}

void SimulatedMatch::RemoveTickListener(int id) {
    tickListeners_.erase(std::remove_if(tickListeners_.begin(), tickListeners_.end(),
                                        [id](const auto& entry) { return entry.first == id; }),
                         tickListeners_.end());
}

void SimulatedMatch::TickFor(double seconds) {
    const int ticks = static_cast<int>(seconds / host::kTickSeconds + 0.5);
    for (int i = 0; i < ticks; ++i) Tick();
}

void SimulatedMatch::Kickoff() {
    for (auto& search : relaySearches_) search->Kickoff();
    for (auto& game : games_) game->world().Kickoff(*game);
}

int SimulatedMatch::HostBackWall() {
    const std::optional<int> back = ModuleBackWall(game(0));
    return back ? *back : options_.backWall;
}

void SimulatedMatch::StopFaults() {
    host::RelayFaults none;
    none.seed = network_->faults().seed;
    network_->SetFaults(none);
}

}  // namespace sim
