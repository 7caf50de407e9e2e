// Shrinks a failing run's plan by delta debugging over its elements, candidates in processes of
// their own.
#include "explore/Shrink.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <map>

#include <nlohmann/json.hpp>

#include "common/ExitStatus.h"
#include "common/Wording.h"
#include "explore/ChildPool.h"
#include "explore/ChildProcess.h"
#include "explore/DeltaDebugging.h"
#include "explore/PlanCuts.h"
#include "explore/RunSupervision.h"
#include "output/OutputFile.h"
#include "record/PlanJson.h"
#include "record/RecordedRun.h"
#include "record/ReplayCommand.h"
#include "record/RunGist.h"

namespace sim {

namespace {

using Clock = std::chrono::steady_clock;

// What one played candidate gave.
struct Outcome {
    // Stays false for a candidate that ended in any way other than held or broken; exitCode and
    // first then mean nothing.
    bool played = false;
    int exitCode = -1;
    std::optional<Violation> first;
    std::filesystem::path events;
};

class Shrinker {
public:
    Shrinker(const ShrinkSettings& settings, const std::function<int()>& stopSignal, std::FILE* out)
        : settings_(settings), stopSignal_(stopSignal), out_(out),
          pool_(settings.program, settings.play, stopSignal, PassedDown{settings.plugin, settings.relay}, settings.jobs) {}

    int Run();

private:
    bool Over();
    // Plays the candidates, `jobs` at once, in order; returns the index of the first that fails as
    // the original did, if any. A plan played before is not played again.
    std::optional<size_t> Try(const std::vector<Elements>& candidates);
    // Only the kind of the first violation is compared, not its kickoff or its text, so a
    // candidate that breaks the same way at another kickoff still counts.
    bool FailsAsTheWhole(const Outcome& outcome) const {
        return outcome.played && outcome.exitCode == kExitBroken && outcome.first && outcome.first->kind == targetKind_;
    }
    void ShowProgress();

