#pragma once
// What a run reached, counted from its records, so that a check scenario (CheckScenarios) can be held
// to the situation it exists for: a late relay with kickoffs that carry messages after it is found,
// a peer's messages in other forms that move a switched-on goal that is then probed and drawn, games
// that must agree again once the relay is clean. Reads the records only, never the plugin's state,
// and judges nothing: the scenarios' own predicates say whether their situation was reached.
#include <array>
#include <set>
#include <string>
#include <unordered_set>
#include <vector>

#include "run/RunObserver.h"

namespace sim {

struct ScenarioReach {
    int games = 0;
    Totals totals;
    // Shots by end (index 0: negative Y, 1: positive Y), as they ended.
    std::array<int, 2> relocatedGoals{};  // scored through the relocated goal
    std::array<int, 2> sentBack{};        // sent back by the plugin
    std::array<int, 2> bouncedWhileOff{}; // bounced off the back wall with the end switched off
    // Kickoffs whose match host sent nothing (its relay not connected), and kickoffs that carried
    // messages after such a one (a relay found late).
    int kickoffsSendingNothing = 0;
    int kickoffsSendingAfterSilence = 0;
    // A peer's messages in other forms: at a kickoff's probes, switched-on ends whose spot such a
    // message set last (and, of those, ends whose outlines were read at the kickoff's end), and
    // switched-off ends that such a message switched off.
    int peerSpotsProbed = 0;
    int peerSpotsDrawn = 0;
    int peerSwitchedOffProbed = 0;
    // Delivered messages applied in a later kickoff than the one that sent them.
    int messagesAcrossKickoffs = 0;
    // Kickoffs played with the relay's faults on in which games disagreed, and kickoffs at whose end
    // the games had to agree again (ConvergenceCheck's bound).
    int faultyKickoffsInDisagreement = 0;
    int kickoffsBoundToAgree = 0;
    // Relay searches that made every attempt and found nothing.
    int searchesGivenUp = 0;
    // Settings changed mid-kickoff, each as "variable in the console" or "variable on the page",
    // and a colour held picked again as "variable held, picked on the page".
    std::set<std::string> changes;
    // Kickoffs at whose end some game drew its goals, so that the outlines were read.
    int kickoffsSighted = 0;
};

// Every count in one line, for a reader who asks what a run did reach.
std::string ReachText(const ScenarioReach& reach);

class ScenarioReachCounter : public RunObserver {
public:
    void OnStart(SimulatedMatch& match) override;
    void OnKickoff(SimulatedMatch& match, const KickoffRecord& kickoff) override;
    void OnOutcome(SimulatedMatch& match, const KickoffRecord& kickoff, const ShotRecord& shot) override;
    void OnKickoffEnd(SimulatedMatch& match, const KickoffRecord& kickoff) override;
    void OnSent(const SentMessage& sent) override;
    void OnMessage(const DeliveredMessage& message) override;
    void OnSettingChanged(SimulatedMatch& match, const SettingChange& change) override;
    void OnFinish(SimulatedMatch& match, const Totals& totals) override;

    const ScenarioReach& reach() const { return reach_; }

private:
    // Per game and end: a peer's message set the spot or the switch last.
    struct PeerSet {
        std::array<bool, 2> spot{};
        std::array<bool, 2> switched{};
    };

    ScenarioReach reach_;
    std::unordered_set<std::string> hostEnvelopes_;  // every envelope the match host sent
    std::vector<PeerSet> peerSet_;
    int drainTicks_ = 0;
    bool faultsSeen_ = false;
    bool stopped_ = false;
    double stoppedAt_ = 0.0;
    int kickoff_ = 0;
};

}  // namespace sim
