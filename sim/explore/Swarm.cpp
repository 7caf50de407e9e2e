#include "explore/Swarm.h"

#include <algorithm>
#include <chrono>
#include <fstream>
#include <map>
#include <vector>

#include "explore/ChildProcess.h"
#include "explore/SwarmDraw.h"
#include "options/ExitStatus.h"
#include "options/Wording.h"
#include "output/OutputFile.h"
#include "record/PlanJson.h"
#include "record/ReplayCommand.h"
#include "record/RunGist.h"
#include "report/JUnitReport.h"

namespace sim {

namespace {

using Clock = std::chrono::steady_clock;

enum class RunState { NotPlayed, Held, Broken, Failed };

struct RunResult {
    RunState state = RunState::NotPlayed;
    double seconds = 0.0;
    std::string why;  // Broken: its first violation; Failed: how it ended
};

class Search {
public:
    Search(const SwarmSettings& settings, const std::function<int()>& stopSignal, std::FILE* out)
        : settings_(settings), stopSignal_(stopSignal), out_(out), results_(static_cast<size_t>(settings.runs)) {}

    int Play();

private:
    std::filesystem::path EventsOf(int index) const {
        return settings_.workDir / ("run-" + std::to_string(index) + ".jsonl");
    }
    void Start(int index);
    void Ended(const ChildEnd& end);
    void ShowProgress(bool last);
    // Keeps the failing run's events file where the user finds it; returns its path.
    std::filesystem::path Keep(int index);
    int Report();

