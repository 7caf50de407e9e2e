#include "explore/Swarm.h"

#include <algorithm>
#include <chrono>
#include <fstream>
#include <map>
#include <memory>
#include <vector>

#include "common/ExitStatus.h"
#include "common/Wording.h"
#include "explore/ChildPool.h"
#include "explore/ChildProcess.h"
#include "explore/Determinism.h"
#include "explore/KeptPictures.h"
#include "explore/PooledSpots.h"
#include "explore/RunSupervision.h"
#include "explore/SwarmDraw.h"
#include "output/OutputFile.h"
#include "record/PlanJson.h"
#include "explore/Recheck.h"
#include "record/ReplayCommand.h"
#include "record/RunGist.h"
#include "report/JUnitReport.h"

namespace sim {

namespace {

using Clock = std::chrono::steady_clock;

// Broken: a check broke or the run hung; Crashed: its process ended by a signal (or, on Windows,
// crashed), or it outlived its time limit and was killed; Failed: it could not be played.
enum class RunState { NotPlayed, Held, Broken, Crashed, Failed };

struct RunResult {
    RunState state = RunState::NotPlayed;
    double seconds = 0.0;
    bool hung = false;
    std::string why;  // Broken, Crashed: its first violation or how it ended; Failed: how it ended
    bool playedTwice = false;                     // played again and compared (PlaysTwice)
    std::optional<RecordDifference> difference;   // where the second play's records differ
    std::string replayed = ".jsonl";              // the file of the play that broke
    bool nondeterministic = false;                // held, but did not repeat: `difference` is the finding
};

struct Running {
    int index = 0;
    RunPlan plan;
    bool again = false;  // the second play of a run played twice
};

class Search {
public:
    Search(const SwarmSettings& settings, const std::function<int()>& stopSignal, std::FILE* out)
        : settings_(settings),
          stopSignal_(stopSignal),
          out_(out),
          results_(static_cast<size_t>(settings.runs)),
          pool_(settings.program, settings.play, stopSignal, PassedDown{settings.plugin, settings.relay},
                settings.jobs),
          limits_(settings.runTimeout),
          pooled_(kSpreadFalseAlarms / settings.shardCount) {
        if (settings.keptPictures)
            pictures_ = std::make_unique<KeptPictures>(
                KeptPicturesSettings{settings.program, settings.play, settings.plugin, settings.relay, settings.workDir},
                stopSignal);
    }

    int Play();

private:
    std::filesystem::path FileOf(int index, const std::string& suffix) const {
        return settings_.workDir / ("run-" + std::to_string(index) + suffix);
    }
    std::filesystem::path EventsOf(int index) const { return FileOf(index, ".jsonl"); }
    // The runs this search plays: its shard's.
    int ShardRuns() const {
        return settings_.shardIndex < settings_.runs
                   ? (settings_.runs - settings_.shardIndex + settings_.shardCount - 1) / settings_.shardCount
                   : 0;
    }
    // A run's place among its shard's runs, and back.
    int PositionOf(int index) const { return (index - settings_.shardIndex) / settings_.shardCount; }
    int IndexAt(int position) const { return settings_.shardIndex + position * settings_.shardCount; }
    std::string ShardWords() const {
        return "shard " + std::to_string(settings_.shardIndex) + "/" + std::to_string(settings_.shardCount);
    }
    // Starts run `index`; `again`: its second play, with the first's limit and carried contents.
    void Start(int index, std::optional<double> again = std::nullopt);
    void Ended(const PoolEnd& ended);
    // The second play of a run played twice ended: it is compared with the first (Determinism).
    void EndedAgain(const PoolEnd& ended, Running run);
    // Removes what a run left in the work folder.
    void Discard(int index);
    // Hands the pooled spots a run that ended (its sent spots when it played through and its plan
    // pools them); a look that breaks is a finding of the search.
    void PoolSpots(int index, const RunPlan& plan, bool playedThrough);
    // The pooled spots' lines in the summary and their JUnit case, if they were judged.
    void ReportPooled(std::vector<JUnitCase>& cases);
    void ShowProgress(bool last);
    double RunsASecond(int runs) const;
    // Keeps a failing run's file where the user finds it; returns its path.
    std::filesystem::path Keep(int index, const std::string& suffix);
    // The run's log, kept beside its other files: the work folder goes at the end of the search.
    // Its path, or the work folder's with why it could not be kept.
    std::string KeptLog(int index, const std::string& suffix = ".log");
    // Plays again, against the plugin as it is now, the findings earlier searches kept in --failures
    // (Recheck): one that still breaks is a finding of this search.
    void RecheckKept();
    int Report();

