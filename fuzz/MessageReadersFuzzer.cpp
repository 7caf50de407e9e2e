// The envelope and goal-message readers alone, without a host: arbitrary bytes read by the
// plugin's readers and by the reference readers (the goal-sync messages: the simulator's model of
// their rules) must give the same fields, byte for byte.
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
#include "GoalStateModel.h"
#include "ReferenceReaders.h"
#include "model/GoalMessages.h"
#include "netcode/MessageEnvelope.h"

namespace {

void Disagree(const char* reader, const std::string& text) {
    std::fprintf(stderr, "\n%s disagrees with the reference on %zu bytes:", reader, text.size());
    for (const unsigned char c : text) std::fprintf(stderr, " %02X", c);
    std::fprintf(stderr, "\n");
    std::abort();
}

// The plugin's reading of a goal-sync message in the model's terms: the change it makes and the
// line it logs. The team letter matters only where it is acted on.
struct Effect {
    std::optional<sim::GoalChange> change;
    std::optional<std::string> line;
    bool operator==(const Effect& o) const { return change == o.change && line == o.line; }
};

Effect PluginEffect(const std::string& content) {
    using goal_message::Kind;
    using sim::GoalChange;
    const goal_message::GoalMessage read = goal_message::ReadGoalMessage(content);
    const bool blue = read.team == goal_message::Team::Blue;
    Effect effect;
    switch (read.kind) {
        case Kind::Ignored: break;
        case Kind::InvalidTeam: effect.line = sim::kInvalidTeamLine + content; break;
        case Kind::InvalidEnable: effect.line = sim::kInvalidEnableLine + content; break;
        case Kind::InvalidGoal: effect.line = sim::kInvalidGoalLine + content; break;
        case Kind::MissingZ: effect.line = sim::kNoZLine + content; break;
        // "benable" switches the positive-Y end, "bgoal" places the negative-Y end's goal.
        case Kind::Enable: effect.change = GoalChange{GoalChange::Kind::Switch, blue ? 1 : -1, read.enabled, 0, 0}; break;
        case Kind::Goal: effect.change = GoalChange{GoalChange::Kind::Spot, blue ? -1 : 1, false, read.x, read.z}; break;
    }
    return effect;
}

void CheckGoalMessage(const std::string& content) {
    const sim::ContentReading reading = sim::ReadContent(content);
    if (!(PluginEffect(content) == Effect{reading.change, reference::PluginErrorLine(content, reading)}))
        Disagree("ReadGoalMessage", content);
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
    if (goal_message::ReadNumber(text) != sim::ReadMessageNumber(text)) Disagree("ReadNumber", text);

    CheckGoalMessage(text);
    CheckGoalMessage(parsed.messageContent);
    return 0;
}
