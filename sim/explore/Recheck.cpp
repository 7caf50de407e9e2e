// Rechecks recorded runs against the plugin as it is now, each in a process of its own.
#include "explore/Recheck.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <system_error>
#include <utility>

#include <nlohmann/json.hpp>

#include "common/ExitStatus.h"
#include "explore/ChildPool.h"
#include "explore/RunSupervision.h"
#include "record/PlanJson.h"
#include "record/RecordedRun.h"
#include "record/ReplayCommand.h"
#include "record/RunGist.h"
#include "report/JUnitReport.h"
#include "run/RunTimeLimit.h"

namespace sim {

namespace {

using Clock = std::chrono::steady_clock;

// The name a second play's file ends in, beside its first's X.jsonl.
constexpr const char* kSecondPlay = ".again.jsonl";

// The name must be longer than the ending: a file named just ".again.jsonl" has no first play to
// belong to.
bool IsNamedAsSecondPlay(const std::filesystem::path& file) {
    const std::string name = file.filename().string();
    const size_t length = std::strlen(kSecondPlay);
    return name.size() > length && name.compare(name.size() - length, length, kSecondPlay) == 0;
}

std::string Files(size_t count) { return std::to_string(count) + (count == 1 ? " events file" : " events files"); }

// The recorded run's own limit, when its header gives one as a number.
double RecordedLimit(const RecordedHeader& header) {
    const std::optional<std::string> recorded = header.Option("--run-timeout");
    // Only plain decimal text goes on to stod, which would also take "inf", "nan" or hexadecimal.
    // The 0 returned for the rest means that no limit was recorded.
    if (!recorded || recorded->empty() || recorded->find_first_not_of("0123456789.e+-") != std::string::npos) return 0.0;
    try {
        return std::stod(*recorded);
    } catch (const std::exception&) {
        // Text such as "." passes the filter but holds no number, and "1e999" is out of range:
        // stod throws for both.
        return 0.0;
    }
}

}  // namespace

// Defined here so that the header needs only a forward declaration. The one pool serves all of a
// Rechecker's plays, one after another, since PlayOnce waits for each child it starts.
struct Rechecker::Players {
    ChildPool pool;
    Players(const RecheckSettings& settings, const std::function<int()>& stopSignal)
        : pool(settings.program, settings.play, stopSignal, PassedDown{settings.plugin, settings.relay}, 1) {}
};

// The recording is built only to see whether its reading throws, then dropped. Only
// RecordingRefused becomes a refusal; other exceptions reach the caller.
std::optional<std::string> RecheckRefusal(const std::filesystem::path& file) {
    try {
        const RecordedRun recording(file);  // reads every line: a damaged file is refused here
    } catch (const RecordingRefused& refused) {
        return std::string(refused.what());
    }
    return std::nullopt;
}

// Errors end the walk instead of throwing, so a folder that cannot be opened gives an empty list,
// which RunRecheck reports as a folder without events files.
std::vector<std::filesystem::path> EventsFilesIn(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> files;
    std::error_code error;
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        const std::filesystem::path& path = it->path();
        std::error_code typeError;
        if (path.extension() == ".jsonl" && it->is_regular_file(typeError)) files.push_back(path);
    }
    // Besides giving a steady order of rechecks, the sort is what the binary search below relies
    // on.
    std::sort(files.begin(), files.end());
    // A second play goes with its first: it is rechecked in the first's recheck.
    std::vector<std::filesystem::path> findings;
    for (const std::filesystem::path& file : files) {
        const std::string name = file.filename().string();
        // Swaps the second play's ending for the plain one: "a.again.jsonl" gives "a.jsonl". The
        // min keeps the subtraction from wrapping round for names shorter than the ending.
        const std::filesystem::path first =
            file.parent_path() / (name.substr(0, name.size() - std::min(name.size(), std::strlen(kSecondPlay))) + ".jsonl");
        // The name tests come first, as SecondPlayOf reads both headers. A file named as a second
        // play stays in the list when its first is absent or has another plan, so it is still
        // rechecked, as a single run.
        const bool second = IsNamedAsSecondPlay(file) && std::binary_search(files.begin(), files.end(), first) &&
                            SecondPlayOf(first).has_value();
        if (!second) findings.push_back(file);
    }
    return findings;
}

