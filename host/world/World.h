#pragma once

namespace host {

class Host;

// The game world of one game: the match (if any), its ball, goals, cars and players.
class World {
public:
    // One physics step.
    void Step(Host& host, double seconds) {
        (void)host;
        (void)seconds;
    }
};

}  // namespace host
