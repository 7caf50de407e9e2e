#pragma once
// Progress on standard error, kept by the clock rather than by the run's events: a thread of its
// own writes it while the run does anything at all (a long kickoff, pictures, GIFs). On a terminal
// a live line is rewritten every half second; otherwise a plain line every ten seconds. Whoever
// writes other lines to the terminal holds the line (Hold) while doing so, so that the two never
// share a line.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <thread>

namespace sim {

// Whether `stream` is a terminal, where a live line can be rewritten.
bool IsTerminal(std::FILE* stream);

class ProgressLine {
public:
    // `kickoffs`: how many the run plays, for "kickoff K of N".
    ProgressLine(std::FILE* stream, bool live, int kickoffs);
    ~ProgressLine();
    ProgressLine(const ProgressLine&) = delete;
    ProgressLine& operator=(const ProgressLine&) = delete;

    void Start();
    // Joins the thread and clears the live line; nothing is written after.
    void Stop();
    void SetKickoff(int kickoff) { kickoff_ = kickoff; }
    // Clears the live line and keeps it from being written until the lock goes.
    std::unique_lock<std::mutex> Hold();

private:
    using Clock = std::chrono::steady_clock;
    void Loop();
    void Clear();  // with mutex_ held

    std::FILE* stream_;
    bool live_;
    int kickoffs_;
    std::atomic<int> kickoff_{0};
    std::mutex mutex_;
    std::condition_variable wake_;
    bool stopping_ = false;
    bool lineOpen_ = false;
    Clock::time_point began_;
    std::thread thread_;
};

}  // namespace sim
