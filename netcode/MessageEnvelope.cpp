/*
 * Cuts a delivered text into tag, sender and content, front to back. ParseMessage calls
 * ExtractBracketed twice and threads one position through both calls, so the end of one field
 * fixes where the next begins. ReadSenderHandle then turns the sender's digits into a number.
 * Malformed brackets yield empty fields rather than an error.
 */
#include "MessageEnvelope.h"

namespace {

// The longest content passed on; longer ones are cut.
constexpr std::size_t kMaxContentLength = 2147483647;

// White space as the "C" locale knows it.
bool IsStreamSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

std::string ExtractBracketed(const std::string& text, std::size_t start, std::size_t& end) {
    if (text.empty() || start >= text.size() || text[start] != '[') return {};
    const std::size_t close = text.find(']', start);
    if (close == std::string::npos) {
        end = kNoPosition;
        return {};
    }
    end = close;
    return text.substr(start + 1, close - start - 1);
}

std::uint64_t ReadSenderHandle(const std::string& text) {
    std::size_t i = 0;
    while (i < text.size() && IsStreamSpace(text[i])) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
        negative = text[i] == '-';
        ++i;
    }
    constexpr std::uint64_t kMax = std::numeric_limits<std::uint64_t>::max();
    std::uint64_t value = 0;
    bool anyDigit = false;
    bool overflow = false;
    for (; i < text.size() && IsDigit(text[i]); ++i) {
        anyDigit = true;
        const auto digit = static_cast<std::uint64_t>(text[i] - '0');
        // The division test comes first because value * 10 could itself wrap. With value
        // 1844674407370955161 a further 5 still fits and gives the largest number, while a 6 sets
        // the flag, which stays set whatever digits follow.
        if (value > kMax / 10 || value * 10 > kMax - digit) {
            overflow = true;
        } else {
            value = value * 10 + digit;
        }
    }
    if (!anyDigit) return 0;
    // Comes before the sign is applied, so a negative number too large for 64 bits also gives the
    // maximum.
    if (overflow) return kMax;
    // Unsigned arithmetic: the minus wraps around, as the stream does.
    return negative ? 0 - value : value;
}

ParsedMessage ParseMessage(const std::string& text) {
    ParsedMessage message;
    std::size_t end = 0;
    message.pluginClassName = ExtractBracketed(text, 0, end);
    // When the tag is not closed, end + 1 wraps around to 0.
    const std::string senderText = ExtractBracketed(text, end + 1, end);

    std::uint64_t handle = 0;
    if (!senderText.empty() && senderText != "0") handle = ReadSenderHandle(senderText);
    message.sender = PriWrapper(static_cast<std::uintptr_t>(handle));

    // For "[Tag]hello" the second call finds no bracket at 5 and leaves end at 4, so the content
    // starts at 5.
    const std::size_t contentStart = end == kNoPosition ? 0 : end + 1;
    if (contentStart < text.size())
        message.messageContent = text.substr(contentStart, kMaxContentLength);
    return message;
}