std::optional<std::filesystem::path> SecondPlayOf(const std::filesystem::path& file) {
    // A second play has no second play of its own: without this, "a.again.jsonl" would look for
    // "a.again.again.jsonl".
    if (file.extension() != ".jsonl" || IsNamedAsSecondPlay(file)) return std::nullopt;
    const std::filesystem::path second = file.parent_path() / (file.stem().string() + kSecondPlay);
    std::error_code error;
    if (!std::filesystem::is_regular_file(second, error)) return std::nullopt;
    try {
        // The plans are compared in their JSON form. A header that cannot be read, on either side,
        // means no pair, and the file is then rechecked as a single run.
        if (PlanToJson(ReadRecordedHeader(second).plan) != PlanToJson(ReadRecordedHeader(file).plan)) return std::nullopt;
    } catch (const RecordingRefused&) {
        return std::nullopt;
    }
    return second;
}

// The pool is built from the members, as the parameters have been moved from by then. Both members
// are declared before players_, so they are ready when it is built and outlive it when it is
// destroyed.
Rechecker::Rechecker(RecheckSettings settings, std::function<int()> stopSignal)
    : settings_(std::move(settings)), stopSignal_(std::move(stopSignal)),
      players_(std::make_unique<Players>(settings_, stopSignal_)) {}

// Defaulted here, where Players is complete: the unique_ptr cannot delete a type that is only
// declared.
Rechecker::~Rechecker() = default;

// Where one play wrote its records and its log: PlayOnce fills it in, and Recheck compares the
// records of two plays and then removes the files.
struct Rechecker::Play {
    std::filesystem::path events;
    std::filesystem::path log;
};

// Starts one child, waits for its end and turns its exit into a state. True means that the caller
// may go on to the next play; on false it returns `outcome` as it stands.
bool Rechecker::PlayOnce(const std::filesystem::path& file, const std::filesystem::path& planFile, double limit,
                         bool pictures, Play& play, RecheckOutcome& outcome) {
    // Each play takes a new number, so no two plays of a Rechecker share files: the first pair
    // writes recheck-1 and recheck-2, the next recheck-3 and recheck-4.
    const std::string name = "recheck-" + std::to_string(++number_);
    play.events = settings_.workDir / (name + ".jsonl");
    play.log = settings_.workDir / (name + ".log");
    std::optional<ChildEnd> end;
    try {
        ChildPlay child;
        child.plan = planFile;
        child.carry = std::filesystem::absolute(file);
        child.events = play.events;
        child.hostFolder = settings_.workDir / name;
        if (pictures && settings_.pictures) child.more = {"--pictures", (*settings_.pictures / file.stem()).string()};
        child.limit = limit;
        child.log = play.log;
        end = players_->pool.WaitFor(players_->pool.Start(child)).end;
    } catch (const std::exception& error) {
        outcome.state = RecheckOutcome::State::Failed;
        outcome.why = file.string() + ": " + error.what();
        return false;
    }
    if (end->exitCode == kExitHeld) {
        outcome.state = RecheckOutcome::State::Held;
        // With a stop asked, the state is Held though the result is false, so the caller must look
        // at the stop signal before it trusts the outcome, as RunRecheck does.
        return stopSignal_() == 0;
    }
    if (end->exitCode == kExitBroken) {
        outcome.state = RecheckOutcome::State::Broke;
        // An ending by signal counts as a crash only while no stop was asked, since the stop
        // itself may have ended the child. In that case, and for any other exit code, the state is
        // Failed.
        outcome.now = ReadRunGist(play.events).firstViolation;
    } else if (stopSignal_() == 0 && (end->signal != 0 || end->crashStatus != 0)) {
        // A plugin that crashes the run is a finding too.
        outcome.state = RecheckOutcome::State::Broke;
        outcome.crashed = true;
        outcome.why = "the run " + DescribeEnd(*end) + " (see " + play.log.string() + ")";
    } else {
        outcome.state = RecheckOutcome::State::Failed;
        outcome.why = file.string() + ": its run " + DescribeEnd(*end) + " (see " + play.log.string() + ")";
    }
    return false;
}

