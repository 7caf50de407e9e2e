// The envelope and goal-message readers alone, without a host: arbitrary bytes read by the
// plugin's readers and by the reference readers must give the same fields, byte for byte.
//   ParseMessage      tag, sender handle and content of the bytes as an envelope
//   ReadSenderHandle  the bytes as a sender field
//   ReadNumber        the bytes as a message number
//   ReadGoalMessage   the bytes, and the envelope's content, as a goal-sync message
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include "Flitpost/GoalMessage.h"
#include "ReferenceReaders.h"
#include "netcode/MessageEnvelope.h"

namespace {

void Disagree(const char* reader, const std::string& text) {
    std::fprintf(stderr, "\n%s disagrees with the reference on %zu bytes:", reader, text.size());
    for (const unsigned char c : text) std::fprintf(stderr, " %02X", c);
    std::fprintf(stderr, "\n");
    std::abort();
}

// The plugin's reading of a goal-sync message in the reference's terms.
reference::GoalMessage InReferenceTerms(const goal_message::GoalMessage& read) {
    using goal_message::Kind;
    using reference::Outcome;
    reference::GoalMessage message;
    message.team = read.team == goal_message::Team::Blue ? 'b' : 'o';
    switch (read.kind) {
        case Kind::Ignored: message.outcome = Outcome::Nothing; break;
        case Kind::InvalidTeam: message.outcome = Outcome::InvalidTeam; break;
        case Kind::InvalidEnable: message.outcome = Outcome::InvalidSwitch; break;
        case Kind::InvalidGoal: message.outcome = Outcome::InvalidSpotNumber; break;
        case Kind::MissingZ: message.outcome = Outcome::SpotWithoutZ; break;
        case Kind::Enable:
            message.outcome = Outcome::Switch;
            message.enabled = read.enabled;
            break;
        case Kind::Goal:
            message.outcome = Outcome::Spot;
            message.x = read.x;
            message.z = read.z;
            break;
    }
    return message;
}

// Whether two readings ask the same of a game: the team letter matters only where it is acted on.
bool SameEffect(const reference::GoalMessage& a, const reference::GoalMessage& b) {
    using reference::Outcome;
    if (a.outcome != b.outcome) return false;
    if (a.outcome == Outcome::Switch) return a.team == b.team && a.enabled == b.enabled;
    if (a.outcome == Outcome::Spot) return a.team == b.team && a.x == b.x && a.z == b.z;
    return true;
}

void CheckGoalMessage(const std::string& content) {
    const goal_message::GoalMessage read = goal_message::ReadGoalMessage(content);
    const reference::GoalMessage expected = reference::ReadGoalMessage(content);
    if (!SameEffect(InReferenceTerms(read), expected)) Disagree("ReadGoalMessage", content);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);

    const ParsedMessage parsed = ParseMessage(text);
    const reference::Envelope envelope = reference::SplitEnvelope(text);
    if (parsed.pluginClassName != envelope.tag || parsed.sender.memory_address != envelope.sender ||
        parsed.messageContent != envelope.content)
        Disagree("ParseMessage", text);

    if (ReadSenderHandle(text) != reference::SenderHandle(text)) Disagree("ReadSenderHandle", text);
    if (goal_message::ReadNumber(text) != reference::Number(text)) Disagree("ReadNumber", text);

    CheckGoalMessage(text);
    CheckGoalMessage(parsed.messageContent);
    return 0;
}
