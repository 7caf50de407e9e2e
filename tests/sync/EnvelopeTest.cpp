// Reading incoming envelopes without a host: the bracket cutter and the sender reader.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <sstream>
#include <string>

#include "netcode/MessageEnvelope.h"

namespace {

// ExtractBracketed takes `end` by reference: endBefore is what it holds going in and endAfter what
// it must hold afterwards, so a case can show that `end` was left alone.
struct BracketCase {
    const char* name;
    std::string text;
    std::size_t start;
    std::size_t endBefore;
    std::string expected;
    std::size_t endAfter;
};

class ExtractBracketedTest : public ::testing::TestWithParam<BracketCase> {};

TEST_P(ExtractBracketedTest, CutsAndMovesEnd) {
    const BracketCase& c = GetParam();
    std::size_t end = c.endBefore;
    EXPECT_EQ(ExtractBracketed(c.text, c.start, end), c.expected);
    EXPECT_EQ(end, c.endAfter);
}

// Positions count from 0: in "[Flitpost][7]x" the first closing bracket is at 9, so the second
// field opens at 10 and closes at 12. Without an opening bracket exactly at `start`, or with
// `start` past the text, the result is empty and `end` keeps its value. A bracket that never
// closes also gives an empty result but sets `end` to kNoPosition, so only `end` tells these cases
// from "[]", which moves it to 1.
INSTANTIATE_TEST_SUITE_P(
    Envelope, ExtractBracketedTest,
    ::testing::Values(BracketCase{"Tag", "[Flitpost][7]x", 0, 0, "Flitpost", 9},
                      BracketCase{"SecondField", "[Flitpost][7]x", 10, 9, "7", 12},
                      BracketCase{"EmptyBrackets", "[]x", 0, 5, "", 1},
                      BracketCase{"FirstCloseWins", "[a]b]", 0, 0, "a", 2},
                      BracketCase{"NoOpenAtStart", "x[a]", 0, 3, "", 3},
                      BracketCase{"StartAtEnd", "[a]", 3, 2, "", 2},
                      BracketCase{"StartFarPastEnd", "[a]", 99, 2, "", 2},
                      BracketCase{"EmptyText", "", 0, 4, "", 4},
                      BracketCase{"NeverClosed", "[Flitpost", 0, 0, "", kNoPosition},
                      BracketCase{"NeverClosedLater", "[a][12", 3, 2, "", kNoPosition}),
    [](const auto& info) { return std::string(info.param.name); });

// What a standard input stream makes of the text, which the sender field must match exactly.
std::uint64_t StreamRead(const std::string& text) {
    std::istringstream stream(text);
    // For empty or all-blank text the stream gives up before it writes a value, so this 0 is the
    // result. A failed parse stores 0 itself, and an overflow stores the largest value.
    std::uint64_t value = 0;
    stream >> value;
    return value;
}

struct SenderCase {
    const char* name;
    std::string text;
    std::uint64_t expected;
};

class ReadSenderHandleTest : public ::testing::TestWithParam<SenderCase> {};

TEST_P(ReadSenderHandleTest, ReadsAsAStreamDoes) {
    const SenderCase& c = GetParam();
    EXPECT_EQ(ReadSenderHandle(c.text), c.expected);
    EXPECT_EQ(ReadSenderHandle(c.text), StreamRead(c.text));
}

constexpr std::uint64_t kMax = std::numeric_limits<std::uint64_t>::max();

// A minus sign negates modulo 2^64, so "-1" gives kMax, while a magnitude that does not fit gives
// kMax with either sign. 4294967298 is 2^32 + 2 and would come out as 2 if cut to 32 bits. The
// last literal is split so that the nul and the 7 are not read as one octal escape, and the length
// 3 keeps what follows the nul.
INSTANTIATE_TEST_SUITE_P(
    Envelope, ReadSenderHandleTest,
    ::testing::Values(SenderCase{"Plain", "42", 42},
                      SenderCase{"LeadingBlanks", " \t\n\v\f\r42", 42},
                      SenderCase{"TrailingText", "12abc", 12}, SenderCase{"NoDigits", "abc", 0},
                      SenderCase{"Empty", "", 0}, SenderCase{"PlusSign", "+7", 7},
                      SenderCase{"MinusWraps", "-1", kMax}, SenderCase{"SignAlone", "-", 0},
                      SenderCase{"BlankAfterSign", "- 5", 0}, SenderCase{"LeadingZeros", "0009", 9},
                      SenderCase{"HexPrefixStops", "0x1F", 0},
                      SenderCase{"Largest", "18446744073709551615", kMax},
                      SenderCase{"OneTooLarge", "18446744073709551616", kMax},
                      SenderCase{"FarTooLarge", "99999999999999999999999", kMax},
                      SenderCase{"NegativeTooLarge", "-18446744073709551616", kMax},
                      SenderCase{"HandleSized", "4294967298", 4294967298u},
                      SenderCase{"EmbeddedNul",
                                 std::string("5\0"
                                             "7",
                                             3),
                                 5}),
    [](const auto& info) { return std::string(info.param.name); });

// Every short text over the characters that matter to the reader: no corner is left to chance.
TEST(ReadSenderHandleExhaustiveTest, AgreesWithTheStreamOnEveryShortText) {
    const std::string alphabet = " \t-+09x";
    std::string text;
    for (int length = 0; length <= 5; ++length) {
        std::size_t combinations = 1;
        for (int i = 0; i < length; ++i) combinations *= alphabet.size();
        for (std::size_t n = 0; n < combinations; ++n) {
            text.clear();
            // Writes n in base 7, one digit per character, lowest digit first: for length 2, n =
            // 37 has the digits 2 and 5, which gives "-9". Length 0 has one combination, the empty
            // text.
            for (std::size_t k = n, i = 0; i < static_cast<std::size_t>(length);
                 ++i, k /= alphabet.size())
                text += alphabet[k % alphabet.size()];
            ASSERT_EQ(ReadSenderHandle(text), StreamRead(text)) << "text: \"" << text << "\"";
        }
    }
}

}  // namespace
