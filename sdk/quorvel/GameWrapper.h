#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

#include "CameraWrapper.h"
#include "CanvasWrapper.h"
#include "CarWrapper.h"
#include "PluginManagerWrapper.h"
#include "PriWrapper.h"
#include "SdkExport.h"
#include "ServerWrapper.h"

// The host's game service, as one plugin reaches it. Everything registered here belongs to that
// plugin, and the host drops it when it unloads the plugin.
class QUORVEL_SDK_API GameWrapper {
public:
    using EventCallback = std::function<void(const std::string& eventName)>;
    using CallerEventCallback =
        std::function<void(std::uintptr_t caller, void* params, const std::string& eventName)>;
    using DrawCallback = std::function<void(CanvasWrapper canvas)>;
    using GameCallback = std::function<void(GameWrapper* game)>;

    GameWrapper(std::uintptr_t host, std::uint64_t owner) : host_(host), owner_(owner) {}

    // Called after the game function `eventName` has run.
    void HookEventPost(const std::string& eventName, EventCallback callback);
    template <typename Caller>
    void HookEventWithCallerPost(const std::string& eventName,
                                 std::function<void(Caller, void*, const std::string&)> callback) {
        HookEventWithCallerPostUntyped(
            eventName, [callback = std::move(callback)](std::uintptr_t caller, void* params,
                                                        const std::string& name) {
                callback(Caller(caller), params, name);
            });
    }
    void HookEventWithCallerPostUntyped(const std::string& eventName, CallerEventCallback callback);

    // Called once for every rendered frame.
    void RegisterDrawable(DrawCallback callback);
    // Runs on the host's next tick.
    void Execute(GameCallback callback);
    // Runs once the host's clock has advanced by `seconds`.
    void SetTimeout(GameCallback callback, float seconds);

    bool IsInOnlineGame() const;
    bool IsInReplay() const;
    // The match as seen by a game that takes part in an online match.
    ServerWrapper GetOnlineGame() const;
    // The match this game runs itself, if any.
    ServerWrapper GetGameEventAsServer() const;
    // The player sitting at this game.
    PriWrapper GetLocalPlayerPri() const;
    CameraWrapper GetCamera() const;
    PluginManagerWrapper GetPluginManager() const;
    // The host's folder on disk.
    std::filesystem::path GetQuorvelPath() const;

private:
    std::uintptr_t host_;
    std::uint64_t owner_;
};
