/*
 * Records what each game sends and judges the match host, game 0, at two moments. OnCountdown
 * notes the switches' texts and starts a list that OnKickoffStart compares with the four messages
 * due; a second list gathers what was sent since the last kickoff or setting change, for
 * OnSettingChanged to judge. A client's message is judged as it arrives.
 */
#include "checks/SentMessagesCheck.h"

#include <utility>

#include "match/SimulatedMatch.h"
#include "model/GoalMessages.h"

namespace sim {

namespace {

// Reads from the match host's console; a variable it does not have gives an empty text.
std::string VariableText(SimulatedMatch& match, const char* name) {
    const host::CVar* variable = match.game(0).cvars().Find(name);
    return variable != nullptr ? variable->text() : std::string();
}

bool StartsWith(const std::string& text, const std::string& prefix) { return text.rfind(prefix, 0) == 0; }

std::string Quoted(const std::vector<std::string>& contents) {
    std::string text;
    for (const std::string& content : contents) text += (text.empty() ? "\"" : ", \"") + content + "\"";
    return text.empty() ? "nothing" : text;
}

}  // namespace

void SentMessagesCheck::OnCountdown(SimulatedMatch& match, int) {
    inCountdown_ = true;
    sentInCountdown_.clear();
    // Kept from this moment, so a switch changed during the countdown does not alter what the
    // kickoff expects.
    blueAtCountdown_ = VariableText(match, "flit_post_blue");
    orangeAtCountdown_ = VariableText(match, "flit_post_orange");
}

void SentMessagesCheck::OnMessageSent(const std::string& envelope, int senderGame) {
    const std::optional<std::string> content = FlitpostContent(envelope);
    if (!content) return;
    // A client's goal spot is passed over here because SpotCheck::OnSent reports it; it would
    // otherwise be found twice.
    if (senderGame != 0) {
        const bool spot = StartsWith(*content, "bgoalx") || StartsWith(*content, "ogoalx");
        if (!spot)
            Found(Violation::Kind::Sent, "game " + std::to_string(senderGame + 1) + ", a client, sent \"" + *content +
                                             "\"; only the match host sends");
        return;
    }
    hostHasSent_ = true;
    if (inCountdown_) sentInCountdown_.push_back(*content);
    sentSince_.push_back(*content);
}

void SentMessagesCheck::OnKickoffStart(SimulatedMatch&, int kickoff) {
    inCountdown_ = false;
    // Without this the countdown's four messages would count against the next setting change.
    sentSince_.clear();
    if (sentInCountdown_.empty()) return;  // the relay is not connected yet: nothing can go out
    const std::vector<std::string> sent = std::exchange(sentInCountdown_, {});
    // The size is tested first, which keeps the four indexes in range.
    bool right = sent.size() == 4 && StartsWith(sent[0], "bgoalx") && StartsWith(sent[1], "ogoalx") &&
                 sent[2] == "benable" + blueAtCountdown_ && sent[3] == "oenable" + orangeAtCountdown_;
    if (right) return;
    Found(Violation::Kind::Sent, "at kickoff " + std::to_string(kickoff) + "'s countdown the match host sent " +
                                     Quoted(sent) + "; the rules ask for \"bgoalx…\", \"ogoalx…\", \"benable" +
                                     blueAtCountdown_ + "\" and \"oenable" + orangeAtCountdown_ + "\" in this order");
}

void SentMessagesCheck::OnSettingChanged(SimulatedMatch& match, const SettingChange& change) {
    // Emptied before any return, so a change that is not judged still leaves nothing behind for
    // the next one.
    const std::vector<std::string> sent = std::exchange(sentSince_, {});
    const bool blue = change.variable == "flit_post_blue";
    const bool orange = change.variable == "flit_post_orange";
    const std::string& command = change.how;
    // Until the host's first message its silence proves nothing, and a box that was not clicked is
    // SettingsPageCheck's finding.
    if (!hostHasSent_ || (change.onPage && !change.clicked)) return;
    if (change.game != 0 || (!blue && !orange)) {
        if (!sent.empty())
            Found(Violation::Kind::Sent, "after " + command + " in game " + std::to_string(change.game + 1) +
                                             " the match host sent " + Quoted(sent) + "; the rules ask for nothing");
        return;
    }
    // Read after the change: a blue switch now holding "0" asks for "benable0".
    const std::string expected =
        std::string(blue ? "benable" : "oenable") + VariableText(match, blue ? "flit_post_blue" : "flit_post_orange");
    if (sent.size() == 1 && sent.front() == expected) return;
    Found(Violation::Kind::Sent, "after " + command + " the match host sent " + Quoted(sent) +
                                     "; the rules ask for \"" + expected + "\" alone, at once");
}

}  // namespace sim
