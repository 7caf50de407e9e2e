#pragma once
// The stand-in game the tests start from: a host in a folder of its own with the built plugin
// installed into its plugins folder, and, when asked, a package store that offers the relay
// stand-in as package 166, as the relay's publisher would. Helpers reach the game as a player
// does: the console for settings, the log for what was said.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "TempFolder.h"
#include "host/Host.h"

inline constexpr const char* kFlitpostModule = FLITPOST_MODULE_PATH;
inline constexpr const char* kRelayModule = NETCODE_MODULE_PATH;
inline constexpr int kRelayPackageId = 166;

enum class RelayPackage { NotOffered, Offered };

class TestGame {
public:
    explicit TestGame(const std::string& name = "game", RelayPackage relay = RelayPackage::NotOffered)
        : folder_(name), options_(folder_.path(), name) {
        if (relay == RelayPackage::Offered) options_.packageStore[kRelayPackageId] = kRelayModule;
        host_ = std::make_unique<host::Host>(options_);
        host_->InstallPluginFile(kFlitpostModule, "Flitpost");
    }

    host::Host& host() { return *host_; }
    host::World& world() { return host_->world(); }
    const std::filesystem::path& folder() const { return folder_.path(); }

    bool LoadFlitpost() { return host_->LoadPlugin("Flitpost"); }
    std::filesystem::path RelayFile() const { return host_->PluginsFolder() / "NetcodePlugin.dll"; }
    void InstallRelay() { host_->InstallPluginFile(kRelayModule, "NetcodePlugin"); }
    bool LoadRelay() {
        InstallRelay();
        return host_->LoadPlugin("NetcodePlugin");
    }

    // Shuts the host down and starts a new one on the same folder, as a player restarting the game.
    void Restart() {
        host_.reset();
        options_.name = "restarted";
        host_ = std::make_unique<host::Host>(options_);
        host_->Start();
    }

    // A local match that this game runs, with `localPlayer` sitting here and `others` beside it.
    void StartLocalMatch(int localPlayer, const std::vector<int>& others = {}) {
        world().StartLocalMatch();
        AddPlayers(localPlayer, others);
    }
    // This game's view of an online match of `playlistId`.
    void JoinOnlineMatch(int localPlayer, const std::vector<int>& others, int playlistId = 24) {
        world().JoinOnlineMatch();
        world().SetPlaylistId(playlistId);
        AddPlayers(localPlayer, others);
    }

    host::CVar* Var(const std::string& name) { return host_->cvars().Find(name); }
    void Set(const std::string& name, const std::string& value) {
        host_->console().Execute(name + " " + value);
    }
    const std::vector<std::string>& Log() const { return host_->console().Lines(); }
    size_t CountLines(const std::string& line) const { return Count(host_->console().Lines(), line); }
    size_t CountCommands(const std::string& line) const {
        return Count(host_->console().Commands(), line);
    }

private:
    static size_t Count(const std::vector<std::string>& lines, const std::string& line) {
        return static_cast<size_t>(std::count(lines.begin(), lines.end(), line));
    }
    void AddPlayers(int localPlayer, const std::vector<int>& others) {
        world().AddPlayer(localPlayer, "Player " + std::to_string(localPlayer), host::Team::Blue);
        for (int id : others)
            world().AddPlayer(id, "Player " + std::to_string(id),
                              id % 2 == 0 ? host::Team::Orange : host::Team::Blue);
        world().SetLocalPlayer(localPlayer);
    }

    TempFolder folder_;
    host::HostOptions options_;
    std::unique_ptr<host::Host> host_;
};
