#include "explore/RunPlayers.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "common/ExitStatus.h"

namespace sim {

// The search talks to a worker over a socket pair, not pipes: a worker that died makes a send fail
// with EPIPE instead of raising SIGPIPE in the search, which takes that signal as a stop request.
struct RunPlayers::Worker {
    pid_t id = 0;
    int channel = -1;  // the search's end
    int run = 0;       // the run it plays; 0 while it waits for one
    int played = 0;
};

namespace {

// A request: the output's path, then the arguments, each as its length and its bytes.
void PutWord(std::string& request, const std::string& word) {
    const std::uint32_t size = static_cast<std::uint32_t>(word.size());
    request.append(reinterpret_cast<const char*>(&size), sizeof size);
    request += word;
}

bool SendAll(int channel, const void* data, size_t size) {
    const char* at = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t sent = send(channel, at, size, MSG_NOSIGNAL);
        if (sent < 0 && errno == EINTR) continue;
        if (sent <= 0) return false;
        at += sent;
        size -= static_cast<size_t>(sent);
    }
    return true;
}

// False at the end of the stream or on an error.
bool ReceiveAll(int channel, void* data, size_t size) {
    char* at = static_cast<char*>(data);
    while (size > 0) {
        const ssize_t got = recv(channel, at, size, 0);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return false;
        at += got;
        size -= static_cast<size_t>(got);
    }
    return true;
}

bool ReceiveWord(int channel, std::string& word) {
    std::uint32_t size = 0;
    if (!ReceiveAll(channel, &size, sizeof size)) return false;
    word.assign(size, '\0');
    return size == 0 || ReceiveAll(channel, word.data(), size);
}

bool ReceiveRequest(int channel, std::string& output, std::vector<std::string>& arguments) {
    std::uint32_t count = 0;
    if (!ReceiveWord(channel, output) || !ReceiveAll(channel, &count, sizeof count)) return false;
    arguments.assign(count, std::string());
    for (std::string& argument : arguments)
        if (!ReceiveWord(channel, argument)) return false;
    return true;
}

// A worker's life: a run for each request, its output into the file the request names, its exit
// status sent back; the end of the requests ends it. A run that neither held nor broke ends it with
// that status, as the run's own process would have ended: whatever stopped the run (a stop signal,
// a failure of the system) may have left this process unfit for another.
[[noreturn]] void Work(int channel, const PlayInChild& play, const std::function<int()>& stopSignal) {
    std::string output;
    std::vector<std::string> arguments;
    // A stop signal between two runs ends a worker as it ends a process that plays none: a run
    // catches it from its start on, and what one run caught must not reach the next. So the
    // signals are the system's again before the search hears that a run ended.
    const auto stopSignalsEndThisProcess = [] {
        for (const int signal : {SIGINT, SIGTERM, SIGPIPE}) std::signal(signal, SIG_DFL);
    };
    stopSignalsEndThisProcess();
    while (ReceiveRequest(channel, output, arguments)) {
        const int file = open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (file < 0 || dup2(file, STDOUT_FILENO) < 0 || dup2(file, STDERR_FILENO) < 0) std::_Exit(127);
        close(file);
        std::clearerr(stdout);
        std::clearerr(stderr);
        int status = 127;
        try {
            status = play(arguments);
        } catch (...) {
            std::fputs("flitpost-sim: a run ended by an unexpected error\n", stderr);
        }
        std::fflush(stdout);
        std::fflush(stderr);
        if (status != kExitHeld && status != kExitBroken) std::_Exit(status);
        stopSignalsEndThisProcess();
        const std::int32_t reported = status;
        if (!SendAll(channel, &reported, sizeof reported)) std::_Exit(status);
        // A stop signal the run caught after its last look: its verdict stands, and this process,
        // asked to stop, plays no more.
        if (stopSignal && stopSignal() != 0) std::_Exit(status);
    }
    std::_Exit(0);
}

ChildEnd RunEndedBy(int run, int status) {
    ChildEnd end;
    end.id = run;
    if (WIFEXITED(status)) end.exitCode = WEXITSTATUS(status);
    if (WIFSIGNALED(status)) end.signal = WTERMSIG(status);
    return end;
}

int Reap(pid_t id) {
    int status = 0;
    while (waitpid(id, &status, 0) < 0)
        if (errno != EINTR) return 0;
    return status;
}

}  // namespace

RunPlayers::RunPlayers(std::filesystem::path program, PlayInChild play, std::function<int()> stopSignal)
    : program_(std::move(program)), play_(std::move(play)), stopSignal_(std::move(stopSignal)) {}

RunPlayers::~RunPlayers() {
    while (!workers_.empty()) {
        if (workers_.back()->run != 0) kill(workers_.back()->id, SIGKILL);
        EndWorker(*workers_.back());
    }
}

