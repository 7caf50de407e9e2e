/*
 * Settles which file to load for a library. FindLibrary takes a path named by the option or
 * refuses it outright, with no fallback; otherwise it goes through the candidates of LibraryPlaces
 * in order and returns the first that is a regular file, gathering their paths for the error in
 * case none is.
 */
#include "cli/PluginLookup.h"

#include <system_error>

namespace sim {

namespace {

bool IsFile(const std::filesystem::path& file) {
    std::error_code error;
    // With the error_code a path that cannot be examined counts as absent instead of throwing, so
    // the search moves on.
    return std::filesystem::is_regular_file(file, error);
}

}  // namespace

std::vector<std::filesystem::path> LibraryPlaces(const ProgramFolders& program, const std::filesystem::path& built) {
    const std::filesystem::path name = built.filename();
    std::vector<std::filesystem::path> places{program.now / name, program.now / "plugins" / name};
    // The same folder however it is written (under Wine, /work/... and Z:\work\...).
    std::error_code error;
    // A library built right beside the program is already the first place, so it is not added
    // again.
    if (std::filesystem::equivalent(program.now, program.built, error) && built.parent_path() != program.now)
        places.push_back(built);
    return places;
}

std::filesystem::path FindLibrary(const LibrarySearch& search, const ProgramFolders& program) {
    if (search.given) {
        if (IsFile(*search.given)) return *search.given;
        throw LibraryNotFound(std::string(search.option) + " " + search.given->string() + ": no such file");
    }
    const std::vector<std::filesystem::path> places = LibraryPlaces(program, search.built);
    std::string looked;
    for (size_t i = 0; i < places.size(); ++i) {
        if (IsFile(places[i])) return places[i];
        // Three places read "a, b and c".
        looked += std::string(i == 0 ? "" : i + 1 == places.size() ? " and " : ", ") + places[i].string();
    }
    throw LibraryNotFound("cannot find " + std::string(search.what) + " " + search.built.filename().string() +
                          ": looked for " + looked + "; name it with " + search.option + " FILE");
}

}  // namespace sim
