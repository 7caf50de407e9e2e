#include "OutputFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace sim {

OutputFile::OutputFile(std::filesystem::path target) : target_(std::move(target)) {
    struct stat status {};
    const bool exists = ::stat(target_.c_str(), &status) == 0;
    if (exists && S_ISDIR(status.st_mode)) Fail(EISDIR);
    if (exists && !S_ISREG(status.st_mode)) {
        file_ = std::fopen(target_.c_str(), "w");
        if (file_ == nullptr) Fail(errno);
        return;
    }
    std::string pattern =
        (target_.parent_path() / ("." + target_.filename().string() + ".partial-XXXXXX")).string();
    const int descriptor = ::mkstemp(pattern.data());
    if (descriptor < 0) Fail(errno);
    temporary_ = pattern;
    // Like a file the user creates: mode 0666 less the umask (mkstemp makes it 0600).
    const mode_t mask = ::umask(0);
    ::umask(mask);
    (void)::fchmod(descriptor, exists ? (status.st_mode & 07777) : (0666 & ~mask));
    file_ = ::fdopen(descriptor, "w");
    if (file_ == nullptr) {
        const int error = errno;
        ::close(descriptor);
        Fail(error);
    }
}

OutputFile::~OutputFile() { Discard(); }

void OutputFile::Discard() {
    if (file_ != nullptr) std::fclose(file_);
    file_ = nullptr;
    if (!temporary_.empty()) ::unlink(temporary_.c_str());
    temporary_.clear();
}

void OutputFile::Fail(int error) {
    const std::string reason = std::strerror(error);
    Discard();
    throw std::runtime_error("cannot write " + target_.string() + ": " + reason);
}

void OutputFile::Write(const std::string& text) {
    if (file_ == nullptr) return;
    if (std::fwrite(text.data(), 1, text.size(), file_) != text.size()) Fail(errno);
}

void OutputFile::Commit() {
    if (file_ == nullptr) return;
    std::FILE* file = file_;
    file_ = nullptr;
    const bool flushed = std::fflush(file) == 0;
    int error = flushed ? 0 : errno;
    if (std::fclose(file) != 0 && error == 0) error = errno;
    if (error != 0) Fail(error);
    if (!temporary_.empty()) {
        if (std::rename(temporary_.c_str(), target_.c_str()) != 0) Fail(errno);
        temporary_.clear();
    }
}

}  // namespace sim
