#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "quorvel/GameWrapper.h"

namespace host {

// Game-function hooks of one game. A hook added while an event is being delivered is called from the
// next delivery on; a hook removed during delivery is not called again.
class EventHooks {
public:
    void Add(const std::string& eventName, std::uint64_t owner, GameWrapper::EventCallback callback);
    void AddWithCaller(const std::string& eventName, std::uint64_t owner,
                       GameWrapper::CallerEventCallback callback);
    void DropOwner(std::uint64_t owner);

    // Runs the hooks of `eventName`, the plain ones first, in the order they were added.
    void Fire(const std::string& eventName, std::uintptr_t caller = 0, void* params = nullptr);
    size_t CountFor(const std::string& eventName) const;

private:
    struct Hook {
        std::uint64_t owner;
        GameWrapper::EventCallback plain;
        GameWrapper::CallerEventCallback withCaller;
        bool alive = true;
    };
    std::unordered_map<std::string, std::vector<std::shared_ptr<Hook>>> hooks_;
};

}  // namespace host
