#pragma once
// Reference readers for the fuzz oracles: the envelope, the sender handle, the numbers and the
// goal-sync messages, read the plain way (the C library and a standard input stream do the number
// reading), so that a harness can hold the plugin's own readers to them byte for byte.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <optional>
#include <istream>
#include <streambuf>
#include <string>

namespace reference {

// A base-10 signed 32-bit number at position `from` of `text` (its end: an empty text), as strtoll
// reads one; nothing when there is no digit or the value does not fit. strtoll stops at a NUL byte,
// and so does the message rule.
inline std::optional<std::int32_t> Number(const std::string& text, std::size_t from = 0) {
    const char* begin = text.c_str() + std::min(from, text.size());
    char* end = nullptr;
    const long long value = std::strtoll(begin, &end, 10);
    if (end == begin) return std::nullopt;
    if (value < std::numeric_limits<std::int32_t>::min() ||
        value > std::numeric_limits<std::int32_t>::max())
        return std::nullopt;
    return static_cast<std::int32_t>(value);
}

// A sender handle as a standard input stream reads an unsigned 64-bit integer.
inline std::uint64_t SenderHandle(const std::string& text) {
    // One stream reading the text where it lies: a stream and a copy per input would cost more
    // than all the reading.
    struct TextBuffer : std::streambuf {
        void Show(const std::string& shown) {
            char* begin = const_cast<char*>(shown.data());
            setg(begin, begin, begin + shown.size());
        }
    };
    static TextBuffer buffer;
    static std::istream stream(&buffer);
    buffer.Show(text);
    stream.clear();
    std::uint64_t value = 0;
    stream >> value;
    return value;
}

// ---- Envelope: "[" tag "]" ["[" sender "]"] content ------------------------------------------

struct Envelope {
    std::string tag;
    std::uint64_t sender = 0;  // 0: no sender
    std::string content;
};

namespace detail {
// A "[...]" field opening at `at`: whether one opens there, whether it closes, its text and the
// position of its "]".
struct Field {
    bool opens = false;
    bool closes = false;
    std::string text;
    std::size_t close = 0;
};
inline Field FieldAt(const std::string& text, std::size_t at) {
    Field field;
    if (at >= text.size() || text[at] != '[') return field;
    field.opens = true;
    const std::size_t close = text.find(']', at);
    if (close == std::string::npos) return field;
    field.closes = true;
    field.text = text.substr(at + 1, close - at - 1);
    field.close = close;
    return field;
}
}  // namespace detail

inline Envelope SplitEnvelope(const std::string& text) {
    Envelope envelope;
    const detail::Field tag = detail::FieldAt(text, 0);
    // A tag that never closes: no tag, no sender, the whole text is the content.
    if (tag.opens && !tag.closes) {
        envelope.content = text;
        return envelope;
    }
    envelope.tag = tag.text;
    // Without a tag the reading goes on as if a tag had closed at position 0.
    const std::size_t tagClose = tag.closes ? tag.close : 0;
    const detail::Field sender = detail::FieldAt(text, tagClose + 1);
    if (!sender.opens) {
        envelope.content = text.substr(std::min(tagClose + 1, text.size()));
        return envelope;
    }
    // A sender field that never closes: the whole text is the content.
    if (!sender.closes) {
        envelope.content = text;
        return envelope;
    }
    if (!sender.text.empty() && sender.text != "0") envelope.sender = SenderHandle(sender.text);
    envelope.content = text.substr(sender.close + 1);
    return envelope;
}

// ---- Goal-sync messages ----------------------------------------------------------------------

// What one message asks of a game that accepts it.
enum class Outcome {
    Nothing,            // empty, or a kind word that is neither "enable" nor "goal"
    InvalidTeam,        // logged
    InvalidSwitch,      // logged: no number behind "enable"
    InvalidSpotNumber,  // logged: no number for X or Z
    SpotWithoutZ,       // logged
    Switch,             // "benable" switches the positive-Y end, "oenable" the negative-Y end
    Spot,               // "bgoal" places the negative-Y end's goal, "ogoal" the positive-Y end's
};

struct GoalMessage {
    Outcome outcome = Outcome::Nothing;
    char team = 0;  // 'b' or 'o' once the team letter was read
    bool enabled = false;
    std::int32_t x = 0;
    std::int32_t z = 0;
};

// The team letter is content[0]; the rest of the rules count from content[1], the rest's start.
inline GoalMessage ReadGoalMessage(const std::string& content) {
    GoalMessage message;
    if (content.empty()) return message;
    if (content[0] != 'b' && content[0] != 'o') {
        message.outcome = Outcome::InvalidTeam;
        return message;
    }
    message.team = content[0];
    constexpr std::size_t kRest = 1;
    if (content.compare(kRest, 6, "enable") == 0) {
        const std::optional<std::int32_t> value = Number(content, kRest + 6);
        message.outcome = value ? Outcome::Switch : Outcome::InvalidSwitch;
        message.enabled = value && *value != 0;
        return message;
    }
    if (content.compare(kRest, 4, "goal") != 0) return message;
    // X from the rest's 6th character on; "bgoal" alone has no 6th character and no X.
    const std::optional<std::int32_t> x = Number(content, kRest + 5);
    if (!x) {
        message.outcome = Outcome::InvalidSpotNumber;
        return message;
    }
    const std::size_t zAt = content.find('z', kRest);
    if (zAt == std::string::npos) {
        message.outcome = Outcome::SpotWithoutZ;
        return message;
    }
    const std::optional<std::int32_t> z = Number(content, zAt + 1);
    if (!z) {
        message.outcome = Outcome::InvalidSpotNumber;
        return message;
    }
    message.outcome = Outcome::Spot;
    message.x = *x;
    message.z = *z;
    return message;
}

}  // namespace reference
