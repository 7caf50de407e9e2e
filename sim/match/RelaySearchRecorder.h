#pragma once
// Records one game's relay search from its host's side (see RelaySearch.h): the search's commands
// as the console receives them, the clock, whether the relay is loaded and its file present, and,
// for the game that sends, its kickoffs and the relay's first message. Reads nothing of the plugin.
#include <cstdint>

#include "model/RelaySearch.h"

namespace host {
class Host;
class MatchNetwork;
}  // namespace host

namespace sim {

class RelaySearchRecorder {
public:
    // Listens to `game`'s console from now on: attach before the host starts, so that the attempt
    // made as the plugin loads is seen. `network` is given for the game that sends, else null.
    RelaySearchRecorder(host::Host& game, const host::MatchNetwork* network);
    ~RelaySearchRecorder();
    RelaySearchRecorder(const RelaySearchRecorder&) = delete;
    RelaySearchRecorder& operator=(const RelaySearchRecorder&) = delete;

    // The host is about to load its plugins.
    void Starting();
    // After each host tick.
    void AfterTick();
    // A kickoff countdown begins in this game.
    void Kickoff();

    const RelaySearchTimeline& timeline() const { return timeline_; }

private:
    void OnCommand(const std::string& line);
    bool RelayLoaded() const;

    host::Host& game_;
    const host::MatchNetwork* network_;
    std::uint64_t sentBefore_ = 0;
    RelaySearchTimeline timeline_;
};

}  // namespace sim
