#pragma once
// What the plugin's module in one game holds of its settings, followed from the host's side: the
// library the plugin object lives in, and which settings variables the host reported a change of
// while that library was loaded. A module that has run since the match began mirrors every setting
// the host's variables hold (the match session's start applied each one). A library closed and
// opened again starts a fresh module at its initial values while the host's variables keep theirs;
// from then on a setting reads what the host's variable holds only once the host reported a change
// of it. An object created again in the library kept loaded keeps what the module held.
#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "model/ExpectedOutline.h"

namespace host {
class Host;
}

namespace sim {

class ModuleState {
public:
    // Follows `game`'s plugin from now on; the host must outlive this object.
    explicit ModuleState(host::Host& game);
    ~ModuleState();
    ModuleState(const ModuleState&) = delete;
    ModuleState& operator=(const ModuleState&) = delete;

    // The state followed for `game`, or nullptr when nothing follows it.
    static ModuleState* Of(const host::Host& game);

    // True once for each time the library was opened again since the match began, looked at now:
    // the module started over (its goals too).
    bool TakeStartedOver();
    // Whether the module running now is not the one the match began with.
    bool Fresh() const { return fresh_; }
    // The overlay settings the module holds now; nothing while it is the match's first module,
    // whose settings are the host's variables.
    std::optional<OutlineSettings> Settings();

private:
    // Looks at the plugin's load now.
    void Update();
    void Watch();
    void Reported(const std::string& name);

    host::Host& game_;
    std::uint64_t watcher_;
    std::uint64_t owner_ = 0;    // the plugin object's owner id last seen
    std::uint64_t library_ = 0;  // the owner id of the load that opened the library in use
    bool fresh_ = false;
    int startedOver_ = 0;  // openings not yet taken
    // By variable: the library in use when the host last reported a change of it.
    std::map<std::string, std::uint64_t> reportedIn_;
    std::map<std::string, bool> watched_;
};

}  // namespace sim