    const SwarmSettings& settings_;
    const std::function<int()>& stopSignal_;
    std::FILE* out_;
    std::vector<RunResult> results_;
    ChildPool pool_;
    RunLimits limits_;
    std::map<int, Running> running_;  // by the pool's id
    int limit_ = 0;   // no run from here on starts
    int next_ = 0;
    int played_ = 0;
    int broken_ = 0;
    std::vector<JUnitCase> keptCases_;  // the kept findings that still break
    PooledSpots pooled_;
    std::unique_ptr<KeptPictures> pictures_;  // with keptPictures
    bool timeUp_ = false;
    Clock::time_point began_ = Clock::now();
    Clock::time_point lastProgress_{};
};

void Search::Start(int index, std::optional<double> again) {
    const SwarmRun run = DrawSwarmRun(settings_.masterSeed, index);
    const std::filesystem::path planFile = FileOf(index, ".plan.json");
    if (!again) WritePlanFile(run.plan, planFile);
    const std::string play = again ? ".again" : "";
    ChildPlay child;
    child.plan = planFile;
    child.events = FileOf(index, play + ".jsonl");
    child.hostFolder = settings_.workDir / ("host-" + std::to_string(index) + play);
    if (again) child.carry = EventsOf(index);
    // The limit is the run's own: its events file keeps it, so that a replay stops where it did.
    child.limit = again ? *again : limits_.For(run.plan);
    child.log = FileOf(index, play + ".log");
    const int id = pool_.Start(child);
    running_.emplace(id, Running{index, run.plan, again.has_value()});
}

void Search::Ended(const PoolEnd& ended) {
    const auto found = running_.find(ended.id);
    if (found == running_.end()) return;
    if (found->second.again) {
        Running run = std::move(found->second);
        running_.erase(found);
        return EndedAgain(ended, std::move(run));
    }
    const int index = found->second.index;
    const ChildEnd& end = ended.end;
    const bool killed = ended.killed;
    // A run that a stop signal ended along with the search is not played: the search reports
    // what it found before it was stopped.
    if (ended.stoppedWithPool) {
        running_.erase(found);
        return;
    }
    RunResult& result = results_[static_cast<size_t>(index)];
    result.seconds = ended.seconds;
    const RunPlan plan = std::move(found->second.plan);
    const double limit = ended.limit;
    running_.erase(found);
    const bool playedThrough = ended.PlayedThrough();
    const std::optional<Violation>& first = ended.gist.firstViolation;
    const bool hung = ended.Hung();
    // A hang under a limit shorter than its plan gets now is played again with that one (or, when
    // no run starts any more, left unplayed): a slow machine is no finding.
    if (hung && !limits_.HangStands(plan, limit)) {
        if (!timeUp_ && stopSignal_() == 0 && index < limit_) Start(index);
        return;
    }
    ++played_;
    if (playedThrough && !hung) limits_.Played(plan, result.seconds);
    PoolSpots(index, plan, playedThrough && !hung);
    // A run that played through (but for a hang, which is wall time) may be played twice.
    const bool twice = playedThrough && !hung && PlaysTwice(settings_.masterSeed, index) && !timeUp_ && stopSignal_() == 0;
    if (end.exitCode == kExitHeld && !killed) {
        result.state = RunState::Held;
        if (twice) return Start(index, limit);
        return Discard(index);
    }
    if (end.exitCode == kExitBroken && !killed) {
        result.state = RunState::Broken;
        result.why = first ? ViolationText(*first) : "a check broke";
        result.hung = hung;
        if (twice) Start(index, limit);
    } else if (killed || StoppingSignal(end) != 0 || end.crashStatus != 0) {
        // A plugin that crashes its process, or hangs where even the run's own watch cannot stop it,
        // is a finding as much as a broken check; so is a run someone stopped or killed: it is
        // played again from its plan.
        result.state = RunState::Crashed;
        result.why = killed ? "outlived its time limit by far and was killed (" + DescribeEnd(end) + ")" : DescribeEnd(end);
        result.why += " (see " + KeptLog(index) + ")";
    } else {
        // A run that could not be played is no verdict on the plugin: the search stops.
        result.state = RunState::Failed;
        result.why = DescribeEnd(end) + " (see " + KeptLog(index) + ")";
        limit_ = std::min(limit_, index);
        return;
    }
    ++broken_;
    if (!settings_.keepGoing) limit_ = std::min(limit_, index);
}

void Search::EndedAgain(const PoolEnd& ended, Running run) {
    const int index = run.index;
    const ChildEnd& end = ended.end;
    const bool killed = ended.killed;
    if (ended.stoppedWithPool) return;
    RunResult& result = results_[static_cast<size_t>(index)];
    // A run that broke the first time is reported as it broke; its second play only adds whether
    // it repeats.
    const bool heldFirst = result.state == RunState::Held;
    const auto found = [&](RunState state, std::string why) {
        if (!heldFirst) return;
        result.state = state;
        result.why = std::move(why);
        if (state == RunState::Failed) {
            limit_ = std::min(limit_, index);
            return;
        }
        ++broken_;
        if (!settings_.keepGoing) limit_ = std::min(limit_, index);
    };
    const std::string second = "played a second time from its plan, it ";
    const bool playedThrough = ended.PlayedThrough();
    if (!playedThrough) {
        const bool crashed = killed || StoppingSignal(end) != 0 || end.crashStatus != 0;
        const std::string how = killed ? "outlived its time limit by far and was killed (" + DescribeEnd(end) + ")" : DescribeEnd(end);
        return found(crashed ? RunState::Crashed : RunState::Failed,
                     second + how + " (see " + KeptLog(index, ".again.log") + ")");
    }
    const std::filesystem::path again = FileOf(index, ".again.jsonl");
    const std::optional<Violation>& first = ended.gist.firstViolation;
    // A hang is wall time, no record of the plan: the play that hung is the finding.
    if (first && first->kind == Violation::Kind::Hang) {
        if (heldFirst) {
            result.hung = true;
            result.replayed = ".again.jsonl";
        }
        return found(RunState::Broken, ViolationText(*first) + " (" + second + "hung; the first play held)");
    }
    limits_.Played(run.plan, ended.seconds);
    try {
        result.difference = CompareRecords(EventsOf(index), again);
    } catch (const RecordsUnreadable& error) {
        return found(RunState::Failed, second + "could not be compared: " + error.what());
    }
    result.playedTwice = true;
    if (!result.difference) {
        if (heldFirst) Discard(index);
        return;
    }
    const std::string text = DifferenceText(*result.difference, "", "");
    result.nondeterministic = heldFirst;
    found(RunState::Broken, text.substr(0, text.find('\n')));
}

void Search::Discard(int index) {
    std::error_code ignored;
    for (const char* play : {"", ".again"}) {
        std::filesystem::remove_all(settings_.workDir / ("host-" + std::to_string(index) + play), ignored);
        std::filesystem::remove(FileOf(index, std::string(play) + ".jsonl"), ignored);
        std::filesystem::remove(FileOf(index, std::string(play) + ".log"), ignored);
    }
    std::filesystem::remove(FileOf(index, ".plan.json"), ignored);
}

void Search::PoolSpots(int index, const RunPlan& plan, bool playedThrough) {
    std::vector<SentSpot> spots;
    if (playedThrough && PoolsSpots(plan)) spots = SentSpotsOf(EventsOf(index));
    for (const PooledLook& look : pooled_.Ended(PositionOf(index), std::move(spots))) {
        if (look.state != PooledLook::State::Broken) continue;
        ++broken_;
        // As after a run that broke: what is reported ends with the look's last run.
        if (!settings_.keepGoing) limit_ = std::min(limit_, IndexAt(look.throughRun - 1));
    }
}

void Search::ReportPooled(std::vector<JUnitCase>& cases) {
    pooled_.Finish(PositionOf(std::min(limit_, settings_.runs - 1)));
    const std::optional<PooledLook>& tested = pooled_.LastTested();
    if (!tested) {
        if (pooled_.LastLook()) std::fprintf(out_, "Pooled spots: %s.\n", pooled_.LastLook()->what.c_str());
        return;
    }
    const std::string looks = Plural(pooled_.Looks(), "look");
    JUnitCase c;
    c.name = "pooled spots";
    c.classname = "swarm";
    c.properties.push_back({"looks", std::to_string(pooled_.Looks())});
    if (!pooled_.Broke()) {
        char significance[40];
        std::snprintf(significance, sizeof significance, "%.2g", tested->result->significance);
        std::fprintf(out_, "Pooled spots held at %s: %s (each failing below %s at the last look).\n",
                     looks.c_str(), tested->what.c_str(), significance);
        cases.push_back(std::move(c));
        return;
    }
    // The search itself is what shows it: its master seed and shard play the same runs again, and
    // a plugin whose draws are biased shows the bias again in their spots.
    const int lastIndex = IndexAt(tested->throughRun - 1);
    std::string again = ShellWord(CommandProgram()) + " --swarm --seed " + std::to_string(settings_.masterSeed) +
                        " --runs " + std::to_string(lastIndex + 1);
    if (settings_.shardCount > 1) again += " --shard " + std::to_string(settings_.shardIndex) + "/" + std::to_string(settings_.shardCount);
    if (settings_.plugin) again += " --plugin " + ShellWord(settings_.plugin->string());
    if (settings_.relay) again += " --relay " + ShellWord(settings_.relay->string());
    const std::string where = "look " + std::to_string(tested->look) + " of the search, over runs " +
                              std::to_string(settings_.shardIndex) + " to " + std::to_string(lastIndex) +
                              (settings_.shardCount > 1 ? " of " + ShardWords() : "");
    std::fprintf(out_,
                 "Pooled spots BROKE (%s): %s\n  not shrunk: it is a property of many runs, no one run's finding\n"
                 "  search again with: %s\n",
                 where.c_str(), tested->what.c_str(), again.c_str());
    c.failed = true;
    c.failure = tested->what;
    c.details = where + "\nnot shrunk: it is a property of many runs, no one run's finding\nsearch again with: " +
                again + "\n";
    cases.push_back(std::move(c));
}

double Search::RunsASecond(int runs) const {
    const double seconds = std::chrono::duration<double>(Clock::now() - began_).count();
    return seconds > 0 ? runs / seconds : 0.0;
}

void Search::ShowProgress(bool last) {
    if (!settings_.progress) return;
    const Clock::time_point now = Clock::now();
    if (!last && now - lastProgress_ < std::chrono::milliseconds(200)) return;
    lastProgress_ = now;
    const std::string shard = settings_.shardCount > 1 ? ", " + ShardWords() : "";
    std::fprintf(stderr, "\rswarm: %d of %d runs, %.1f runs a second, %d broke%s   ", played_, ShardRuns(),
                 RunsASecond(played_), broken_, shard.c_str());
    if (last) std::fprintf(stderr, "\r%72s\r", "");
    std::fflush(stderr);
}

std::filesystem::path Search::Keep(int index, const std::string& suffix) {
    const std::filesystem::path kept =
        settings_.failuresDir / ("flitpost-swarm-" + std::to_string(settings_.masterSeed) + "-run-" +
                                 std::to_string(index) + suffix);
    std::filesystem::create_directories(settings_.failuresDir);
    OutputFile file(PlanFile("--failures", kept));
    const std::filesystem::path from = FileOf(index, suffix);
    std::ifstream in(from, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + from.string() + ": the run left no such file");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    file.Write(text);
    file.Commit();
    return kept;
}

std::string Search::KeptLog(int index, const std::string& suffix) {
    try {
        return Keep(index, suffix).string();
    } catch (const std::exception& error) {
        return FileOf(index, suffix).string() + ", not kept: " + error.what();
    }
}

void Search::RecheckKept() {
    std::vector<std::filesystem::path> kept;
    for (const std::filesystem::path& file : EventsFilesIn(settings_.failuresDir)) {
        const std::string name = file.filename().string();
        if (name.rfind("flitpost-swarm-", 0) == 0 || name.rfind("flitpost-check-", 0) == 0) kept.push_back(file);
    }
    if (kept.empty()) return;
    RecheckSettings recheck;
    recheck.program = settings_.program;
    recheck.play = settings_.play;
    recheck.plugin = settings_.plugin;
    recheck.relay = settings_.relay;
    recheck.workDir = settings_.workDir;
    recheck.runTimeout = settings_.runTimeout;
    Rechecker rechecker(recheck, stopSignal_);
    int rechecked = 0;
    for (const std::filesystem::path& file : kept) {
        if (stopSignal_() != 0) return;
        if (const std::optional<std::string> refused = RecheckRefusal(file)) {
            std::fprintf(out_, "Not rechecked: %s\n", refused->c_str());
            continue;
        }
        const RecheckOutcome outcome = rechecker.Recheck(file);
        if (stopSignal_() != 0) return;
        if (outcome.state == RecheckOutcome::State::Failed) {
            std::fprintf(out_, "Not rechecked: %s\n", outcome.why.c_str());
            continue;
        }
        ++rechecked;
        if (outcome.state != RecheckOutcome::State::Broke) continue;
        const std::string text = RecheckText(outcome);
        std::fprintf(out_, "Kept finding %s still BREAKS: %s\n  replay with: %s\n  recheck with: %s\n",
                     file.string().c_str(), text.c_str(), ReplayCommand(file).c_str(), RecheckCommand(file).c_str());
        JUnitCase c;
        c.name = "kept " + file.filename().string();
        c.classname = "swarm";
        c.seconds = outcome.seconds;
        c.failed = true;
        c.failure = text.substr(0, text.find('\n'));
        c.details = text + "\nrecheck with: " + RecheckCommand(file) + "\n";
        keptCases_.push_back(std::move(c));
    }
    std::fprintf(out_, "Rechecked %d kept finding%s in %s: %zu still break%s\n", rechecked, rechecked == 1 ? "" : "s",
                 settings_.failuresDir.string().c_str(), keptCases_.size(), keptCases_.size() == 1 ? "s" : "");
    std::fflush(out_);
}

int Search::Play() {
    limit_ = settings_.runs;
    next_ = settings_.shardIndex;
    if (settings_.shardCount > 1)
        std::fprintf(out_, "Flitpost swarm: %s of %s from master seed %u (%s, those numbered %d modulo %d%s) on %s\n",
                     ShardWords().c_str(), Plural(settings_.runs, "run").c_str(), settings_.masterSeed,
                     Plural(ShardRuns(), "run").c_str(), settings_.shardIndex, settings_.shardCount,
                     settings_.shardSource.empty() ? "" : (", from " + settings_.shardSource).c_str(),
                     Plural(settings_.jobs, "job").c_str());
    else
        std::fprintf(out_, "Flitpost swarm: %s from master seed %u on %s\n", Plural(settings_.runs, "run").c_str(),
                     settings_.masterSeed, Plural(settings_.jobs, "job").c_str());
    std::fflush(out_);
    RecheckKept();
    while (true) {
        if (stopSignal_() != 0) break;
        if (settings_.maxSeconds > 0 &&
            std::chrono::duration<double>(Clock::now() - began_).count() >= settings_.maxSeconds)
            timeUp_ = true;
        while (!timeUp_ && !pool_.Full() && next_ < limit_) {
            Start(next_);
            next_ += settings_.shardCount;
        }
        if (running_.empty()) break;
        if (const std::optional<PoolEnd> ended = pool_.Next()) Ended(*ended);
        ShowProgress(false);
    }
    ShowProgress(true);
    if (stopSignal_() != 0) {
        // A run stuck in a plugin's hook does not stop when asked: the pool kills it.
        pool_.StopAll();
        running_.clear();
        Report();
        return kExitSignalBase + stopSignal_();
    }
    return Report();
}

int Search::Report() {
    const double seconds = std::chrono::duration<double>(Clock::now() - began_).count();
    std::vector<JUnitCase> cases;
    std::vector<int> caseRuns;  // the run of each case
    int firstFailed = -1;
    int played = 0;
    int found = 0;
    int twice = 0;  // played twice and compared
    // Past the first run that broke (unless the search keeps going) nothing is reported, whichever
    // runs had begun: what is reported depends on the master seed alone.
    for (int index = settings_.shardIndex; index < settings_.runs && index <= limit_; index += settings_.shardCount) {
        const RunResult& result = results_[static_cast<size_t>(index)];
        if (result.state == RunState::NotPlayed) continue;
        ++played;
        twice += result.playedTwice ? 1 : 0;
        const bool finding = result.state == RunState::Broken || result.state == RunState::Crashed;
        found += finding ? 1 : 0;
        if (result.state == RunState::Failed && firstFailed < 0) firstFailed = index;
        const SwarmRun run = DrawSwarmRun(settings_.masterSeed, index);
        JUnitCase c;
        caseRuns.push_back(index);
        c.name = "run " + std::to_string(index) + " (seed " + std::to_string(run.seed) + ")";
        c.classname = "swarm";
        c.seconds = result.seconds;
        c.properties.push_back({"features", FeatureLine(run)});
        c.failed = result.state != RunState::Held;
        c.failure = result.why;
        cases.push_back(c);
    }
    // Every finding reported keeps its file and gets its command: past the first only a search that
    // keeps going has any.
    for (size_t i = 0; i < cases.size(); ++i) {
        JUnitCase& c = cases[i];
        const int index = caseRuns[i];
        const RunResult& result = results_[static_cast<size_t>(index)];
        if (result.state != RunState::Broken && result.state != RunState::Crashed) continue;
        const SwarmRun run = DrawSwarmRun(settings_.masterSeed, index);
        const char* what = result.state == RunState::Crashed ? "CRASHED" : result.hung ? "HUNG" : "BROKE";
        // A run that did not repeat keeps both plays' files, each named where they differ.
        const std::string repeats =
            result.difference ? DifferenceText(*result.difference, Keep(index, ".jsonl").string(),
                                               Keep(index, ".again.jsonl").string())
                              : std::string();
        std::fprintf(out_, "Run %d (seed %u) %s: %s\n  plays %s\n", index, run.seed, what,
                     result.nondeterministic ? repeats.c_str() : result.why.c_str(), FeatureLine(run).c_str());
        // A crashed run left no whole record: it is played again from its plan.
        std::string again;
        if (result.state == RunState::Crashed) {
            again = "play again with: " + ShellWord(CommandProgram()) + " --plan " + ShellWord(Keep(index, ".plan.json").string());
            if (settings_.plugin) again += " --plugin " + ShellWord(settings_.plugin->string());
        } else if (result.nondeterministic) {
            // A replay compares every record again; a recheck plays the plan in pairs and compares them.
            const std::filesystem::path kept = Keep(index, ".jsonl");
            again = "replay with: " + ReplayCommand(kept) + "\n  recheck with: " + RecheckCommand(kept);
        } else {
            const std::filesystem::path kept = Keep(index, result.replayed);
            again = "replay with: " + ReplayCommand(kept) + "\n  recheck with: " + RecheckCommand(kept);
            // A hang is no moment a camera sees, and its replay would take the hang's time again.
            if (pictures_ && !result.hung)
                if (const std::optional<std::filesystem::path> drawn = pictures_->Draw(kept))
                    again += "\n  pictures: " + drawn->string();
            if (result.difference) again += "\n  and it does not repeat: " + repeats;
        }
        std::fprintf(out_, "  %s\n", again.c_str());
        c.details = (result.nondeterministic ? repeats + "\n" : std::string()) + "plays " + FeatureLine(run) + "\n" +
                    again + "\n";
    }
    ReportPooled(cases);
    cases.insert(cases.end(), keptCases_.begin(), keptCases_.end());
    WriteJUnit(settings_.junit, "flitpost-sim swarm, master seed " + std::to_string(settings_.masterSeed), cases, seconds);
    if (ChildRestarts() > 0) std::fprintf(out_, "%s restarted after the system failed to start %s.\n", Plural(ChildRestarts(), "run").c_str(), ChildRestarts() == 1 ? "it" : "them");
    const char* stopped = stopSignal_() != 0 ? " before it was stopped" : timeUp_ ? " before its time was up" : "";
    if (firstFailed >= 0) {
        std::fprintf(out_, "Run %d could not be played: %s\n", firstFailed,
                     results_[static_cast<size_t>(firstFailed)].why.c_str());
        return kExitUsageOrIo;
    }
    const std::string shard = settings_.shardCount > 1 ? " of " + ShardWords() : "";
    const std::string twiceWords =
        twice == 0 ? "" : ", " + std::to_string(twice) + " of them played twice" + (found == 0 ? " alike" : "");
    if (found == 0 && pooled_.Broke())
        std::fprintf(out_, "All %s%s held one by one%s, but their spots pooled BROKE (above)%s (%.1f s, %.1f runs a second).\n",
                     Plural(played, "run").c_str(), shard.c_str(), stopped, twiceWords.c_str(), seconds, RunsASecond(played_));
    else if (found == 0)
        std::fprintf(out_, "All %s%s held%s%s (%.1f s, %.1f runs a second).\n", Plural(played, "run").c_str(),
                     shard.c_str(), stopped, twiceWords.c_str(), seconds, RunsASecond(played_));
    else
        std::fprintf(out_, "%d of %s%s BROKE%s%s (%.1f s, %.1f runs a second).\n", found, Plural(played, "run").c_str(),
                     shard.c_str(), stopped, twiceWords.c_str(), seconds, RunsASecond(played_));
    if (!keptCases_.empty())
        std::fprintf(out_, "%zu kept finding%s still break%s (above).\n", keptCases_.size(), keptCases_.size() == 1 ? "" : "s",
                     keptCases_.size() == 1 ? "s" : "");
    return found == 0 && keptCases_.empty() && !pooled_.Broke() ? kExitHeld : kExitBroken;
}

}  // namespace

int RunSwarm(const SwarmSettings& settings, const std::function<int()>& stopSignal, std::FILE* out) {
    Search search(settings, stopSignal, out);
    return search.Play();
}

}  // namespace sim
