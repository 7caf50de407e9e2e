/*
 * Builds a directory name from the label, the process id and a counter, so that neither parallel
 * processes nor several objects in one process share a folder.
 */
#pragma once
#include <atomic>
#include <filesystem>
#include <string>

#include "host/platform/ProcessId.h"

// A fresh folder under the system's temporary folder, removed with everything in it at the end.
class TempFolder {
public:
    explicit TempFolder(const std::string& label = "test") {
        static std::atomic<int> counter{0};
        path_ = std::filesystem::temp_directory_path() /
                ("flitpost-" + label + "-" + std::to_string(host::platform::ProcessId()) + "-" +
                 std::to_string(counter++));
        // A killed run may have left a folder under a process id that is now reused.
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~TempFolder() {
        // The error-code overload keeps a failed removal from throwing out of the destructor,
        // which would end the program.
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};
