#include "output/OutputFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#if defined(_WIN32)
#include <io.h>
#include <process.h>
#else
#include <unistd.h>
#endif

#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace sim {

OutputFile::OutputFile(OutputTarget target) : target_(std::move(target)) { Open(); }

#if defined(_WIN32)
// Windows: no mkstemp or file modes; the temporary file is made with O_EXCL under a name of this
// process, and Commit replaces the target with std::filesystem::rename (MoveFileEx). Every file is
// written in binary mode: what the program writes is what the file holds, LF line ends included,
// byte for byte as on Linux.
void OutputFile::Open() {
    if (target_.kind != OutputKind::ReplacedFile) {
        file_ = ::_wfopen(target_.named.c_str(), L"wb");
        if (file_ == nullptr) Fail(errno);
        return;
    }
    const std::filesystem::path& written = target_.written;
    int descriptor = -1;
    for (int attempt = 0; descriptor < 0; ++attempt) {
        temporary_ = written.parent_path() / ("." + written.filename().string() + ".partial-" +
                                              std::to_string(::_getpid()) + "-" + std::to_string(attempt));
        descriptor = ::_wopen(temporary_.c_str(), _O_CREAT | _O_EXCL | _O_WRONLY | _O_BINARY, _S_IREAD | _S_IWRITE);
        if (descriptor < 0 && (errno != EEXIST || attempt > 1000)) {
            const int error = errno;
            temporary_.clear();
            Fail(error);
        }
    }
    file_ = ::_fdopen(descriptor, "wb");
    if (file_ == nullptr) {
        const int error = errno;
        ::_close(descriptor);
        Fail(error);
    }
}
#else
void OutputFile::Open() {
    if (target_.kind == OutputKind::StandardStream) {
        // Through a copy of the stream's descriptor: same file, same position, nothing truncated.
        const int descriptor = ::dup(target_.standardStream);
        if (descriptor < 0) Fail(errno);
        file_ = ::fdopen(descriptor, "w");
        if (file_ == nullptr) {
            const int error = errno;
            ::close(descriptor);
            Fail(error);
        }
        return;
    }
    if (target_.kind == OutputKind::Stream) {
        // Opening a FIFO waits for its reader; a stop signal ends the wait with EINTR.
        file_ = std::fopen(target_.named.c_str(), "w");
        if (file_ == nullptr) Fail(errno);
        return;
    }
    const std::filesystem::path& written = target_.written;
    struct stat status {};
    const bool exists = ::stat(written.c_str(), &status) == 0;
    const std::filesystem::path folder = written.has_parent_path() ? written.parent_path() : ".";
    std::string pattern = (folder / ("." + written.filename().string() + ".partial-XXXXXX")).string();
    const int descriptor = ::mkstemp(pattern.data());
    if (descriptor < 0) Fail(errno);
    temporary_ = pattern;
    // Like a file the user creates: mode 0666 less the umask (mkstemp makes it 0600).
    const mode_t mask = ::umask(0);
    ::umask(mask);
    if (::fchmod(descriptor, exists ? (status.st_mode & 07777) : (0666 & ~mask)) != 0) {
        const int error = errno;
        ::close(descriptor);
        Fail(error);
    }
    file_ = ::fdopen(descriptor, "w");
    if (file_ == nullptr) {
        const int error = errno;
        ::close(descriptor);
        Fail(error);
    }
}
#endif

OutputFile::~OutputFile() { Discard(); }

void OutputFile::Discard() {
    if (file_ != nullptr) std::fclose(file_);
    file_ = nullptr;
    std::error_code ignored;
    if (!temporary_.empty()) std::filesystem::remove(temporary_, ignored);
    temporary_.clear();
}

void OutputFile::Keep(int error) {
    if (failure_.empty()) failure_ = "cannot write " + target_.named.string() + ": " + std::strerror(error);
    Discard();
}

void OutputFile::Fail(int error) {
    Keep(error);
    throw std::runtime_error(failure_);
}

void OutputFile::Write(const std::string& text) {
    if (file_ == nullptr) return;
    if (std::fwrite(text.data(), 1, text.size(), file_) != text.size()) Keep(errno);
}

void OutputFile::Commit() {
    if (Failed()) throw std::runtime_error(failure_);
    if (file_ == nullptr) return;
    std::FILE* file = file_;
    file_ = nullptr;
    const bool flushed = std::fflush(file) == 0;
    int error = flushed ? 0 : errno;
    if (std::fclose(file) != 0 && error == 0) error = errno;
    if (error != 0) Fail(error);
    if (!temporary_.empty()) {
#if defined(_WIN32)
        std::error_code renameError;
        std::filesystem::rename(temporary_, target_.written, renameError);
        if (renameError) Fail(renameError.value());
#else
        if (std::rename(temporary_.c_str(), target_.written.c_str()) != 0) Fail(errno);
#endif
        temporary_.clear();
    }
}

}  // namespace sim
