/*
 * Runs a thread that wakes on a timer and prints the current kickoff and the elapsed time. One
 * mutex guards the stop flag, the open-line flag and the thread's writes, so whoever holds it can
 * print undisturbed. The kickoff number is atomic and changes without that lock.
 */
#include "report/ProgressLine.h"

#include <algorithm>

#if defined(_WIN32)
#include <io.h>
#else
#include <unistd.h>
#endif

namespace sim {

namespace {

constexpr auto kLiveEvery = std::chrono::milliseconds(500);
constexpr auto kPlainEvery = std::chrono::seconds(10);

}  // namespace

bool IsTerminal(std::FILE* stream) {
#if defined(_WIN32)
    return ::_isatty(::_fileno(stream)) != 0;
#else
    return ::isatty(::fileno(stream)) == 1;
#endif
}

ProgressLine::ProgressLine(std::FILE* stream, bool live, int kickoffs)
    : stream_(stream), live_(live), kickoffs_(kickoffs), kickoff_(kickoffs > 0 ? 1 : 0) {}

void ProgressLine::KickoffBegan(int kickoff) {
    if (kickoff > kickoff_) kickoff_ = kickoff;
}

// Of 3 kickoffs, the end of 1 moves the number to 2, and the end of 3 leaves it at 3.
void ProgressLine::KickoffEnded(int kickoff) { KickoffBegan(std::min(kickoff + 1, kickoffs_)); }

ProgressLine::~ProgressLine() { Stop(); }

void ProgressLine::Start() {
    if (thread_.joinable()) return;
    began_ = Clock::now();
    thread_ = std::thread([this] { Loop(); });
}

// The join waits until the mutex is released because the thread needs it to leave its wait. The
// caller must therefore have let go of any lock from Hold.
void ProgressLine::Stop() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
        Clear();
    }
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();
}

std::unique_lock<std::mutex> ProgressLine::Hold() {
    std::unique_lock<std::mutex> lock(mutex_);
    Clear();
    return lock;
}

void ProgressLine::Clear() {
    if (!lineOpen_) return;
    std::fprintf(stream_, "\r\033[K");
    std::fflush(stream_);
    lineOpen_ = false;
}

void ProgressLine::Loop() {
    std::unique_lock<std::mutex> lock(mutex_);
    // Sleeping releases the mutex, which lets Hold and Stop in. A timeout yields false and prints;
    // a stop yields true and ends the loop.
    while (!wake_.wait_for(lock, live_ ? kLiveEvery : kPlainEvery, [this] { return stopping_; })) {
        const double seconds = std::chrono::duration<double>(Clock::now() - began_).count();
        const int kickoff = kickoff_;
        if (live_) {
            std::fprintf(stream_, "\r... kickoff %d of %d (%.0f s)\033[K", kickoff, kickoffs_, seconds);
            lineOpen_ = true;
        } else {
            std::fprintf(stream_, "... kickoff %d of %d (%.0f s)\n", kickoff, kickoffs_, seconds);
        }
        std::fflush(stream_);
    }
}

}  // namespace sim
