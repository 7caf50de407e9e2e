// The game service's plugin-facing calls that do not touch the game world.
#include "HostLookup.h"
#include "quorvel/GameWrapper.h"
#include "quorvel/PluginManagerWrapper.h"

using host::FindHost;

// The callback is stored together with owner_, which ties the hook to the plugin that asked for
// it. If the host no longer resolves, the callback is simply dropped.
void GameWrapper::HookEventPost(const std::string& eventName, EventCallback callback) {
    if (host::Host* game = FindHost(host_)) game->hooks().Add(eventName, owner_, std::move(callback));
}

void GameWrapper::HookEventWithCallerPostUntyped(const std::string& eventName,
                                                 CallerEventCallback callback) {
    if (host::Host* game = FindHost(host_))
        game->hooks().AddWithCaller(eventName, owner_, std::move(callback));
}

void GameWrapper::RegisterDrawable(DrawCallback callback) {
    if (host::Host* game = FindHost(host_)) game->AddDrawable(owner_, std::move(callback));
}

// The callback is handed to the scheduler instead of being called here, so code after this call
// must not count on its effects.
void GameWrapper::Execute(GameCallback callback) {
    if (host::Host* game = FindHost(host_)) game->scheduler().AddDeferred(owner_, std::move(callback));
}

void GameWrapper::SetTimeout(GameCallback callback, float seconds) {
    if (host::Host* game = FindHost(host_))
        game->scheduler().AddTimeout(owner_, seconds, std::move(callback));
}

// Handle 0 stands for no host, and the wrapper's own lookups then find nothing.
PluginManagerWrapper GameWrapper::GetPluginManager() const {
    host::Host* game = FindHost(host_);
    return PluginManagerWrapper(game ? game->pluginManagerHandle() : 0);
}

std::filesystem::path GameWrapper::GetQuorvelPath() const {
    host::Host* game = FindHost(host_);
    return game ? game->folder() : std::filesystem::path();
}

// The manager has no object of its own: its handle resolves to the Host, but under the kind
// PluginManager, so the ordinary host lookup is not interchangeable with this one.
bool PluginManagerWrapper::IsNull() const {
    return host::ObjectTable::Instance().Find<host::Host>(memory_address,
                                                          host::ObjectKind::PluginManager) == nullptr;
}

// Hands out the host's own list by pointer, or nullptr for a stale handle, so callers must check
// before dereferencing.
std::vector<std::shared_ptr<Quorvel::Plugin::LoadedPlugin>>* PluginManagerWrapper::GetLoadedPlugins()
    const {
    host::Host* game = host::ObjectTable::Instance().Find<host::Host>(
        memory_address, host::ObjectKind::PluginManager);
    return game ? game->plugins().LoadedList() : nullptr;
}
