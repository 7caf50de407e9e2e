// What the child-process backends share: how an end is told, and how an argument is written into a
// Windows command line (kept here, with no Windows header, so that it is tested on every platform).
#include <cstdio>

#include "explore/ChildProcess.h"

namespace sim {

std::string DescribeEnd(const ChildEnd& end) {
    if (end.signal != 0) return "ended by signal " + std::to_string(end.signal);
    if (end.crashStatus != 0) {
        char status[16];
        std::snprintf(status, sizeof status, "0x%08X", static_cast<unsigned>(end.crashStatus));
        return std::string("crashed with status ") + status;
    }
    return "exited with status " + std::to_string(end.exitCode);
}

std::string QuotedWindowsArgument(const std::string& argument) {
    if (!argument.empty() && argument.find_first_of(" \t\n\v\"") == std::string::npos) return argument;
    std::string quoted = "\"";
    size_t backslashes = 0;
    for (const char c : argument) {
        if (c == '\\') {
            ++backslashes;
            continue;
        }
        quoted.append(c == '"' ? backslashes * 2 + 1 : backslashes, '\\');
        backslashes = 0;
        quoted += c;
    }
    quoted.append(backslashes * 2, '\\');
    quoted += '"';
    return quoted;
}

}  // namespace sim