// The outcome starts as Failed, so the early returns need only set `why`. After that the state
// comes from PlayOnce, and for a pair the comparison of its records can still overturn it.
RecheckOutcome Rechecker::Recheck(const std::filesystem::path& file) {
    RecheckOutcome outcome;
    const Clock::time_point begun = Clock::now();
    RecordedHeader header;
    try {
        header = ReadRecordedHeader(file);
        // A window session's plan is its steps, which are records of their own.
        if (header.plan.windowSession) header = RecordedRun(file).header();
    } catch (const RecordingRefused& refused) {
        outcome.why = refused.what();
        return outcome;
    }
    outcome.recorded = ReadRunGist(file).firstViolation;
    outcome.determinism = SecondPlayOf(file).has_value();
    // A run that stopped at its limit at a point of its own is stopped there again (it carries its
    // recording): its clock only has to catch a plugin's hook that never returns.
    const bool stoppedAtPoint = ReadRecordedStop(file).has_value();
    // A limit in the settings wins, then the recorded one, then the plan's default. With none set
    // and "30" recorded, the limit is 30, but a recording that stopped at a point of its own gets
    // the default.
    const double limit = settings_.runTimeout > 0                       ? settings_.runTimeout
                         : RecordedLimit(header) > 0 && !stoppedAtPoint ? RecordedLimit(header)
                                                                        : DefaultRunTimeout(header.plan);
    // The plays of a pair share their plan's file, as the search's did: the headers name it alike.
    const std::filesystem::path planFile = settings_.workDir / ("recheck-" + std::to_string(number_ + 1) + ".plan.json");
    try {
        WritePlanFile(header.plan, planFile);
    } catch (const std::exception& error) {
        outcome.why = file.string() + ": " + error.what();
        return outcome;
    }
    const auto done = [&] {
        outcome.seconds = std::chrono::duration<double>(Clock::now() - begun).count();
        return outcome;
    };
    // Each play of a pair carries the first play's contents, as the search's second play did: what the
    // plugin drew is the recording's, so the two must be alike. Only the first play draws pictures.
    for (int pair = 1; pair <= (outcome.determinism ? kDeterminismPairs : 1); ++pair) {
        Play first;
        if (!PlayOnce(file, planFile, limit, pair == 1, first, outcome)) return done();
        if (!outcome.determinism) return done();
        Play again;
        if (!PlayOnce(file, planFile, limit, false, again, outcome)) return done();
        // Counted only once both plays have held, so a play that breaks in the second pair leaves
        // `pairs` at 1.
        outcome.pairs = pair;
        try {
            outcome.difference = CompareRecords(first.events, again.events);
        } catch (const RecordsUnreadable& error) {
            outcome.state = RecheckOutcome::State::Failed;
            outcome.why = file.string() + ": its plays could not be compared: " + error.what();
            return done();
        }
        if (outcome.difference) {
            // Both plays held their checks, so the state reads Held until the difference overrides
            // it. Returning here also keeps the two plays' files, which the removal below would
            // delete.
            outcome.state = RecheckOutcome::State::Broke;
            return done();
        }
        // A pair that repeated has nothing left to show. A file that cannot be removed does no
        // harm, as the next pair writes under new numbers.
        std::error_code ignored;
        for (const Play* play : {&first, &again}) {
            std::filesystem::remove(play->events, ignored);
            std::filesystem::remove(play->log, ignored);
        }
    }
    return done();
}

// A difference is told first, since plays that differ have both held and so have no violation to
// name. RunRecheck takes the text's first line as the short failure message, so that line has to
// stand on its own.
std::string RecheckText(const RecheckOutcome& outcome) {
    if (outcome.difference) {
        const RecordDifference& d = *outcome.difference;
        const auto record = [](const std::string& text) { return text.empty() ? std::string("nothing (its file has ended)") : text; };
        const std::string line = std::to_string(d.line);
        return "does not repeat (determinism recheck, pair " + std::to_string(outcome.pairs) + " of " +
               std::to_string(kDeterminismPairs) + "): kickoff " + std::to_string(d.kickoff) +
               " (nondeterminism): played twice from its plan, each play carrying the contents it recorded, its records "
               "differ first at line " + line + ": " + d.why + "\n  first play (line " + line + "): " + record(d.first) +
               "\n  second play (line " + line + "): " + record(d.again);
    }
    // A crash leaves `now` empty, so AsRecorded is false for it and the text goes on to name the
    // recorded violation, if there was one.
    std::string text = outcome.crashed ? outcome.why : outcome.now ? ViolationText(*outcome.now) : "a check broke";
    if (outcome.AsRecorded())
        text += "\n  the recorded violation (same kind and kickoff)";
    else if (outcome.recorded)
        text += "\n  not the recorded violation, which was: " + ViolationText(*outcome.recorded);
    else
        text += "\n  not the recorded run's: it held";
    return text;
}

