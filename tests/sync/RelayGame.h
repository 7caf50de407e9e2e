#pragma once
// A stand-in game for the goal-sync tests: a host in a folder of its own whose package store offers
// the relay stand-in as package 166, as the relay's publisher would.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "host/Host.h"
#include "support/TempFolder.h"

inline constexpr const char* kRelayModule = NETCODE_MODULE_PATH;
inline constexpr int kRelayPackageId = 166;

inline host::HostOptions RelayGameOptions(const std::filesystem::path& folder,
                                          const std::string& name, bool offerRelay) {
    host::HostOptions options{folder, name};
    if (offerRelay) options.packageStore[kRelayPackageId] = kRelayModule;
    return options;
}

class RelayGame {
public:
    explicit RelayGame(const std::string& name = "game", bool offerRelay = true)
        : folder_(name), host_(RelayGameOptions(folder_.path(), name, offerRelay)) {}

    host::Host& host() { return host_; }
    host::World& world() { return host_.world(); }
    std::filesystem::path RelayFile() const { return host_.PluginsFolder() / "NetcodePlugin.dll"; }

    void InstallRelay() { host_.InstallPluginFile(kRelayModule, "NetcodePlugin"); }
    bool LoadRelay() {
        InstallRelay();
        return host_.LoadPlugin("NetcodePlugin");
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

    host::CVar* Var(const std::string& name) { return host_.cvars().Find(name); }
    void Set(const std::string& name, const std::string& value) {
        host_.console().Execute(name + " " + value);
    }
    const std::vector<std::string>& Log() { return host_.console().Lines(); }
    size_t CountLines(const std::string& line) { return Count(host_.console().Lines(), line); }
    size_t CountCommands(const std::string& line) {
        return Count(host_.console().Commands(), line);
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
    host::Host host_;
};