    const ShrinkSettings& settings_;
    const std::function<int()>& stopSignal_;
    std::FILE* out_;
    ChildPool pool_;
    std::optional<PlanCuts> cuts_;
    Violation::Kind targetKind_ = Violation::Kind::BallRule;
    RunPlan best_;
    Outcome bestOutcome_;
    std::map<std::string, bool> played_;       // by the plan's JSON: whether it failed as the whole did
    std::map<std::string, Outcome> failing_;   // the plans that did, with what they gave
    int tried_ = 0;
    int candidateNumber_ = 0;
    std::map<std::string, int> otherKinds_;  // failures of another kind met, by kind
    bool failed_ = false;                    // a candidate could not be played
    std::string failure_;
    RunLimits limits_{0.0};  // each candidate's: --run-timeout, the recording's, else calibrated
    Clock::time_point began_ = Clock::now();
};

// A maxSeconds of 0 or less sets no time limit. Try asks this between batches only, so a batch
// already started is waited for even when the time runs out during it.
bool Shrinker::Over() {
    if (stopSignal_() != 0 || failed_) return true;
    return settings_.maxSeconds > 0 &&
           std::chrono::duration<double>(Clock::now() - began_).count() >= settings_.maxSeconds;
}

std::optional<size_t> Shrinker::Try(const std::vector<Elements>& candidates) {
    std::vector<RunPlan> plans;
    std::vector<std::string> keys;
    for (const Elements& candidate : candidates) {
        plans.push_back(cuts_->Build(candidate));
        keys.push_back(PlanToJson(plans.back()).dump());
    }
    std::vector<Outcome> outcomes(candidates.size());
    for (size_t first = 0; first < candidates.size() && !Over(); first += static_cast<size_t>(settings_.jobs)) {
        const size_t last = std::min(candidates.size(), first + static_cast<size_t>(settings_.jobs));
        std::map<int, size_t> running;  // by the pool's id
        const auto start = [&](size_t i) {
            const std::string name = "candidate-" + std::to_string(++candidateNumber_);
            const std::filesystem::path planFile = settings_.workDir / (name + ".plan.json");
            WritePlanFile(plans[i], planFile);
            outcomes[i].events = settings_.workDir / (name + ".jsonl");
            ChildPlay child;
            child.plan = planFile;
            child.carry = std::filesystem::absolute(settings_.input);
            child.events = outcomes[i].events;
            child.hostFolder = settings_.workDir / name;
            child.limit = limits_.For(plans[i]);
            child.log = settings_.workDir / (name + ".log");
            running[pool_.Start(child)] = i;
        };
        for (size_t i = first; i < last; ++i)
            if (!played_.count(keys[i])) start(i);
        while (!running.empty()) {
            const std::optional<PoolEnd> ended = pool_.Next();
            if (!ended) continue;
            const auto found = running.find(ended->id);
            if (found == running.end()) continue;
            const size_t i = found->second;
            running.erase(found);
            Outcome& outcome = outcomes[i];
            const std::optional<Violation>& violation = ended->gist.firstViolation;
            const bool hung = ended->Hung();
            // A hang under a limit shorter than its plan gets now is played again with that one.
            if (hung && !limits_.HangStands(plans[i], ended->limit)) {
                if (!Over()) start(i);
                continue;
            }
            ++tried_;
            if (ended->PlayedThrough()) {
                if (!hung) limits_.Played(plans[i], ended->seconds);
                outcome.played = true;
                outcome.exitCode = ended->end.exitCode;
                outcome.first = violation;
                played_[keys[i]] = FailsAsTheWhole(outcome);
                if (played_[keys[i]]) failing_[keys[i]] = outcome;
                if (outcome.exitCode == kExitBroken && outcome.first && outcome.first->kind != targetKind_)
                    ++otherKinds_[KindRow(outcome.first->kind).key];
            } else if (stopSignal_() == 0) {
                failed_ = true;
                const std::string events = outcome.events.string();
                failure_ = "a candidate run " + DescribeEnd(ended->end) + " (see " + events.substr(0, events.size() - 6) + ".log)";
            }
            ShowProgress();
        }
        for (size_t i = first; i < last; ++i) {
            const auto found = failing_.find(keys[i]);
            if (found == failing_.end()) continue;
            best_ = plans[i];
            bestOutcome_ = found->second;
            return i;
        }
    }
    return std::nullopt;
}

void Shrinker::ShowProgress() {
    if (!settings_.progress) return;
    // The carriage return writes over the previous line, and the trailing blanks cover what a
    // slightly longer one left. best_ changes only after a batch, so the size shown can lag behind
    // the runs.
    std::fprintf(stderr, "\rshrink: %d candidates tried; smallest failing so far: %s   ", tried_,
                 PlanSize(best_).c_str());
    std::fflush(stderr);
}

int Shrinker::Run() {
    const RecordedRun recording(settings_.input);  // refuses a damaged file, with its line
    bestOutcome_.events = settings_.input;
    bestOutcome_.first = ReadRunGist(settings_.input).firstViolation;
    if (!bestOutcome_.first)
        throw RecordingRefused(settings_.input.string() + " holds no violation: a run that held has nothing to shrink");
    targetKind_ = bestOutcome_.first->kind;
    // The candidates keep the limit the run was recorded with, so that a hang is met where it was;
    // without one, their limits are calibrated from the candidates played.
    double runTimeout = settings_.runTimeout;
    if (runTimeout <= 0) {
        const std::optional<std::string> recorded = recording.header().Option("--run-timeout");
        if (recorded && !recorded->empty() && recorded->find_first_not_of("0123456789.e+-") == std::string::npos)
            runTimeout = std::strtod(recorded->c_str(), nullptr);
    }
    limits_ = RunLimits(runTimeout);
    const RunPlan original = recording.header().plan;
    best_ = original;
    cuts_.emplace(original);
    std::fprintf(out_, "Shrinking %s: %s, first broken by %s at kickoff %d\n", settings_.input.string().c_str(),
                 PlanSize(original).c_str(), KindRow(targetKind_).key, bestOutcome_.first->kickoff);
    std::fflush(out_);

    // The smallest candidate that fails as the whole does is kept as it is found (Try); the search
    // ends with every element left needed, unless it was stopped.
    const Elements left = DeltaDebug(cuts_->All(), [this](const std::vector<Elements>& candidates) { return Try(candidates); },
                                     [this] { return Over(); });
    const bool minimal = !Over();
    if (settings_.progress) std::fprintf(stderr, "\r%100s\r", "");
    if (failed_) {
        std::fprintf(out_, "flitpost-sim: --shrink: %s\n", failure_.c_str());
        return kExitUsageOrIo;
    }

    // The smallest failing run, as its own events file recorded it.
    {
        std::ifstream in(bestOutcome_.events, std::ios::binary);
        if (!in) throw std::runtime_error("cannot read " + bestOutcome_.events.string());
        OutputFile file(settings_.output);
        file.Write(std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()));
        file.Commit();
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - began_).count();
    const char* stopped = stopSignal_() != 0 ? ", stopped" : Over() ? ", time up" : "";
    std::fprintf(out_, "Shrunk in %.1f s (%d candidates%s): %s -> %s\n", seconds, tried_, stopped,
                 PlanSize(original).c_str(), PlanSize(best_).c_str());
    std::fprintf(out_, "  still broken by %s at kickoff %d: %s\n", KindRow(targetKind_).key,
                 bestOutcome_.first->kickoff, bestOutcome_.first->what.c_str());
    std::fprintf(out_, "  plays %s\n", PlanInWords(best_).c_str());
    if (minimal && best_ == cuts_->Build(left)) {
        std::string needed;
        for (const int element : left) needed += (needed.empty() ? "" : ", ") + cuts_->Describe(element);
        std::fprintf(out_, "  every part is needed (without any one it does not break this way): %s\n",
                     needed.empty() ? "nothing at all" : needed.c_str());
    }
    for (const auto& [kind, count] : otherKinds_)
        std::fprintf(out_, "  not taken: %s that broke by %s instead\n", Plural(count, "candidate").c_str(), kind.c_str());
    if (ChildRestarts() > 0)
        std::fprintf(out_, "  %d candidate run%s restarted after the system failed to start %s\n", ChildRestarts(),
                     ChildRestarts() == 1 ? "" : "s", ChildRestarts() == 1 ? "it" : "them");
    std::fprintf(out_, "  replay with: %s\n  recheck with: %s\n", ReplayCommand(settings_.output.named).c_str(),
                 RecheckCommand(settings_.output.named).c_str());
    if (stopSignal_() != 0) return kExitSignalBase + stopSignal_();
    return kExitBroken;
}

}  // namespace

// A refused recording or a process that cannot be started leaves here as an exception; the
// returned value is the exit status.
int RunShrink(const ShrinkSettings& settings, const std::function<int()>& stopSignal, std::FILE* out) {
    Shrinker shrinker(settings, stopSignal, out);
    return shrinker.Run();
}

}  // namespace sim
