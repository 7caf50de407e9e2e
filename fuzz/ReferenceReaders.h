#pragma once
// Reference readers for the fuzz oracles: the envelope and the sender handle, read the plain way (a
// standard input stream does the number reading), so that a harness can hold the plugin's own
// readers to them byte for byte. The goal-sync messages' rules are the simulator's model's
// (model/GoalMessages.h), which reads their numbers with the C library.
#include <algorithm>
#include <cstdint>
#include <istream>
#include <streambuf>
#include <string>

namespace reference {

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

}  // namespace reference
