/*
 * Lets a plugin register and find console variables, write to the console and run commands, by
 * resolving host_ to a live host on every call. When the host is gone, calls do nothing or return
 * an empty wrapper. Returned wrappers hold the variable's handle and this wrapper's owner_, never
 * a pointer to the variable.
 */
#include "HostLookup.h"
#include "quorvel/CVarManagerWrapper.h"

using host::FindHost;

CVarWrapper CVarManagerWrapper::registerCvar(const std::string& name,
                                             const std::string& defaultValue,
                                             const std::string& description, bool searchable,
                                             bool hasMin, float min, bool hasMax, float max,
                                             bool save) {
    host::Host* game = FindHost(host_);
    // An empty name is refused before the registry is touched.
    if (game == nullptr || name.empty()) return {};
    // Each limit travels as a flag and a value together; min and max mean something only when
    // their flag is true.
    host::CVar& var = game->cvars().Register(name, defaultValue, description, searchable,
                                             {hasMin, min}, {hasMax, max}, save, owner_);
    return CVarWrapper(var.handle(), owner_);
}

CVarWrapper CVarManagerWrapper::getCvar(const std::string& name) {
    host::Host* game = FindHost(host_);
    if (game == nullptr) return {};
    host::CVar* var = game->cvars().Find(name);
    // An unknown name gives an empty wrapper, which callers can test with IsNull; nothing is
    // registered by looking.
    return var ? CVarWrapper(var->handle(), owner_) : CVarWrapper();
}

void CVarManagerWrapper::log(const std::string& text) {
    if (host::Host* game = FindHost(host_)) game->console().Log(text);
}

void CVarManagerWrapper::executeCommand(const std::string& command, bool /*log*/) {
    if (host::Host* game = FindHost(host_)) game->console().Execute(command);
}
