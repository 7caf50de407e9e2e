#pragma once
// One match of several games, each in a stand-in host of its own, joined by the relay: the match
// host's game runs the match, the others take part in it online.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "host/Host.h"
#include "host/network/NetworkLink.h"
#include "match/RelaySearchRecorder.h"
#include "model/DeliveredGoals.h"
#include "model/ModuleState.h"
#include "options/SimOptions.h"

namespace sim {

// Where the simulator finds the plugin libraries its package store offers.
struct PluginFiles {
    std::filesystem::path flitpost;
    std::filesystem::path relay;
};

// Package ids of the simulator's local package store. The plugin asks for 166 itself.
inline constexpr int kFlitpostPackageId = 1;
inline constexpr int kRelayPackageId = 166;

class SimulatedMatch {
public:
    // Sets every game up as a player would: the first session installs the plugin from the package
    // store, loads it and sets the player's settings through the console (the plugin installs and
    // loads the relay on its own); the host saves them on shutdown. The match session then starts
    // each host from its folder, which loads the plugins and applies the saved settings.
    SimulatedMatch(const SimOptions& options, const PluginFiles& plugins,
                   const std::filesystem::path& workDir);
    ~SimulatedMatch();

    int GameCount() const { return static_cast<int>(games_.size()); }
    // Game 0 is the match host's.
    host::Host& game(int index) { return *games_[static_cast<size_t>(index)]; }
    host::World& authority() { return games_.front()->world(); }
    host::MatchNetwork& network() { return *network_; }
    // What every game was delivered and must hold by it, from each game's start on.
    DeliveredGoals& delivered() { return delivered_; }
    const DeliveredGoals& delivered() const { return delivered_; }
    // The match host's flit_post_back as its plugin module holds it now (ModuleBackWall); the
    // start-up value while the plugin has not registered it. The plane its goals stand on. Looked
    // up at every use: its owner may take a variable away.
    int HostBackWall();
    // From now on the relay delivers every message once, in order, on the next tick.
    void StopFaults();
    // What each game's host saw of the plugin's relay search in the match session.
    const RelaySearchTimeline& relaySearch(int index) const {
        return relaySearches_[static_cast<size_t>(index)]->timeline();
    }

    // One host tick in every game: the match host's first, then each client with its view of the
    // ball brought up to date.
    void Tick();
    void TickFor(double seconds);
    // Called after every Tick, in the order added: live views and recorders follow the match. A
    // listener that goes before the match removes itself with the id it was given.
    int AddTickListener(std::function<void()> listener);
    void RemoveTickListener(int id);
    // The kickoff countdown begins in every game.
    void Kickoff();

private:
    std::unique_ptr<host::Host> MakeHost(int index) const;
    void FirstSession(int index);
    void JoinMatch(int index);
    void OfferLateRelay();

    SimOptions options_;
    host::PackageStore packages_;
    std::filesystem::path relayLibrary_;
    bool relayOffered_ = true;  // false while a late relay waits for its time
    std::filesystem::path workDir_;
    std::shared_ptr<host::MatchNetwork> network_;
    DeliveredGoals delivered_;  // refers to the games: declared before them, so it goes after them
    std::vector<std::unique_ptr<host::Host>> games_;
    // They listen to the games' consoles: declared after the games, so they go first.
    std::vector<std::unique_ptr<RelaySearchRecorder>> relaySearches_;
    std::vector<std::unique_ptr<ModuleState>> modules_;
    std::vector<std::pair<int, std::function<void()>>> tickListeners_;
    int nextTickListener_ = 1;
};

}  // namespace sim