    const SwarmSettings& settings_;
    const std::function<int()>& stopSignal_;
    std::FILE* out_;
    std::vector<RunResult> results_;
    std::map<int, std::pair<int, Clock::time_point>> running_;  // child id -> run, its start
    int limit_ = 0;   // no run from here on starts
    int next_ = 0;
    int played_ = 0;
    int broken_ = 0;
    bool timeUp_ = false;
    bool failed_ = false;  // a run could not be played
    Clock::time_point began_ = Clock::now();
    Clock::time_point lastProgress_{};
};

void Search::Start(int index) {
    const SwarmRun run = DrawSwarmRun(settings_.masterSeed, index);
    const std::filesystem::path planFile = settings_.workDir / ("run-" + std::to_string(index) + ".plan.json");
    WritePlanFile(run.plan, planFile);
    const std::filesystem::path hostFolder = settings_.workDir / ("host-" + std::to_string(index));
    std::vector<std::string> arguments{"--plan",   planFile.string(), "--quiet",   "--no-progress",
                                       "--events", EventsOf(index).string(), "--workdir", hostFolder.string()};
    if (settings_.plugin) arguments.insert(arguments.end(), {"--plugin", settings_.plugin->string()});
    if (settings_.relay) arguments.insert(arguments.end(), {"--relay", settings_.relay->string()});
    const int id = StartChild(settings_.program, arguments,
                              settings_.workDir / ("run-" + std::to_string(index) + ".log"));
    running_[id] = {index, Clock::now()};
}

void Search::Ended(const ChildEnd& end) {
    const auto found = running_.find(end.id);
    if (found == running_.end()) return;
    const int index = found->second.first;
    RunResult& result = results_[static_cast<size_t>(index)];
    result.seconds = std::chrono::duration<double>(Clock::now() - found->second.second).count();
    running_.erase(found);
    ++played_;
    if (end.exitCode == kExitHeld) {
        result.state = RunState::Held;
        std::error_code ignored;
        std::filesystem::remove_all(settings_.workDir / ("host-" + std::to_string(index)), ignored);
        std::filesystem::remove(EventsOf(index), ignored);
        std::filesystem::remove(settings_.workDir / ("run-" + std::to_string(index) + ".plan.json"), ignored);
        return;
    }
    if (end.exitCode == kExitBroken) {
        result.state = RunState::Broken;
        const std::optional<Violation> first = ReadRunGist(EventsOf(index)).firstViolation;
        result.why = first ? ViolationText(*first) : "a check broke";
        ++broken_;
        if (!settings_.keepGoing) limit_ = std::min(limit_, index);
        return;
    }
    // A run that could not be played is no verdict on the plugin: the search stops.
    result.state = RunState::Failed;
    result.why = DescribeEnd(end) + " (see " +
                 (settings_.workDir / ("run-" + std::to_string(index) + ".log")).string() + ")";
    failed_ = true;
    limit_ = std::min(limit_, index);
}

void Search::ShowProgress(bool last) {
    if (!settings_.progress) return;
    const Clock::time_point now = Clock::now();
    if (!last && now - lastProgress_ < std::chrono::milliseconds(200)) return;
    lastProgress_ = now;
    const double seconds = std::chrono::duration<double>(now - began_).count();
    std::fprintf(stderr, "\rswarm: %d of %d runs, %.1f runs a second, %d broke   ", played_, settings_.runs,
                 seconds > 0 ? played_ / seconds : 0.0, broken_);
    if (last) std::fprintf(stderr, "\r%60s\r", "");
    std::fflush(stderr);
}

std::filesystem::path Search::Keep(int index) {
    const SwarmRun run = DrawSwarmRun(settings_.masterSeed, index);
    const std::filesystem::path kept =
        settings_.failuresDir / ("flitpost-swarm-" + std::to_string(settings_.masterSeed) + "-run-" +
                                 std::to_string(index) + ".jsonl");
    std::filesystem::create_directories(settings_.failuresDir);
    OutputFile file(PlanFile("--failures", kept));
    std::ifstream in(EventsOf(index), std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + EventsOf(index).string() + ": the run left no events file");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    file.Write(text);
    file.Commit();
    return kept;
}

int Search::Play() {
    limit_ = settings_.runs;
    std::fprintf(out_, "Flitpost swarm: %s from master seed %u on %s\n", Plural(settings_.runs, "run").c_str(),
                 settings_.masterSeed, Plural(settings_.jobs, "job").c_str());
    std::fflush(out_);
    while (true) {
        if (stopSignal_() != 0) break;
        if (settings_.maxSeconds > 0 &&
            std::chrono::duration<double>(Clock::now() - began_).count() >= settings_.maxSeconds)
            timeUp_ = true;
        while (!timeUp_ && static_cast<int>(running_.size()) < settings_.jobs && next_ < limit_) Start(next_++);
        if (running_.empty()) break;
        const std::optional<ChildEnd> end = WaitForAnyChild();
        if (end) Ended(*end);
        ShowProgress(false);
    }
    ShowProgress(true);
    if (stopSignal_() != 0) {
        for (const auto& child : running_) StopChild(child.first);
        while (!running_.empty()) {
            const std::optional<ChildEnd> end = WaitForAnyChild();
            if (end) running_.erase(end->id);
        }
        Report();
        return kExitSignalBase + stopSignal_();
    }
    return Report();
}

int Search::Report() {
    const double seconds = std::chrono::duration<double>(Clock::now() - began_).count();
    std::vector<JUnitCase> cases;
    int firstBroken = -1;
    int firstFailed = -1;
    for (int index = 0; index < settings_.runs; ++index) {
        const RunResult& result = results_[static_cast<size_t>(index)];
        if (result.state == RunState::NotPlayed) continue;
        if (result.state == RunState::Broken && firstBroken < 0) firstBroken = index;
        if (result.state == RunState::Failed && firstFailed < 0) firstFailed = index;
        const SwarmRun run = DrawSwarmRun(settings_.masterSeed, index);
        JUnitCase c;
        c.name = "run " + std::to_string(index) + " (seed " + std::to_string(run.seed) + ")";
        c.classname = "swarm";
        c.seconds = result.seconds;
        c.properties.push_back({"features", FeatureLine(run)});
        c.failed = result.state != RunState::Held;
        c.failure = result.why;
        cases.push_back(c);
    }
    std::string replay;
    if (firstBroken >= 0) {
        const SwarmRun run = DrawSwarmRun(settings_.masterSeed, firstBroken);
        std::fprintf(out_, "Run %d (seed %u) BROKE: %s\n  plays %s\n", firstBroken, run.seed,
                     results_[static_cast<size_t>(firstBroken)].why.c_str(), FeatureLine(run).c_str());
        const std::filesystem::path kept = Keep(firstBroken);
        replay = ReplayCommand(kept);
        std::fprintf(out_, "  replay with: %s\n", replay.c_str());
        for (JUnitCase& c : cases)
            if (c.name.rfind("run " + std::to_string(firstBroken) + " ", 0) == 0)
                c.details = "plays " + FeatureLine(run) + "\nreplay with: " + replay + "\n";
    }
    if (settings_.junit) {
        OutputFile junit(*settings_.junit);
        junit.Write(JUnitXml("flitpost-sim swarm, master seed " + std::to_string(settings_.masterSeed), cases, seconds));
        junit.Commit();
    }
    if (ChildRestarts() > 0) std::fprintf(out_, "%s restarted after the system failed to start %s.\n", Plural(ChildRestarts(), "run").c_str(), ChildRestarts() == 1 ? "it" : "them");
    const char* stopped = stopSignal_() != 0 ? " before it was stopped" : timeUp_ ? " before its time was up" : "";
    if (firstFailed >= 0) {
        std::fprintf(out_, "Run %d could not be played: %s\n", firstFailed,
                     results_[static_cast<size_t>(firstFailed)].why.c_str());
        return kExitUsageOrIo;
    }
    if (broken_ == 0)
        std::fprintf(out_, "All %s held%s (%.1f s, %.1f runs a second).\n", Plural(played_, "run").c_str(), stopped,
                     seconds, seconds > 0 ? played_ / seconds : 0.0);
    else
        std::fprintf(out_, "%d of %s BROKE%s (%.1f s).\n", broken_, Plural(played_, "run").c_str(), stopped, seconds);
    return broken_ == 0 ? kExitHeld : kExitBroken;
}

}  // namespace

int RunSwarm(const SwarmSettings& settings, const std::function<int()>& stopSignal, std::FILE* out) {
    Search search(settings, stopSignal, out);
    return search.Play();
}

}  // namespace sim
