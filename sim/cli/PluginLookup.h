#pragma once
// Where a run finds the plugin and the relay libraries, so that flitpost-sim works where it is
// installed: the file an option names (--plugin, --relay), else the library beside the program,
// else in a plugins folder beside it (how the player's package lays the plugin out), else, only
// while this program still stands where the build wrote it, the library the build wrote. A copy of
// the program installed elsewhere never reaches back into the build tree.
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "match/SimulatedMatch.h"

namespace sim {

struct LibraryNotFound : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct LibrarySearch {
    const char* what;    // "the plugin", for the message
    const char* option;  // "--plugin"
    std::optional<std::filesystem::path> given;
    std::filesystem::path built;  // where the build wrote it; its name is the one looked for
};

// Where this program is, and where the build wrote it.
struct ProgramFolders {
    std::filesystem::path now;
    std::filesystem::path built;
};

// The places looked in, in order, for a library not named by its option.
std::vector<std::filesystem::path> LibraryPlaces(const ProgramFolders& program, const std::filesystem::path& built);

// The library to load: the given file, or the first of LibraryPlaces that exists. Throws
// LibraryNotFound naming every place looked in and the option that names it.
std::filesystem::path FindLibrary(const LibrarySearch& search, const ProgramFolders& program);

}  // namespace sim