RunPlayers::Worker& RunPlayers::StartWorker() {
    int ends[2];
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0)
        throw ChildFailed(std::string("cannot start a run: ") + std::strerror(errno));
    // What this process has written but not yet put out would be put out again by the copy.
    std::fflush(nullptr);
    const pid_t id = fork();
    if (id < 0) {
        const int error = errno;
        close(ends[0]);
        close(ends[1]);
        throw ChildFailed(std::string("cannot start a run: ") + std::strerror(error));
    }
    if (id == 0) {
        // The other workers' channels are the search's: held open here, a worker told to end would
        // never see the end of its requests.
        close(ends[0]);
        for (const std::unique_ptr<Worker>& other : workers_) close(other->channel);
        Work(ends[1], play_, stopSignal_);
    }
    close(ends[1]);
    auto worker = std::make_unique<Worker>();
    worker->id = id;
    worker->channel = ends[0];
    workers_.push_back(std::move(worker));
    return *workers_.back();
}

int RunPlayers::EndWorker(Worker& worker) {
    // The end of its requests ends a waiting worker; a worker that plays a run was killed first.
    close(worker.channel);
    const int status = Reap(worker.id);
    workers_.erase(std::find_if(workers_.begin(), workers_.end(),
                                [&worker](const std::unique_ptr<Worker>& w) { return w.get() == &worker; }));
    return status;
}

int RunPlayers::Start(const std::vector<std::string>& arguments, const std::filesystem::path& output) {
    // The output is made here, so that a file that cannot be written is the search's error, as it
    // is when each run has a process of its own.
    const int file = open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (file < 0) throw ChildFailed("cannot write " + output.string() + ": " + std::strerror(errno));
    close(file);
    std::string request;
    PutWord(request, output.string());
    const std::uint32_t count = static_cast<std::uint32_t>(arguments.size());
    request.append(reinterpret_cast<const char*>(&count), sizeof count);
    for (const std::string& argument : arguments) PutWord(request, argument);
    const int run = nextRun_++;
    // A waiting worker takes the run; one that died while it waited (killed from outside) is
    // replaced.
    while (true) {
        const auto idle = std::find_if(workers_.begin(), workers_.end(),
                                       [](const std::unique_ptr<Worker>& w) { return w->run == 0; });
        Worker& worker = idle != workers_.end() ? **idle : StartWorker();
        if (SendAll(worker.channel, request.data(), request.size())) {
            worker.run = run;
            return run;
        }
        const bool fresh = idle == workers_.end();
        EndWorker(worker);
        if (fresh) throw ChildFailed(std::string("cannot start a run: its process ended before it began"));
    }
}

std::optional<ChildEnd> RunPlayers::WaitForAnyFor(double seconds) {
    using Clock = std::chrono::steady_clock;
    const Clock::time_point until =
        Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(std::max(0.0, seconds)));
    while (true) {
        std::vector<pollfd> channels;
        for (const std::unique_ptr<Worker>& worker : workers_) channels.push_back({worker->channel, POLLIN, 0});
        const double left = std::chrono::duration<double>(until - Clock::now()).count();
        const int timeout = static_cast<int>(std::ceil(std::max(0.0, left) * 1000.0));
        const int ready = poll(channels.data(), channels.size(), timeout);
        if (ready < 0) {
            if (errno == EINTR) return std::nullopt;
            throw ChildFailed(std::string("cannot wait for a run: ") + std::strerror(errno));
        }
        if (ready == 0) return std::nullopt;
        for (size_t i = 0; i < channels.size(); ++i) {
            if (channels[i].revents == 0) continue;
            Worker& worker = *workers_[i];
            std::int32_t status = 0;
            if (worker.run != 0 && ReceiveAll(worker.channel, &status, sizeof status)) {
                ChildEnd end;
                end.id = worker.run;
                end.exitCode = status;
                worker.run = 0;
                if (++worker.played >= kRunsPerWorker) EndWorker(worker);
                return end;
            }
            // The worker ended: with the run it played, as that run's process would have.
            const int run = worker.run;
            const int raw = EndWorker(worker);
            if (run != 0) return RunEndedBy(run, raw);
            break;  // an idle worker ended (killed from outside): the list changed, look again
        }
    }
}

void RunPlayers::Stop(int run) {
    for (const std::unique_ptr<Worker>& worker : workers_)
        if (worker->run == run) kill(worker->id, SIGTERM);
}

void RunPlayers::Kill(int run) {
    for (const std::unique_ptr<Worker>& worker : workers_)
        if (worker->run == run) kill(worker->id, SIGKILL);
}

}  // namespace sim
