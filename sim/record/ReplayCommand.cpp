#include "record/ReplayCommand.h"

#include <system_error>

namespace sim {

namespace {

bool AllOf(const std::string& text, const char* allowed) {
    return !text.empty() && text.find_first_not_of(allowed) == std::string::npos;
}

constexpr const char* kLettersAndDigits = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";

std::string PosixWord(const std::string& text) {
    if (AllOf(text, (std::string(kLettersAndDigits) + "_-+=.,/:@%").c_str())) return text;
    std::string quoted = "'";
    for (const char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

// Plain words are the ones neither cmd nor PowerShell reads anything into (PowerShell splits at a
// comma and takes @, $, {, ( and ' as its own); letters outside ASCII are plain in both.
bool PlainForWindows(const std::string& text) {
    if (text.empty()) return false;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x80) continue;
        if (std::string(kLettersAndDigits).find(c) == std::string::npos && std::string("_-.:\\/").find(c) == std::string::npos)
            return false;
    }
    return true;
}

// `text` in double quotes, split back whole by the C runtime's rules: a backslash is doubled only
// before a quote (its own, or the closing one). For cmd (`forCmd`) a `%` stands outside the quotes,
// escaped as `^%`: cmd expands variables inside quotes too; the runtime joins the pieces again.
std::string DoubleQuoted(const std::string& text, bool forCmd) {
    std::string quoted = "\"";
    size_t backslashes = 0;
    for (const char c : text) {
        if (c == '\\') {
            ++backslashes;
            continue;
        }
        if (forCmd && c == '%') {
            // Outside the quotes the backslashes before it stand for themselves, and the closing
            // quote needs them doubled.
            quoted.append(backslashes * 2, '\\');
            backslashes = 0;
            quoted += "\"^%\"";
            continue;
        }
        quoted.append(c == '"' ? backslashes * 2 + 1 : backslashes, '\\');
        backslashes = 0;
        quoted += c;
    }
    quoted.append(backslashes * 2, '\\');
    return quoted + "\"";
}

std::string CmdWord(const std::string& text) { return PlainForWindows(text) ? text : DoubleQuoted(text, true); }

}  // namespace

std::string QuotedWindowsArgument(const std::string& argument) {
    if (!argument.empty() && argument.find_first_of(" \t\n\v\"") == std::string::npos) return argument;
    return DoubleQuoted(argument, false);
}

std::string ShellWord(const std::string& text, CommandShell shell) {
    return shell == CommandShell::WindowsCmd ? CmdWord(text) : PosixWord(text);
}

namespace {

std::string& Program() {
    static std::string program = "flitpost-sim";
    return program;
}

}  // namespace

void SetCommandProgram(const std::string& program) { Program() = program; }

const std::string& CommandProgram() { return Program(); }

std::string CommandProgramOf(const std::string& argv0) {
#ifdef _WIN32
    const bool hasFolder = argv0.find_first_of("/\\:") != std::string::npos;
#else
    const bool hasFolder = argv0.find('/') != std::string::npos;
#endif
    if (argv0.empty() || !hasFolder) return argv0.empty() ? std::string("flitpost-sim") : argv0;
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(std::filesystem::u8path(argv0), error);
    return error ? argv0 : absolute.lexically_normal().u8string();
}

std::string ReplayCommand(const std::filesystem::path& events, CommandShell shell) {
    return ShellWord(Program(), shell) + " --replay " + ShellWord(events.string(), shell);
}

std::string RecheckCommand(const std::filesystem::path& events, CommandShell shell) {
    return ShellWord(Program(), shell) + " --recheck " + ShellWord(events.string(), shell);
}

}  // namespace sim
