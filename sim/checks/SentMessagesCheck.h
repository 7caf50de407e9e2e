#pragma once
// What games send, against what the rules say they send. At each kickoff countdown the match
// host sends exactly four messages, in this order: the blue goal's spot ("bgoalx…"), the orange
// goal's ("ogoalx…"), "benable" and "oenable" each followed by its switch's text as its console
// holds it (none at all while its relay is not connected). A switch set in the match host's game
// is sent at once: "benable" or "oenable" and the new text. A client (a game in an online match)
// sends nothing. The spots' own form and range are SpotCheck's.
#include <string>
#include <vector>

#include "checks/Check.h"

namespace sim {

class SentMessagesCheck : public Check {
public:
    void OnCountdown(SimulatedMatch& match, int kickoff) override;
    void OnMessageSent(const std::string& envelope, int senderGame) override;
    void OnKickoffStart(SimulatedMatch& match, int kickoff) override;
    void OnSettingChanged(SimulatedMatch& match, const SettingChange& change) override;

private:
    bool inCountdown_ = false;
    std::string blueAtCountdown_;    // flit_post_blue's text as the countdown began
    std::string orangeAtCountdown_;
    std::vector<std::string> sentInCountdown_;  // the match host's contents since the countdown began
    std::vector<std::string> sentSince_;        // the match host's contents since the last judgement
    bool hostHasSent_ = false;  // its relay is connected: what must be sent is sent
};

}  // namespace sim
