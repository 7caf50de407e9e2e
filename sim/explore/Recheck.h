#pragma once
// Rechecks recorded runs (--recheck FILE or FOLDER) against the plugin as it is now: each plays the
// plan its events file's header holds, with the relay contents the recording carried (as a shrink's
// candidates do), in a process of its own (RunPlayers), and is judged afresh; it is not compared
// record for record as a replay is, since a fixed plugin is meant to play differently. A recheck
// holds when every check holds (the fault is fixed); one that breaks says whether it broke as the
// recording did (its first violation of the same kind in the same kickoff). --swarm rechecks its
// --failures folder so before it searches anew.
//
// A kept nondeterminism finding is a pair: X.jsonl, the first play, and X.again.jsonl beside it, the
// second (Determinism.h). Both held their checks and neither records the finding (each is its play's
// own record, which a replay compares as it is), so the pair is known by the second play's file beside
// the first, of the same plan. Its recheck plays the plan twice, both plays carrying the first play's
// contents as the search's second play did, and compares them record for record, up to
// kDeterminismPairs pairs: a pair that differs breaks it ("does not repeat"); pairs that repeat are
// evidence that the plugin repeats, not proof. The second play's file is never rechecked on its own
// while its first play is beside it.
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "checks/Violation.h"
#include "explore/ChildProcess.h"
#include "explore/Determinism.h"
#include "output/OutputRule.h"

namespace sim {

struct RecheckSettings {
    std::filesystem::path program;                // flitpost-sim, started for each run on Windows
    PlayInChild play;                             // what a worker plays for each run (RunPlayers)
    std::optional<std::filesystem::path> plugin;  // handed to each run
    std::optional<std::filesystem::path> relay;   // handed to each run, as --relay
    std::filesystem::path workDir;                // each run's files and host folders
    double runTimeout = 0.0;  // each run's limit; 0: the recorded run's, else the default of its plan
    // --pictures: each run's pictures, its findings' among them, in a folder of this one named
    // after its events file.
    std::optional<std::filesystem::path> pictures;
};

// The pairs of plays a determinism recheck plays at most: the fault it looks for may be random.
inline constexpr int kDeterminismPairs = 3;

struct RecheckOutcome {
    enum class State { Held, Broke, Failed };
    State state = State::Failed;
    std::optional<Violation> now;       // the first violation of the recheck
    std::optional<Violation> recorded;  // the recording's first violation
    bool crashed = false;               // the run ended by a signal it did not ask for
    std::string why;                    // Failed: why it could not be played
    double seconds = 0.0;
    // A determinism recheck (of a kept nondeterminism finding): the pairs it played, and where the
    // plays of the last differ when they do (then it broke).
    bool determinism = false;
    int pairs = 0;
    std::optional<RecordDifference> difference;
    // Broke as recorded: the first violation of the same kind in the same kickoff.
    bool AsRecorded() const { return now && recorded && now->kind == recorded->kind && now->kickoff == recorded->kickoff; }
};

// Why `file` cannot be rechecked (not an events file, another format, unreadable, a window
// session), naming the file; nothing when it can.
std::optional<std::string> RecheckRefusal(const std::filesystem::path& file);

// The events files of a folder (its regular files named *.jsonl), sorted by name, but for the second
// plays of nondeterminism findings whose first play is among them (SecondPlayOf).
std::vector<std::filesystem::path> EventsFilesIn(const std::filesystem::path& folder);

// X.again.jsonl when `file` is X.jsonl and that is beside it with the same plan: `file` is then the
// first play of a nondeterminism finding, and is rechecked for whether it repeats. Nothing otherwise.
std::optional<std::filesystem::path> SecondPlayOf(const std::filesystem::path& file);

class Rechecker {
public:
    Rechecker(RecheckSettings settings, std::function<int()> stopSignal);
    ~Rechecker();
    Rechecker(const Rechecker&) = delete;
    Rechecker& operator=(const Rechecker&) = delete;

    // Plays `file`'s run (which RecheckRefusal takes) and judges it; a nondeterminism finding's
    // first play is played in pairs and compared as well.
    RecheckOutcome Recheck(const std::filesystem::path& file);

private:
    struct Players;
    struct Play;
    // Plays the plan in `planFile` once, carrying `file`'s contents, and judges its checks into `outcome`; false
    // when it did not hold (`outcome` then says how it ended) or a stop was asked.
    bool PlayOnce(const std::filesystem::path& file, const std::filesystem::path& planFile, double limit, bool pictures,
                  Play& play, RecheckOutcome& outcome);
    RecheckSettings settings_;
    std::function<int()> stopSignal_;
    std::unique_ptr<Players> players_;
    int number_ = 0;
};

// "kickoff 2 (outline): ..., the recorded violation" and the like: what a recheck that broke met; a
// determinism recheck's difference: "does not repeat (determinism recheck, pair 1 of 3): ..." with the
// two plays' records where they first differ.
std::string RecheckText(const RecheckOutcome& outcome);

// --recheck FILE or FOLDER: prints a line for each file and the verdict to `out`, writes `junit` (a
// test case a file) when given. Returns 0 every file held, 1 one broke, 2 an input was refused or a
// run could not be played, 128 + N when signal N stopped it.
int RunRecheck(const RecheckSettings& settings, const std::filesystem::path& input, const std::optional<OutputTarget>& junit,
               bool quiet, const std::function<int()>& stopSignal, std::FILE* out);

}  // namespace sim
