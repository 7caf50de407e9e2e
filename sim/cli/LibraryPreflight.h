#pragma once
// Before the first kickoff, in every mode, the plugin and the relay libraries are opened once as
// the host opens them: the system's loader on the file (dlopen, LoadLibraryW), the registration
// record `exports` looked up, then checked by the host's own PluginLibrary (interface revision,
// createFn, destroyFn, class name). Each must also be what its part is: the relay's record names
// the class the plugin's relay search looks for, NetcodePlugin; the plugin's does not. A file that
// fails is refused with one line naming it and the system's reason (exit 2): a bad input is never
// played and judged as if it were the plugin.
//
// A library that passed is not opened again by this process, nor by the runs a search plays: on
// POSIX in copies it forks, which have the memory of it; on Windows in processes of their own,
// told through the environment they inherit (FLITPOST_SIM_LIBRARIES_PASSED: each library's part,
// path, size and time written, so another file on the path is looked at again). The system's side
// (opening, looking up, closing, the system's words for a failure, telling the runs) is in
// LibraryPreflightPosix.cpp and LibraryPreflightWin32.cpp.
#include <filesystem>
#include <optional>
#include <string>

#include "match/SimulatedMatch.h"
#include "options/SimOptions.h"

namespace sim {

// The part a library plays in a match.
enum class LibraryPart { Plugin, Relay };

// What is wrong with `file` as `part`, worded to follow the file's name ("does not load: dlopen:
// /etc/passwd: invalid ELF header"); nothing when the host would load it as that part.
std::optional<std::string> LibraryProblem(LibraryPart part, const std::filesystem::path& file);

// The line that refuses the libraries a run would hand the host, or nothing when both are fit.
// `options` say which were named (--plugin, --relay) rather than found: "--plugin /etc/passwd does
// not load: ...", "the relay plugin /opt/sim/NetcodePlugin.so is not the relay plugin: ...".
std::optional<std::string> RefusedLibrary(const PluginFiles& plugins, const SimOptions& options);

namespace preflight {
// The system's side. OpenLibrary and FindSymbol return nullptr and set `reason` to the system's
// words, the call that failed first ("dlopen: FILE: invalid ELF header", "GetProcAddress exports:
// The specified procedure could not be found. (error 127)").
void* OpenLibrary(const std::filesystem::path& file, std::string& reason);
const void* FindSymbol(void* handle, const char* name, std::string& reason);
void CloseLibrary(void* handle);
// The libraries that passed, for the runs this process starts, and what the process that started
// this one passed (empty when none did, or where its copies need no telling).
void TellRuns(const std::string& passed);
std::string ToldByParent();
}  // namespace preflight

}  // namespace sim
