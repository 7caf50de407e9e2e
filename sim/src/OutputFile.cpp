/*
 * Keeps a FILE handle and, for an ordinary target, the path of a temporary file that holds the
 * text until Commit. The constructor picks between the two ways of writing, Write appends, and
 * Commit closes the handle and moves the file into place. Failures go through Fail, which cleans
 * up with Discard before it throws. A null file_ means there is nothing left to write to, and an
 * empty temporary_ means there is nothing to remove or rename.
 */
#include "OutputFile.h"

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

#if defined(_WIN32)
// Windows: no mkstemp or file modes; the temporary file is made with O_EXCL under a name of this
// process, and Commit replaces the target with std::filesystem::rename (MoveFileEx).
OutputFile::OutputFile(std::filesystem::path target) : target_(std::move(target)) {
    std::error_code statusError;
    const std::filesystem::file_status status = std::filesystem::status(target_, statusError);
    const bool exists = std::filesystem::exists(status);
    if (exists && std::filesystem::is_directory(status)) Fail(EISDIR);
    if (exists && !std::filesystem::is_regular_file(status)) {
        file_ = ::_wfopen(target_.c_str(), L"w");
        if (file_ == nullptr) Fail(errno);
        return;
    }
    int descriptor = -1;
    // The name joins process id and attempt, for instance ".run.json.partial-4242-0" for run.json.
    // Only a name already taken leads to another attempt; other errors fail at once.
    for (int attempt = 0; descriptor < 0; ++attempt) {
        temporary_ = target_.parent_path() / ("." + target_.filename().string() + ".partial-" +
                                              std::to_string(::_getpid()) + "-" + std::to_string(attempt));
        descriptor = ::_wopen(temporary_.c_str(), _O_CREAT | _O_EXCL | _O_WRONLY, _S_IREAD | _S_IWRITE);
        if (descriptor < 0 && (errno != EEXIST || attempt > 1000)) {
            const int error = errno;
            // The file of that name was not made here, so it is forgotten before Fail, whose
            // clean-up would otherwise delete it.
            temporary_.clear();
            Fail(error);
        }
    }
    file_ = ::_fdopen(descriptor, "w");
    if (file_ == nullptr) {
        // Saved first, because closing the descriptor may change errno.
        const int error = errno;
        ::_close(descriptor);
        Fail(error);
    }
}
#else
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
    // mkstemp replaces the X's inside the string itself, so pattern holds the real name
    // afterwards. temporary_ is set only once that file exists.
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
#endif

// Does nothing after a successful Commit, which leaves both the handle and the temporary path
// empty.
OutputFile::~OutputFile() { Discard(); }

void OutputFile::Discard() {
    if (file_ != nullptr) std::fclose(file_);
    file_ = nullptr;
    std::error_code ignored;
    if (!temporary_.empty()) std::filesystem::remove(temporary_, ignored);
    temporary_.clear();
}

// The constructor calls this too, and a constructor that throws gets no destructor call, so the
// clean-up has to happen here. The reason is copied before it, since later library calls may
// overwrite strerror's buffer.
void OutputFile::Fail(int error) {
    const std::string reason = std::strerror(error);
    Discard();
    throw std::runtime_error("cannot write " + target_.string() + ": " + reason);
}

// Output is buffered, so a full disk may show up only in Commit. After Commit or a failure the
// call has no effect.
void OutputFile::Write(const std::string& text) {
    if (file_ == nullptr) return;
    if (std::fwrite(text.data(), 1, text.size(), file_) != text.size()) Fail(errno);
}

void OutputFile::Commit() {
    if (file_ == nullptr) return;
    std::FILE* file = file_;
    // Cleared before closing, so that Discard, reached through Fail, cannot close the same handle
    // twice.
    file_ = nullptr;
    const bool flushed = std::fflush(file) == 0;
    int error = flushed ? 0 : errno;
    // The handle is closed even when the flush failed, and the flush's error, being the first, is
    // the one reported.
    if (std::fclose(file) != 0 && error == 0) error = errno;
    if (error != 0) Fail(error);
    if (!temporary_.empty()) {
#if defined(_WIN32)
        std::error_code renameError;
        std::filesystem::rename(temporary_, target_, renameError);
        if (renameError) Fail(renameError.value());
#else
        if (std::rename(temporary_.c_str(), target_.c_str()) != 0) Fail(errno);
#endif
        temporary_.clear();
    }
}

}  // namespace sim
