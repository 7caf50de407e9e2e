#pragma once
// The goal-sync messages as a receiving game must read them, written here from the message rules
// alone (not from the plugin's code), so that the simulator, its checks and the fuzz harnesses'
// oracle know what every game must do with the messages it was delivered:
//   - the words: the tag, the four messages' heads and the error lines' fixed texts;
//   - ReadContent: one content read into the change it makes or the error line it must log;
//   - AcceptsSender: whose messages a game takes.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "model/Ends.h"

namespace sim {

// ---- The words -------------------------------------------------------------------------------

// The tag every goal-sync envelope bears: "[Flitpost]" and the content.
inline constexpr std::string_view kFlitpostTag = "Flitpost";

// The four messages, each its head directly followed by its values: "bgoalx" X "z" Z places blue's
// goal (the negative-Y end), "ogoalx" X "z" Z orange's; "benable" V carries flit_post_blue and
// switches orange's goal (the positive-Y end), "oenable" V carries flit_post_orange and switches
// blue's. A receiving game reads a team letter and a kind word ("enable", "goal") instead.
inline constexpr std::string_view kBlueSpotWord = "bgoalx";
inline constexpr std::string_view kOrangeSpotWord = "ogoalx";
inline constexpr std::string_view kBlueSwitchWord = "benable";
inline constexpr std::string_view kOrangeSwitchWord = "oenable";

// Both spot heads are as long: their values begin at the same place.
static_assert(kBlueSpotWord.size() == kOrangeSpotWord.size());

// Whether a content is a goal spot in the match host's form: "bgoalx…" or "ogoalx…".
bool IsSpotMessage(std::string_view content);

// The match host's forms: the spot X, Z of the goal at `end`, and the switch of `end` set to the
// text `value`.
std::string SpotMessage(int end, int x, int z);
std::string SwitchMessage(int end, const std::string& value);

// The fixed texts of the error lines, each directly followed by the whole content.
inline constexpr const char* kInvalidTeamLine = "error in receving (invalid team) on message: ";
inline constexpr const char* kInvalidEnableLine = "error in receving enabled (invalid number) on message: ";
inline constexpr const char* kInvalidGoalLine = "error in receving new goal (invalid number) on message: ";
inline constexpr const char* kNoZLine = "error in receving new goal (no z value) on message: ";

// Whether a console line is one of the error lines of a goal message: they all begin alike.
bool IsErrorLine(std::string_view line);

// ---- The goal state a game holds --------------------------------------------------------------

// Per end: its switch and the centre of its relocated goal.
struct HeldEnd {
    bool on = false;
    int x = 0;
    int z = 0;

    // What a player sees: the spot of a switched-off end does not show.
    bool SameView(const HeldEnd& o) const { return on == o.on && (!on || (x == o.x && z == o.z)); }
};

// `negativeY` is blue's goal (switched by "oenable", placed by "bgoal"); `positiveY` is orange's
// (switched by "benable", placed by "ogoal").
struct HeldGoals {
    HeldEnd negativeY;
    HeldEnd positiveY;

    const HeldEnd& AtEnd(int end) const { return EndIndex(end) == 1 ? positiveY : negativeY; }
    HeldEnd& AtEnd(int end) { return EndIndex(end) == 1 ? positiveY : negativeY; }
    bool SameView(const HeldGoals& o) const {
        return negativeY.SameView(o.negativeY) && positiveY.SameView(o.positiveY);
    }
};

// One change a message makes.
struct GoalChange {
    enum class Kind { Switch, Spot } kind = Kind::Switch;
    int end = 1;  // +1 positive-Y end, -1 negative-Y end
    bool on = false;      // Switch
    int x = 0, z = 0;     // Spot

    bool operator==(const GoalChange& o) const {
        return kind == o.kind && end == o.end && on == o.on && x == o.x && z == o.z;
    }
    bool operator!=(const GoalChange& o) const { return !(*this == o); }
};

void Apply(const GoalChange& change, HeldGoals& held);

// ---- Reading a content ------------------------------------------------------------------------

// What the rules make of one content, in a game that takes it from its sender.
struct ContentReading {
    std::optional<GoalChange> change;  // nothing: the content changes nothing
    // The line the receiving game must log: the rules' fixed text directly followed by the whole
    // content. Nothing: it must log no error line.
    std::optional<std::string> errorLine;
    // The rules leave open whether, and with which error line, the content is logged (a goal
    // message that ends right after "goal"); it must change nothing all the same.
    bool lineOpen = false;
};

ContentReading ReadContent(const std::string& content);

// The change a message's content makes, or nothing when the message is ignored or rejected.
std::optional<GoalChange> ReadGoalMessage(const std::string& content);

// A message's number at position `from` of `text` (its end: an empty text): base 10, signed 32
// bits, leading white space skipped, an optional sign, digits up to the first other character.
// Nothing without a digit or out of range. The C library reads it (strtoll, in the C locale the
// programs run in), apart from any reader written by hand; like it, a NUL byte ends the text.
std::optional<int> ReadMessageNumber(const std::string& text, std::size_t from = 0);

// The envelope "[Flitpost]content" a plugin writes for `content`, and the content of one as the
// relay carries it (nothing for another tag or a text that is no envelope).
std::string FlitpostEnvelope(const std::string& content);
std::optional<std::string> FlitpostContent(const std::string& envelope);

// ---- Whose messages count ---------------------------------------------------------------------

// Who a message's sender is to the game it reaches.
enum class SenderIs {
    NoLivePlayer,  // none, "0", a car, the ball, a player who left or one of another game
    OtherPlayer,   // a live player of the game's match other than its own
    OwnPlayer,     // the game's own player
};

// A game that acts on goal messages takes them from the live players of its match; the game that
// runs the match scores, so only its own player may move its goals.
constexpr bool AcceptsSender(bool runsMatch, SenderIs sender) {
    return sender == SenderIs::OwnPlayer || (sender == SenderIs::OtherPlayer && !runsMatch);
}

}  // namespace sim
