/*
 * Builds CLI11 validators as small callbacks that hand back an empty string for accepted text and
 * the sentence to show for anything else. Form is tested before range, so a refusal names the
 * first thing wrong. The callbacks judge the text and leave it unchanged; turning it into a value
 * is left to the option the validator is attached to.
 */
#include "cli/OptionChecks.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <sstream>

namespace sim {

namespace {

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

template <typename T>
std::string RangeText(T lowest, T highest) {
    // A stream drops needless zeros: 0.0 and 3600.0 print as "0 to 3600", where std::to_string
    // would give six decimals.
    std::ostringstream out;
    out << lowest << " to " << highest;
    return out.str();
}

}  // namespace

CLI::Validator WholeNumber(std::int64_t lowest, std::int64_t highest) {
    return CLI::Validator(
        [lowest, highest](std::string& text) -> std::string {
            size_t at = 0;
            if (at < text.size() && (text[at] == '+' || text[at] == '-')) ++at;
            // After one optional sign at least one digit must follow, and nothing else: "-", "1.5"
            // and " 7" all stop here.
            const bool digits = at < text.size() &&
                                text.find_first_not_of("0123456789", at) == std::string::npos;
            if (!digits) return Quoted(text) + " is not a number";
            // strtoll reports overflow through errno and never resets it, so an older ERANGE would
            // refuse a good number. 99999999999999999999 is thus out of range, not malformed.
            errno = 0;
            const long long value = std::strtoll(text.c_str(), nullptr, 10);
            if (errno == ERANGE || value < lowest || value > highest)
                return Quoted(text) + " is not in range " + RangeText(lowest, highest);
            return {};
        },
        "whole number " + RangeText(lowest, highest));
}

CLI::Validator FiniteNumber(double lowest, double highest) {
    return CLI::Validator(
        [lowest, highest](std::string& text) -> std::string {
            char* end = nullptr;
            errno = 0;
            const double value = std::strtod(text.c_str(), &end);
            // strtod skips leading blanks and stops quietly at the first character it can't use,
            // so a full match has to be asked for: "1.5s" and " 1" are refused.
            if (text.empty() || end != text.c_str() + text.size() || std::isspace(static_cast<unsigned char>(text[0])))
                return Quoted(text) + " is not a number";
            // NaN compares false with both bounds and would pass the range test below.
            if (!std::isfinite(value)) return Quoted(text) + " is not a finite number";
            if (value < lowest || value > highest)
                return Quoted(text) + " is not in range " + RangeText(lowest, highest);
            return {};
        },
        "number " + RangeText(lowest, highest));
}

CLI::Validator ColourText() {
    return CLI::Validator(
        [](std::string& text) -> std::string {
            const bool form = (text.size() == 9 || text.size() == 7) && text[0] == '#' &&
                              text.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos;
            if (!form)
                return Quoted(text) +
                       " is not a colour: give #RRGGBBAA (or #RRGGBB) in hexadecimal digits, e.g. #FFD400FF";
            return {};
        },
        "#RRGGBBAA");
}

CLI::Validator YesNo() {
    return CLI::Validator(
        [](std::string& text) -> std::string {
            if (text == "0" || text == "1" || text == "true" || text == "false") return {};
            return Quoted(text) + " is not a switch: give 0, 1, true or false";
        },
        "0 or 1");
}

CLI::Validator ExistingFile() {
    return CLI::Validator(
        [](std::string& text) -> std::string {
            std::error_code error;
            // The error_code form reports a failed lookup instead of throwing.
            const std::filesystem::file_status status = std::filesystem::status(std::filesystem::u8path(text), error);
            if (error || !std::filesystem::exists(status)) return "File does not exist: " + text;
            if (std::filesystem::is_directory(status)) return "File is actually a directory: " + text;
            return {};
        },
        "FILE");
}

}  // namespace sim
