#include "match/WorkFolder.h"

#include <stdlib.h>
#if defined(_WIN32)
#include <process.h>
#else
#include <unistd.h>
#endif

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include <string>
#include <system_error>
#include <vector>

namespace sim {

namespace fs = std::filesystem;

namespace {

// The variables the standard library reads the system's temporary folder from, in its order.
#if defined(_WIN32)
constexpr const char* kTemporaryVariables[] = {"TMP", "TEMP", "USERPROFILE"};
#else
constexpr const char* kTemporaryVariables[] = {"TMPDIR", "TMP", "TEMP", "TEMPDIR"};
#endif

// "TMPDIR names /nonexistent: No such file or directory (set TMPDIR to a folder that exists, or
// give --workdir)": the temporary folder, the variable that named it when one did, and why.
std::string TemporaryFolderRefusal(const std::string& reason) {
    for (const char* variable : kTemporaryVariables) {
        const char* value = std::getenv(variable);
        if (value == nullptr || *value == '\0') continue;
        return std::string(variable) + " names " + value + ": " + reason + " (set " + variable +
               " to a folder that exists, or give --workdir)";
    }
#if defined(_WIN32)
    return "the system's temporary folder: " + reason + " (give --workdir)";
#else
    return "the system's temporary folder /tmp: " + reason + " (set TMPDIR to a folder that exists, or give --workdir)";
#endif
}

// The system's temporary folder; one that is not there, or is no folder, is said in words.
fs::path SystemTemporaryFolder() {
    std::error_code error;
    const fs::path folder = fs::temp_directory_path(error);
    if (!error) return folder;
    throw WorkFolderRefused("no temporary work folder: " + TemporaryFolderRefusal(error.message()));
}

}  // namespace

#if !defined(_WIN32)
namespace {

// Where a temporary work folder goes: TMPDIR when the user set it; otherwise the memory-backed
// /dev/shm when there is one to write in with room to spare (a container's may hold only 64 MB, and
// a game's host folder takes about 1 MB), then the system's temporary folder. Every game makes its
// host folder, copies the plugin libraries in, loads them and deletes it all again; on a disk's
// journalled file system that file work costs a search about a third of its time (measured: 20
// runs a second in /tmp on ext4, 30 in /dev/shm, one job).
fs::path TemporaryRoot() {
    const char* chosen = std::getenv("TMPDIR");
    if (chosen != nullptr && *chosen != '\0') return SystemTemporaryFolder();
    std::error_code error;
    const fs::path memory = "/dev/shm";
    const std::uintmax_t kRoomToSpare = std::uintmax_t{1} << 30;
    if (fs::is_directory(memory, error) && ::access(memory.c_str(), W_OK | X_OK) == 0 &&
        fs::space(memory, error).available >= kRoomToSpare && !error)
        return memory;
    return SystemTemporaryFolder();
}

}  // namespace
#endif

WorkFolder::WorkFolder(const std::optional<fs::path>& chosen, bool keep) : keep_(keep) {
    if (!chosen) {
#if defined(_WIN32)
        // No mkdtemp: names of this process are tried until create_directory makes a new folder
        // (it makes none where one exists).
        for (int attempt = 0;; ++attempt) {
            const fs::path candidate = SystemTemporaryFolder() /
                                       ("flitpost-sim-" + std::to_string(::_getpid()) + "-" + std::to_string(attempt));
            std::error_code error;
            if (fs::create_directory(candidate, error)) {
                path_ = candidate;
                created_ = true;
                removed_ = path_;
                return;
            }
            if (error || attempt > 1000)
                throw WorkFolderRefused("cannot make a temporary work folder in " + candidate.parent_path().string() + ": " +
                                        (error ? error.message() : "every name is taken") + " (or give --workdir)");
        }
#else
        const fs::path root = TemporaryRoot();
        std::string pattern = (root / "flitpost-sim-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) {
            const std::string reason = std::strerror(errno);
            throw WorkFolderRefused("cannot make a temporary work folder in " + root.string() + ": " + reason +
                                    " (or give --workdir)");
        }
        path_ = pattern;
        created_ = true;
        removed_ = path_;
        return;
#endif
    }
    path_ = *chosen;
    std::error_code error;
    const fs::file_status status = fs::status(path_, error);
    if (fs::exists(status)) {
        if (!fs::is_directory(status))
            throw WorkFolderRefused("--workdir " + path_.string() + " is not a folder");
        if (!fs::is_empty(path_))
            throw WorkFolderRefused("--workdir " + path_.string() +
                                    " is not empty: give a new or empty folder (the simulator "
                                    "deletes only what it creates)");
        return;
    }
    // Folders made on the way to it are the simulator's too, and go with it.
    fs::path top = fs::absolute(path_);
    if (!top.has_filename()) top = top.parent_path();
    while (top.has_relative_path() && !fs::exists(top.parent_path(), error)) top = top.parent_path();
    fs::create_directories(path_, error);
    if (error) throw WorkFolderRefused("--workdir " + path_.string() + ": cannot make it: " + error.message());
    created_ = true;
    removed_ = top;
}

WorkFolder::~WorkFolder() { Remove(); }

void WorkFolder::Remove() {
    if (keep_ || path_.empty()) return;
    std::error_code ignored;
    if (created_) {
        fs::remove_all(removed_, ignored);
        path_.clear();
        return;
    }
    // A folder the user gave, empty at the start: only the host folders made in it go.
    std::vector<fs::path> ours;
    for (const auto& entry : fs::directory_iterator(path_, ignored))
        if (entry.path().filename().string().rfind("game-", 0) == 0) ours.push_back(entry.path());
    for (const fs::path& folder : ours) fs::remove_all(folder, ignored);
    path_.clear();
}

}  // namespace sim
