#pragma once
// Reading the envelope of a message that the relay delivered:
//   "[" tag "]" ["[" sender "]"] content
// The tag is the sending plugin's class name. The sender is the handle of the sending player's
// PriWrapper in the receiving game; "0", nothing or a missing field means no sender. Brackets in
// the content have no special meaning.
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>

#include "quorvel/PriWrapper.h"

// One received envelope, split into its fields.
struct ParsedMessage {
    std::string pluginClassName;
    PriWrapper sender;  // null when the envelope names no sender
    std::string messageContent;
};

// Stands for "no position" in ExtractBracketed.
inline constexpr std::size_t kNoPosition = std::numeric_limits<std::size_t>::max();

// The text strictly between a "[" at `start` and the first "]" behind it; `end` becomes the
// position of that "]". No "[" at `start` (or an empty text, or `start` past its end): an empty
// text, `end` left as it was. A "[" that is never closed: an empty text, `end` set to kNoPosition.
std::string ExtractBracketed(const std::string& text, std::size_t start, std::size_t& end);

// Splits an incoming envelope. A text that is no envelope gives an empty or foreign tag. When the
// sender field is not closed, the whole text is the content.
ParsedMessage ParseMessage(const std::string& text);

// Reads a sender handle as a standard input stream reads an unsigned 64-bit integer: leading white
// space skipped, an optional sign (a minus wraps the value around), digits up to the first other
// character. No digit gives 0; a value too large for 64 bits gives the largest one.
std::uint64_t ReadSenderHandle(const std::string& text);
