#pragma once
// An output file written by the output rule (OutputRule.h): a regular file into a temporary file
// beside its target, renamed over it only by Commit, so an existing file survives a run that fails
// or stops; a stream (FIFO, device, standard output) in place. Opening throws std::runtime_error
// naming the file and the system's reason. A failed write does not throw: writes can happen inside
// a plugin's hook, where an exception would cut the hook short. The failure is kept (Failed,
// Failure) for the run to stop at its next safe point; later writes are dropped.
#include <cstdio>
#include <filesystem>
#include <string>

#include "output/OutputRule.h"

namespace sim {

class OutputFile {
public:
    explicit OutputFile(OutputTarget target);
    ~OutputFile();  // without Commit: removes the temporary file, leaves the target as it was
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    void Write(const std::string& text);
    bool Failed() const { return !failure_.empty(); }
    // "cannot write FILE: REASON" once a write failed, else empty.
    const std::string& Failure() const { return failure_; }
    // Flushes, closes and renames into place; throws std::runtime_error if that or an earlier write
    // failed.
    void Commit();

    const std::filesystem::path& target() const { return target_.named; }

private:
    void Open();
    [[noreturn]] void Fail(int error);
    void Keep(int error);
    void Discard();

    OutputTarget target_;
    std::filesystem::path temporary_;  // empty when writing in place
    std::FILE* file_ = nullptr;
    std::string failure_;
};

}  // namespace sim
