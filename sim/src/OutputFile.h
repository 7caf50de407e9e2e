#pragma once
// An output file written safely: into a temporary file beside the target, renamed over it only by
// Commit, so an existing file survives a run that fails or stops. A target that exists and is not a
// regular file (a terminal, a pipe, /dev/null) is written in place. Every write is checked; the
// first failure throws std::runtime_error naming the file and the system's reason.
#include <cstdio>
#include <filesystem>
#include <string>

namespace sim {

class OutputFile {
public:
    explicit OutputFile(std::filesystem::path target);
    ~OutputFile();  // without Commit: removes the temporary file, leaves the target as it was
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    void Write(const std::string& text);
    // Flushes, closes and renames into place.
    void Commit();

    const std::filesystem::path& target() const { return target_; }

private:
    [[noreturn]] void Fail(int error);
    void Discard();

    std::filesystem::path target_;
    std::filesystem::path temporary_;  // empty when writing in place
    std::FILE* file_ = nullptr;
};

}  // namespace sim
