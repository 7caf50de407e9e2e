#pragma once
// The relay client's own console lines in every game, against what happened and the game's
// NETCODE_Log_Level (the relay's variable, which the client follows). At a level above 0 the
// client says "(A: CLOCK)   " lines: "NetcodeManager has successfully detected that NetcodePlugin is
// loaded. Ready to go." once, as it hooks up to the relay (when the relay's incoming variable gains
// its listener). Above 2 it also says "(C: CLOCK)   " lines: "Sending NetcodeManager message: "
// with each envelope the game handed the relay, "Receiving message: " with each text the relay
// wrote into the game, and for each one bearing the plugin's tag the "Parsed message:" block with
// its tag, the sender's player name (NULL for none) and its content, in the order they happened.
// At a level that silences a line it must not be there, and no other A or C line may be. Without a
// prefix, whatever the level: each attempt of the relay search logs the load loop's failure line
// before it looks (one per search command, one for the attempt that hooks up, one for the attempt
// that gives up), and a receive never fails. Ground truth: the relay's own record of what it was handed and what it
// delivered (DeliveredGoals), the host's listeners and the search's commands; nothing of the plugin.
#include <cstdint>
#include <string>
#include <vector>

#include "checks/Check.h"

namespace sim {

// One line the relay client must say, and the level above which it says it.
struct RelayLine {
    char prefix;  // 'A' or 'C'
    int above;    // said when the level is above this
    std::string text;
    std::string otherwise;  // another text it may say instead; empty: none
    bool delivered = false;  // said for a delivery: only by a client hooked up to its relay
};

class RelayConsoleCheck : public Check {
public:
    void OnCountdown(SimulatedMatch& match, int kickoff) override;
    void OnMessageWritten(const std::string& written, int senderGame) override;
    void OnDelivered(const DeliveredMessage& message) override;
    void AfterTick(SimulatedMatch& match) override;
    void OnFinish(SimulatedMatch& match) override;

private:
    struct Game {
        std::uint64_t linesSeen = 0;  // of its console's lines, how many were judged
        bool hookedUp = false;
        std::uint64_t client = 0;  // the owner id of the plugin object whose client hooked up
        int hookUps = 0;           // clients hooked up: one a plugin object that found the relay
        std::vector<RelayLine> due;  // since the last look, in order
        int loadLoopFailures = 0;
        // The plugin's own lines of the relay's traffic, counted: "message received" for each
        // delivery bearing its tag, "sent messages" after each countdown outside an online game
        // (which also fails to send four times while the client is not hooked up).
        int receivedDue = 0;
        int countdownsDue = 0;
    };
    Game& At(int game);
    void Look(SimulatedMatch& match);

    std::vector<Game> games_;
    bool finishing_ = false;  // the run's last look: judged whatever its tick logged
};

}  // namespace sim
