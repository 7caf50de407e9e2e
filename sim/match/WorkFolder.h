#pragma once
// The folder the games' host folders go into. The simulator deletes only what it created: a fresh
// temporary folder (the default) goes as a whole; a folder the user names must be new or empty:
// a new one goes with the folders made on the way to it, of an empty one only the host folders
// made in it go. With `keep` nothing is deleted.
#include <filesystem>
#include <optional>
#include <stdexcept>

namespace sim {

// A folder the user named (with --workdir, or TMPDIR) that the simulator refuses or cannot use.
struct WorkFolderRefused : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class WorkFolder {
public:
    // Throws WorkFolderRefused, its words naming the folder and why, also when no temporary folder can be made.
    WorkFolder(const std::optional<std::filesystem::path>& chosen, bool keep);
    ~WorkFolder();
    WorkFolder(const WorkFolder&) = delete;
    WorkFolder& operator=(const WorkFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    // Removes now what the destructor would (a run stopped at its time limit never returns to it).
    void Remove();

private:
    std::filesystem::path path_;
    bool keep_;
    bool created_ = false;  // the folder itself is ours
    std::filesystem::path removed_;  // with created_: the outermost folder made for it
};

}  // namespace sim
