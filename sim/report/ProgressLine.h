#pragma once
// Progress on standard error, kept by the clock rather than by the run's events: a thread of its
// own writes it while the run does anything at all (a long kickoff, pictures, GIFs, a plugin's hook
// that never returns). On a terminal a live line is rewritten every half second; otherwise a plain
// line every ten seconds. It names the kickoff the run is in: a kickoff's countdown, where its
// messages are sent and delivered, comes before its first record, so from the end of one kickoff
// the line names the next. Whoever writes other lines to the terminal holds the line (Hold) while
// doing so, so that the two never share a line.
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
    // Kickoffs counted from 1 in the order the run plays them (a cut run's have other numbers).
    void KickoffBegan(int kickoff);
    void KickoffEnded(int kickoff);
    // The kickoff the line names.
    int Kickoff() const { return kickoff_; }
    // Clears the live line and keeps it from being written until the lock goes.
    std::unique_lock<std::mutex> Hold();

private:
    using Clock = std::chrono::steady_clock;
    void Loop();
    void Clear();  // with mutex_ held

    std::FILE* stream_;
    bool live_;
    int kickoffs_;
    std::atomic<int> kickoff_;  // the first from the start: the games are set up before the line starts
    std::mutex mutex_;
    std::condition_variable wake_;
    bool stopping_ = false;
    bool lineOpen_ = false;
    Clock::time_point began_;
    std::thread thread_;
};

}  // namespace sim
