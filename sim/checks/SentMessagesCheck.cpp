/*
 * Holds what the match host, game 0, sends to a pattern: four messages in a kickoff's countdown,
 * one after a team's switch changes, none after another judged change. OnMessageSent files each of
 * the host's contents under the current countdown, if one is running, and under the time since the
 * last setting change or kickoff start. OnKickoffStart and OnSettingChanged then take those lists
 * and judge them. Other games may send spot messages only.
 */
#include "checks/SentMessagesCheck.h"

#include <utility>

#include "match/SimulatedMatch.h"
#include "model/GoalMessages.h"

namespace sim {

namespace {

std::string VariableText(SimulatedMatch& match, const char* name) {
    const host::CVar* variable = match.game(0).cvars().Find(name);
    return variable != nullptr ? variable->text() : std::string();
}

// A text shorter than the head compares unequal, so it needs no length test first.
bool Begins(const std::string& text, std::string_view head) { return text.compare(0, head.size(), head) == 0; }

std::string Quoted(const std::vector<std::string>& contents) {
    std::string text;
    for (const std::string& content : contents) text += (text.empty() ? "\"" : ", \"") + content + "\"";
    return text.empty() ? "nothing" : text;
}

}  // namespace

void SentMessagesCheck::OnCountdown(SimulatedMatch& match, int) {
    inCountdown_ = true;
    sentInCountdown_.clear();
    // Both switch texts are taken as the countdown begins, and OnKickoffStart judges against these
    // copies, not the values at kickoff.
    blueAtCountdown_ = VariableText(match, "flit_post_blue");
    orangeAtCountdown_ = VariableText(match, "flit_post_orange");
}

void SentMessagesCheck::OnMessageSent(const std::string& envelope, int senderGame) {
    const std::optional<std::string> content = FlitpostContent(envelope);
    if (!content) return;
    if (senderGame != 0) {
        if (!IsSpotMessage(*content))
            Found(Violation::Kind::Sent, "game " + std::to_string(senderGame + 1) + ", a client, sent \"" + *content +
                                             "\"; only the match host sends");
        return;
    }
    // Stays set from the host's first message on; until then OnSettingChanged judges nothing.
    hostHasSent_ = true;
    if (inCountdown_) sentInCountdown_.push_back(*content);
    sentSince_.push_back(*content);
}

void SentMessagesCheck::OnKickoffStart(SimulatedMatch&, int kickoff) {
    inCountdown_ = false;
    // Dropped so that the countdown's messages are not charged to the next setting change.
    sentSince_.clear();
    if (sentInCountdown_.empty()) return;  // the relay is not connected yet: nothing can go out
    const std::vector<std::string> sent = std::exchange(sentInCountdown_, {});
    const std::string blueSwitch = std::string(kBlueSwitchWord) + blueAtCountdown_;
    const std::string orangeSwitch = std::string(kOrangeSwitchWord) + orangeAtCountdown_;
    // The size test comes first and guards the indexing. Spot messages are matched by their
    // opening word alone, switch messages by their whole text.
    const bool right = sent.size() == 4 && Begins(sent[0], kBlueSpotWord) && Begins(sent[1], kOrangeSpotWord) &&
                       sent[2] == blueSwitch && sent[3] == orangeSwitch;
    if (right) return;
    Found(Violation::Kind::Sent, "at kickoff " + std::to_string(kickoff) + "'s countdown the match host sent " +
                                     Quoted(sent) + "; the rules ask for \"" + std::string(kBlueSpotWord) + "…\", \"" +
                                     std::string(kOrangeSpotWord) + "…\", \"" + blueSwitch + "\" and \"" + orangeSwitch +
                                     "\" in this order");
}

void SentMessagesCheck::OnSettingChanged(SimulatedMatch& match, const SettingChange& change) {
    // Taken before the early returns, so messages that follow an unjudged change do not count
    // against the next one.
    const std::vector<std::string> sent = std::exchange(sentSince_, {});
    const bool blue = change.variable == "flit_post_blue";
    const bool orange = change.variable == "flit_post_orange";
    const std::string& command = change.how;
    if (!hostHasSent_ || (change.onPage && !change.clicked)) return;
    if (change.game != 0 || (!blue && !orange)) {
        if (!sent.empty())
            Found(Violation::Kind::Sent, "after " + command + " in game " + std::to_string(change.game + 1) +
                                             " the match host sent " + Quoted(sent) + "; the rules ask for nothing");
        return;
    }
    // The text is read from game 0 after the change: if the variable now holds "1", the one
    // message due is that team's switch word followed directly by "1".
    const std::string expected =
        std::string(blue ? kBlueSwitchWord : kOrangeSwitchWord) + VariableText(match, blue ? "flit_post_blue" : "flit_post_orange");
    if (sent.size() == 1 && sent.front() == expected) return;
    Found(Violation::Kind::Sent, "after " + command + " the match host sent " + Quoted(sent) +
                                     "; the rules ask for \"" + expected + "\" alone, at once");
}

}  // namespace sim