// Plays the files in turn and gathers a verdict. A file that breaks is counted and the rest still
// run, but one that could not be played ends the whole recheck at once, before any JUnit report is
// written.
int RunRecheck(const RecheckSettings& settings, const std::filesystem::path& input, const std::optional<OutputTarget>& junit,
               bool quiet, const std::function<int()>& stopSignal, std::FILE* out) {
    std::error_code error;
    const bool folder = std::filesystem::is_directory(input, error);
    // A file given by name skips the folder's filter: X.again.jsonl is then rechecked as a single
    // run, since SecondPlayOf finds nothing for it.
    const std::vector<std::filesystem::path> files = folder ? EventsFilesIn(input) : std::vector<std::filesystem::path>{input};
    if (files.empty()) {
        std::fprintf(stderr, "flitpost-sim: --recheck: %s holds no events files (*.jsonl)\n", input.string().c_str());
        return kExitUsageOrIo;
    }
    // Every file is read through before any is played: a bad input gives no verdict.
    for (const std::filesystem::path& file : files)
        if (const std::optional<std::string> refused = RecheckRefusal(file)) {
            std::fprintf(stderr, "flitpost-sim: --recheck: %s\n", refused->c_str());
            return kExitUsageOrIo;
        }
    const Clock::time_point begun = Clock::now();
    Rechecker rechecker(settings, stopSignal);
    std::vector<JUnitCase> cases;
    size_t broke = 0;
    for (const std::filesystem::path& file : files) {
        if (stopSignal() != 0) break;
        const RecheckOutcome outcome = rechecker.Recheck(file);
        // Asked again after the play: a run cut short by the stop may read as Failed or Held, and
        // neither is a verdict on the file.
        if (stopSignal() != 0) break;
        if (outcome.state == RecheckOutcome::State::Failed) {
            std::fprintf(stderr, "flitpost-sim: --recheck: %s\n", outcome.why.c_str());
            return kExitUsageOrIo;
        }
        JUnitCase c;
        c.name = file.filename().string();
        c.classname = outcome.determinism ? "recheck.determinism" : "recheck";
        c.seconds = outcome.seconds;
        c.properties.push_back({"file", file.string()});
        const char* what = outcome.determinism ? "Determinism recheck" : "Recheck";
        if (outcome.determinism) c.properties.push_back({"pairs", std::to_string(outcome.pairs)});
        if (outcome.state == RecheckOutcome::State::Held) {
            // `quiet` silences only the files that held; a break is printed either way.
            if (!quiet && outcome.determinism)
                std::fprintf(out, "%s of %s: every check held, and its plays repeated in %d pairs of %d (evidence, not proof)\n",
                             what, file.string().c_str(), outcome.pairs, kDeterminismPairs);
            else if (!quiet)
                std::fprintf(out, "%s of %s: every check held\n", what, file.string().c_str());
        } else {
            ++broke;
            const std::string text = RecheckText(outcome);
            std::fprintf(out, "%s of %s BROKE: %s\n  replay with: %s\n  recheck with: %s\n", what, file.string().c_str(),
                         text.c_str(), ReplayCommand(file).c_str(), RecheckCommand(file).c_str());
            c.failed = true;
            // Without a line break, find gives npos and the whole text becomes the message.
            c.failure = text.substr(0, text.find('\n'));
            c.details = text + "\nrecheck with: " + RecheckCommand(file) + "\n";
        }
        cases.push_back(std::move(c));
        // Flushed for each file, so that a verdict is seen while the later files still play.
        std::fflush(out);
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - begun).count();
    // Written before the stop is looked at, so a stopped recheck still reports the files it
    // finished.
    WriteJUnit(junit, "flitpost-sim recheck of " + input.string(), cases, seconds);
    if (stopSignal() != 0) return kExitSignalBase + stopSignal();
    if (broke == 0)
        std::fprintf(out, "Rechecked %s: every check held (%.1f s).\n", Files(files.size()).c_str(), seconds);
    else
        std::fprintf(out, "Rechecked %s: %zu still %s (%.1f s).\n", Files(files.size()).c_str(), broke,
                     broke == 1 ? "breaks" : "break", seconds);
    return broke == 0 ? kExitHeld : kExitBroken;
}

}  // namespace sim
