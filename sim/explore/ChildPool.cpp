// Starts child runs from one command line builder, keeps their deadlines, stops and kills them,
// and reads each end back.
#include "explore/ChildPool.h"

#include <algorithm>
#include <utility>

#include "common/ExitStatus.h"

namespace sim {

std::vector<std::string> ChildCommandLine(const ChildPlay& play, const PassedDown& passed) {
    std::vector<std::string> arguments;
    // An unset path adds nothing, so an option never appears without its value.
    const auto add = [&arguments](const char* option, const std::optional<std::filesystem::path>& path) {
        if (path) arguments.insert(arguments.end(), {option, path->string()});
    };
    add("--plan", play.plan);
    add("--replay", play.replay);
    add("--carry", play.carry);
    add("--events", play.events);
    add("--workdir", play.hostFolder);
    arguments.insert(arguments.end(), play.more.begin(), play.more.end());
    arguments.insert(arguments.end(), {"--quiet", "--no-progress", "--run-timeout", SecondsArgument(play.limit)});
    add("--plugin", passed.plugin);
    add("--relay", passed.relay);
    return arguments;
}

// Statuses such as 2 (usage or I/O) or 130 (128 + SIGINT) do not count as played, nor does a 0 or
// 1 from a child marked killed.
bool PoolEnd::PlayedThrough() const { return !killed && (end.exitCode == kExitHeld || end.exitCode == kExitBroken); }

// `stopSignal` is copied into `players_` and only then moved into `stopSignal_`. This relies on
// `players_` being declared first in the class. At least one job is kept, or `Full` would be true
// of an empty pool.
ChildPool::ChildPool(std::filesystem::path program, PlayInChild play, std::function<int()> stopSignal,
                     PassedDown passed, int jobs)
    : players_(std::move(program), std::move(play), stopSignal),
      stopSignal_(std::move(stopSignal)),
      passed_(std::move(passed)),
      jobs_(std::max(1, jobs)) {}

int ChildPool::Start(const ChildPlay& play) {
    const int id = players_.Start(ChildCommandLine(play, passed_), play.log);
    running_.emplace(id, Child{RunDeadline(play.limit), std::chrono::steady_clock::now(), play.events});
    return id;
}

// Children stay in `running_` after being asked: each leaves only once its end has been read.
void ChildPool::AskAllToStop() {
    stopAsked_ = true;
    for (auto& [id, child] : running_) {
        players_.Stop(id);
        child.deadline.AskedToStop();
    }
}

std::optional<PoolEnd> ChildPool::Next() {
    if (running_.empty()) return std::nullopt;
    const bool signalled = stopSignal_ && stopSignal_() != 0;
    if (signalled && !stopAsked_) AskAllToStop();
    // The shortest time left bounds the wait: with 0.4 s left on one child, it is 0.4 s, or 0.1 s
    // once a stop was asked.
    double wait = stopAsked_ ? 0.1 : 1.0;
    for (const auto& [id, child] : running_) wait = std::min(wait, child.deadline.SecondsLeft());
    const std::optional<ChildEnd> end = players_.WaitForAnyFor(wait);
    // A child stuck where its own watch cannot stop it, or that does not stop when asked.
    for (auto& [id, child] : running_)
        if (child.deadline.Overdue() || (stopAsked_ && child.deadline.StopOverdue())) players_.Kill(id);
    // Asked again because the signal may have come during the wait; the children then hear of it
    // now, not at the next call.
    if (!stopAsked_ && stopSignal_ && stopSignal_() != 0) AskAllToStop();
    if (!end) return std::nullopt;
    const auto found = running_.find(end->id);
    if (found == running_.end()) return std::nullopt;
    PoolEnd ended;
    ended.id = end->id;
    ended.end = *end;
    ended.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - found->second.began).count();
    ended.limit = found->second.deadline.Limit();
    ended.killed = found->second.deadline.Killed();
    // Both sides must have seen a signal: a child exiting 143 (128 + 15) while this process caught
    // none is an end of its own.
    ended.stoppedWithPool = !ended.killed && StoppingSignal(*end) != 0 && stopSignal_ && stopSignal_() != 0;
    if (ended.Broke() && found->second.events) ended.gist = ReadRunGist(*found->second.events);
    // Erased last, since `found` supplies the start time, deadline and events path above.
    running_.erase(found);
    return ended;
}

PoolEnd ChildPool::WaitFor(int id) {
    while (true) {
        std::optional<PoolEnd> end = Next();
        if (end && end->id == id) return *end;
        // An empty `Next` may only mean that the wait ran out, so the id must also be gone from
        // `running_`. The default exit code of -1 then keeps `PlayedThrough` false.
        if (!end && !running_.count(id)) {
            PoolEnd gone;  // not one of the pool's: nothing to wait for
            gone.id = id;
            return gone;
        }
    }
}

void ChildPool::StopAll() {
    if (!running_.empty()) AskAllToStop();
    while (!running_.empty()) {
        // The short wait lets the loop below look for children overdue in stopping about ten times
        // a second.
        const std::optional<ChildEnd> end = players_.WaitForAnyFor(0.1);
        if (end) running_.erase(end->id);
        for (auto& [id, child] : running_)
            if (child.deadline.StopOverdue()) players_.Kill(id);
    }
}

}  // namespace sim
