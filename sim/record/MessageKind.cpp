#include "record/MessageKind.h"

#include <cctype>
#include <optional>

#include "model/GoalMessages.h"

namespace sim {

namespace {

// A message's words with every number in it as "#": the spots the plugin draws differ from run to
// run, the message it sends at that place must not.
std::string Shape(const std::string& text) {
    std::string shape;
    for (size_t at = 0; at < text.size();) {
        const bool sign = (text[at] == '-' || text[at] == '+') && at + 1 < text.size() &&
                          std::isdigit(static_cast<unsigned char>(text[at + 1]));
        if (sign || std::isdigit(static_cast<unsigned char>(text[at]))) {
            at += sign ? 2 : 1;
            while (at < text.size() && std::isdigit(static_cast<unsigned char>(text[at]))) ++at;
            shape += '#';
        } else {
            shape += text[at++];
        }
    }
    return shape;
}

}  // namespace

// Whether the plugin's message may stand in the recorded one's place.
bool SameKind(const std::string& sent, const std::string& recorded) {
    const std::optional<std::string> content = FlitpostContent(recorded);
    const std::optional<GoalChange> change = content ? ReadGoalMessage(*content) : std::nullopt;
    if (change && change->kind == GoalChange::Kind::Spot) return Shape(sent) == Shape(recorded);
    return sent == recorded;
}

}  // namespace sim
