// flitpost-sim: plays matches in the stand-in host with the real plugin and relay libraries, and
// reports what happened. Exit status: 0 every check held, 1 a check broke, 2 bad usage or an
// input/output failure, 128 + N stopped by signal N (130 SIGINT, 141 SIGPIPE, 143 SIGTERM), after
// cleaning up.
#include <cerrno>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "common/ExitStatus.h"
#include "record/CarriedContents.h"
#include "record/EventLog.h"
#if FLITPOST_HAS_PICTURES
#include "pictures/Pictures.h"
#endif
#include "cli/CommandLine.h"
#include "cli/LibraryPreflight.h"
#include "cli/OptionParser.h"
#include "cli/PluginLookup.h"
#include "cli/StopSignals.h"
#include "explore/CheckSuite.h"
#include "explore/ChildProcess.h"
#include "explore/Recheck.h"
#include "explore/Shrink.h"
#include "explore/Swarm.h"
#include "match/SimulatedMatch.h"
#include "match/WorkFolder.h"
#include "output/OutputRule.h"
#include "record/PlanJson.h"
#include "record/RecordedRun.h"
#include "record/ReplayCheck.h"
#include "record/ReplayCommand.h"
#include "report/ProgressLine.h"
#include "report/TerminalReport.h"
#include "run/MatchRunner.h"
#include "run/PlayRun.h"
#include "run/RunTimeLimit.h"
#include "run/Verdict.h"
#include "window/Window.h"

namespace {

// The newest lines of each game's host console (`which`: 0 none, -1 all, N game N).
std::string ConsolesText(sim::SimulatedMatch& match, int which) {
    std::string text;
    for (int game = 0; game < match.GameCount(); ++game) {
        if (which != -1 && which != game + 1) continue;
        const host::Console& console = match.game(game).console();
        text += "\nHost console of game " + std::to_string(game + 1);
        if (console.TotalLines() > console.Lines().size())
            text += " (the newest " + std::to_string(console.Lines().size()) + " of " +
                    std::to_string(console.TotalLines()) + " lines)";
        text += ":\n";
        for (const std::string& line : console.Lines()) text += "  " + line + "\n";
    }
    return text;
}

// "in kickoff 3, shot 2, at world step 1234": where a run stopped at its time limit.
std::string StopPlace(const sim::StopRecord& stopped) {
    return "in kickoff " + std::to_string(stopped.kickoff) +
           (stopped.shot > 0 ? ", shot " + std::to_string(stopped.shot) : std::string()) + ", at world step " +
           std::to_string(stopped.tick);
}

int Fail(const std::string& what) {
    std::fprintf(stderr, "flitpost-sim: %s\n", what.c_str());
    return sim::kExitUsageOrIo;
}

int Jobs(const sim::SimOptions& options) {
    return options.jobs > 0 ? options.jobs : sim::UsableCores();
}

bool ShowsProgress(const sim::SimOptions& options) { return options.progress && !options.quiet && sim::IsTerminal(stderr); }

int Program(sim::OptionParser& parser, int argc, char** argv);

// What a run a search starts plays in a copy of this process (a worker of RunPlayers, or StartRun's
// copy): the program itself, on the command line the run would otherwise be started with.
sim::PlayInChild InChild(sim::OptionParser& parser, const char* argv0) {
    return [&parser, argv0](const std::vector<std::string>& arguments) {
        std::vector<std::string> words{argv0};
        words.insert(words.end(), arguments.begin(), arguments.end());
        std::vector<char*> argv;
        for (std::string& word : words) argv.push_back(word.data());
        argv.push_back(nullptr);
        return Program(parser, static_cast<int>(words.size()), argv.data());
    };
}

int Play(sim::OptionParser& parser, sim::SimOptions options, const char* argv0) {
#if !FLITPOST_HAS_PICTURES
    if (options.picturesDir) return Fail("--pictures: this build has no pictures (they need EGL)");
#endif
    // The libraries are found before anything is read or made: where they were looked for is the
    // first thing a user who installed the program elsewhere needs to know.
    sim::PluginFiles plugins;
    try {
        const sim::ProgramFolders programFolder{sim::ThisProgram(argv0).parent_path(), FLITPOST_SIM_BUILT_FOLDER};
        plugins.flitpost = sim::FindLibrary({"the plugin", "--plugin", options.pluginFile, FLITPOST_MODULE_PATH}, programFolder);
        plugins.relay = sim::FindLibrary({"the relay plugin", "--relay", options.relayFile, NETCODE_MODULE_PATH}, programFolder);
    } catch (const sim::LibraryNotFound& notFound) {
        return Fail(notFound.what());
    }
    // Opened once as the host will open them: a file that is not the plugin or the relay is
    // refused here, never played and judged.
    if (const std::optional<std::string> refused = sim::RefusedLibrary(plugins, options)) return Fail(*refused);
    // A recording or a plan file is read through before anything is made: a damaged one plays no
    // kickoff.
    std::unique_ptr<sim::RecordedRun> recording;
    std::unique_ptr<sim::ReplayCheck> replay;
    if (options.replayFile) {
        recording = std::make_unique<sim::RecordedRun>(*options.replayFile);
        replay = std::make_unique<sim::ReplayCheck>(*recording);
    }
    std::optional<sim::RunPlan> planned;
    if (options.planFile) {
        try {
            planned = sim::ReadPlanFile(*options.planFile);
        } catch (const std::exception& refused) {
            return Fail(std::string("--plan: ") + refused.what());
        }
    }
    // Every output is checked before anything is made, and a streamed output is opened (a FIFO
    // waits for its reader) before the work folder exists.
    // The libraries found are inputs too: no output may be written over them.
    sim::OutputPlan outputs =
        sim::PlanOutputs(options, {{"the plugin's library", plugins.flitpost}, {"the relay's library", plugins.relay}});
    sim::KeepStandardOutputForFiles(outputs);
    const bool ownRuns = options.check || options.swarm || options.shrinkFile || options.recheckPath;
    // What is played: a recording's plan, a plan file's, or the one the options draw.
    const sim::RunPlan plan = ownRuns     ? sim::RunPlan{}
                              : recording ? recording->header().plan
                              : planned   ? *planned
                                          : sim::DrawPlan(options);
    // Nothing is made yet: a stop while a recording or a plan file was read ends here.
    if (sim::StopSignal() != 0) return sim::kExitSignalBase + sim::StopSignal();
    if (!ownRuns) sim::UsePlan(plan, options);
    std::unique_ptr<sim::EventLog> events;
    // A shrink writes the run it found there itself.
    if (outputs.events && !options.shrinkFile) events = std::make_unique<sim::EventLog>(*outputs.events, options, plan);
    sim::WorkFolder workFolder(options.workDir, options.keepWorkDir);

    const auto stopSignal = [] { return sim::StopSignal(); };
    if (options.check) {
        sim::CheckSuiteSettings suite;
        suite.seed = options.seed;
        suite.plugins = plugins;
        suite.pluginOption = options.pluginFile;
        suite.relayOption = options.relayFile;
        suite.workDir = workFolder.path();
        suite.failuresDir = options.failuresDir.value_or(".");
        suite.junit = outputs.junit;
        suite.runTimeout = options.runTimeout;
        suite.beforeHangExit = [&workFolder] { workFolder.Remove(); };
#if FLITPOST_HAS_PICTURES
        suite.keptPictures = true;
        suite.program = sim::ThisProgram(argv0);
        suite.play = InChild(parser, argv0);
#endif
        return sim::RunCheckSuite(suite, stopSignal, stdout);
    }
    if (options.shrinkFile) {
        sim::ShrinkSettings shrink;
        shrink.input = *options.shrinkFile;
        shrink.output = *outputs.events;
        shrink.jobs = Jobs(options);
        shrink.maxSeconds = options.maxSeconds;
        shrink.program = sim::ThisProgram(argv0);
        shrink.play = InChild(parser, argv0);
        shrink.runTimeout = options.runTimeout;
        shrink.plugin = options.pluginFile;
        shrink.relay = options.relayFile;
        shrink.workDir = workFolder.path();
        shrink.progress = ShowsProgress(options);
        try {
            return sim::RunShrink(shrink, stopSignal, stdout);
        } catch (const sim::RecordingRefused& refused) {
            return Fail(std::string("--shrink: ") + refused.what());
        }
    }
    if (options.recheckPath) {
        sim::RecheckSettings recheck;
        recheck.program = sim::ThisProgram(argv0);
        recheck.play = InChild(parser, argv0);
        recheck.plugin = options.pluginFile;
        recheck.relay = options.relayFile;
        recheck.workDir = workFolder.path();
        recheck.runTimeout = options.runTimeout;
        recheck.pictures = options.picturesDir;
        return sim::RunRecheck(recheck, *options.recheckPath, outputs.junit, options.quiet, stopSignal, stdout);
    }
    if (options.swarm) {
        sim::SwarmSettings swarm;
        swarm.masterSeed = options.seed;
        swarm.runs = options.runs;
        swarm.jobs = Jobs(options);
        swarm.maxSeconds = options.maxSeconds;
        swarm.keepGoing = options.keepGoing;
        swarm.program = sim::ThisProgram(argv0);
        swarm.play = InChild(parser, argv0);
        swarm.runTimeout = options.runTimeout;
        swarm.shardIndex = options.shardIndex;
        swarm.shardCount = options.shardCount;
        swarm.shardSource = options.shardSource;
        // Bazel asks for the status file to know that the search shards as it was asked.
        if (options.shardStatusFile) {
            std::ofstream status(*options.shardStatusFile, std::ios::app);
            if (!status) return Fail("cannot write " + options.shardStatusFile->string() + " (TEST_SHARD_STATUS_FILE): " +
                                     std::strerror(errno));
        }
        swarm.plugin = options.pluginFile;
        swarm.relay = options.relayFile;
        swarm.workDir = workFolder.path();
        swarm.failuresDir = options.failuresDir.value_or(".");
        swarm.junit = outputs.junit;
        swarm.progress = ShowsProgress(options);
#if FLITPOST_HAS_PICTURES
        swarm.keptPictures = true;
#endif
        return sim::RunSwarm(swarm, stopSignal, stdout);
    }

    // A shrunk run plays with the contents its recording's match host sent; a replay with the
    // recorded contents of every message.
    std::unique_ptr<sim::CarriedContents> carried;
    if (options.carryFile && !replay) carried = std::make_unique<sim::CarriedContents>(*options.carryFile);
    sim::RunSeat seat;
    seat.plugins = plugins;
    seat.workDir = workFolder.path();
    // A failed write stops the run too: a verdict on a run whose record is lost is no verdict.
    // So does a replay that departed from its recording: what follows could not be compared.
    std::string picturesFailure;  // a picture that could not be written (Pictures)
    seat.stopRequested = [&events, &replay, &picturesFailure] {
        return sim::StopSignal() != 0 || (events && events->Failed()) || (replay && replay->Diverged()) ||
               !picturesFailure.empty();
    };
    if (replay)
        seat.substitute = [&replay](const std::string& envelope, int senderPlayerId, int) {
            return replay->Substitute(envelope, senderPlayerId);
        };
    else if (carried)
        seat.substitute = [&carried](const std::string& envelope, int senderPlayerId, int kickoff) {
            return carried->Substitute(envelope, senderPlayerId, kickoff);
        };

    // The replay compares each record before the report prints it, the summary included, so that
    // a departure at the last record still ends the summary in place of a verdict.
    sim::TerminalReport report(options, stdout, stderr);
    report.SetStopReason([&replay] { return replay && replay->Diverged() ? replay->Describe() : std::string(); });
    report.SetReplaysSession(recording && plan.windowSession);
    std::vector<sim::RunObserver*> observers;
    if (replay) observers.push_back(replay.get());
    observers.push_back(&report);
    if (events) observers.push_back(events.get());

    sim::RunHooks hooks;
#if FLITPOST_HAS_PICTURES
    if (options.picturesDir)
        hooks.makeObservers = [&options, &picturesFailure] {
            std::vector<std::unique_ptr<sim::RunObserver>> made;
            made.push_back(std::make_unique<sim::Pictures>(options, *options.picturesDir, &picturesFailure));
            return made;
        };
#endif
    // A window session's recording is its plan, its user's steps, played again as any plan is; the
    // window plays what its user asks, or shows a replay as it plays.
    const bool sessionReplay = recording && plan.windowSession;
    if (options.window)
        hooks.play = [&](sim::SimulatedMatch& match, sim::MatchRunner& runner) {
            if (!replay) return sim::RunWindow(options, match, runner);
            const std::function<sim::Totals()> replayed = [&runner, &plan] { return runner.Run(plan); };
            // The window stays open at the replay's end and plays the recording again for a jump.
            sim::WindowReplay shown;
            shown.play = replayed;
            shown.divergence = [&replay] { return replay->Diverged() ? replay->Describe() : std::string(); };
            shown.signalled = [] { return sim::StopSignal() != 0; };
            shown.file = *options.replayFile;
            shown.plugins = plugins;
            shown.workDir = workFolder.path();
            return sim::RunWindow(options, match, runner, &shown);
        };
    std::string consoles;
    if (options.showConsole != 0)
        hooks.after = [&consoles, &options](sim::SimulatedMatch& match) { consoles = ConsolesText(match, options.showConsole); };
    // A run past its time limit stops as hung, its record kept (RunTimeLimit); a window plays as long
    // as its user likes. A stop signal that finds the run stuck in a plugin's hook ends it from the
    // watch's thread as a stop at a safe point would: no events file, no host folders.
    std::optional<sim::RunTimeLimit> limit;
    std::vector<sim::RunObserver*> guarded = observers;
    {
        const double seconds = options.window || sessionReplay ? sim::kNoTimeLimit
                               : options.runTimeout > 0        ? options.runTimeout
                                                               : sim::DefaultRunTimeout(plan);
        limit.emplace(seconds, plan, [&, seconds](const sim::LimitReached& reached) {
            report.StopProgress();
            for (sim::RunObserver* observer : observers) observer->OnViolation(reached.hang);
            if (reached.stopped)
                for (sim::RunObserver* observer : observers) observer->OnStopped(*reached.stopped);
            if (replay) replay->StoppedAtHang();
            if (reached.asRecorded)
                std::printf("\nStopped where the recorded run stopped at its time limit of %g s (--run-timeout): %s.\n",
                            reached.stopped->limit, StopPlace(*reached.stopped).c_str());
            else if (reached.stopped)
                std::printf("\nStopped at the time limit of %g s (--run-timeout) %s.\n", seconds,
                            StopPlace(*reached.stopped).c_str());
            else
                std::printf("\nStopped at the time limit of %g s (--run-timeout): the run hung in kickoff %d.\n", seconds,
                            reached.hang.kickoff);
            int status = sim::kExitBroken;
            if (replay && replay->Diverged())
                std::printf("%s\n", replay->Describe().c_str());
            else if (replay)
                std::printf("Replayed %s: every record as recorded, to the %s it ends with.\n",
                            options.replayFile->string().c_str(), reached.stopped ? "stop" : "hang");
            if (events) {
                try {
                    events->Commit();
                    if (!replay && outputs.events->kind == sim::OutputKind::ReplacedFile)
                        std::printf("replay with: %s\nrecheck with: %s\n", sim::ReplayCommand(outputs.events->named).c_str(),
                                    sim::RecheckCommand(outputs.events->named).c_str());
                } catch (const std::exception& error) {
                    status = Fail(error.what());
                }
            }
            workFolder.Remove();
            return status;
        }, stopSignal, [&](const sim::StoppedRun& stopped) {
            report.StopProgress();
            std::printf("\n%s\n", sim::StoppedLine(stopped).c_str());
            events.reset();  // its partial file goes, and the file it would have replaced stays
            workFolder.Remove();
            return sim::kExitSignalBase + stopped.signal;
        });
        // A recorded run that stopped at its limit at a point of its own is stopped at that point
        // again: when replayed, and when its plan is played with the contents it carried (--recheck).
        if (recording && recording->stoppedAt()) limit->StopAt(*recording->stoppedAt());
        if (carried && options.carryFile)
            if (const std::optional<sim::StopRecord> stop = sim::ReadRecordedStop(*options.carryFile);
                stop && sim::PlanToJson(sim::ReadRecordedHeader(*options.carryFile).plan) == sim::PlanToJson(plan))
                limit->StopAt(*stop);
        seat.stopRequested = limit->AtSafePoints(seat.stopRequested);
        guarded = limit->Guard(observers);
    }
    const sim::Totals totals = sim::PlayRun(plan, options, seat, guarded, hooks);
    if (limit) limit->Stop();

    if (sim::StopSignal() != 0) return sim::kExitSignalBase + sim::StopSignal();
    if (events && events->Failed()) return Fail(events->Failure());
    if (!picturesFailure.empty()) return Fail(picturesFailure);
    // A verdict, which the summary ended with: the plugin no longer does what the recording shows.
    if (replay && replay->Diverged()) return sim::kExitBroken;
    // Closing the window that shows a replay stops it where it is: the verdict is on what was replayed.
    const bool closedEarly = options.window && replay && totals.interrupted;
    if (totals.interrupted && !closedEarly) return sim::kExitInterrupted;
    std::fputs(consoles.c_str(), stdout);
    if (events) events->Commit();
    if (replay)
        std::printf(closedEarly ? "Replayed %s until its window was closed: every record as recorded.\n"
                                : "Replayed %s: every record as recorded.\n",
                    options.replayFile->string().c_str());
    // A failure is worth little unless it can be seen again: say how.
    const sim::Verdict verdict = sim::VerdictOf(totals);
    if (verdict == sim::Verdict::Broken && outputs.events && outputs.events->kind == sim::OutputKind::ReplacedFile)
        std::printf("replay with: %s\nrecheck with: %s\n", sim::ReplayCommand(outputs.events->named).c_str(),
                    sim::RecheckCommand(outputs.events->named).c_str());
    if (options.keepWorkDir) std::fprintf(stderr, "Host folders kept in %s\n", workFolder.path().string().c_str());
    return sim::ExitStatusOf(verdict);
}

int Program(sim::OptionParser& parser, int argc, char** argv) {
    sim::SimOptions options;
    if (const auto exitCode = parser.Parse(argc, argv, options)) return *exitCode;
    if (options.window && !sim::WindowBuiltIn()) return sim::HandOverToWindowProgram(argv);
    sim::CatchStopSignals();

    int status = sim::kExitUsageOrIo;
    try {
        status = Play(parser, options, argv[0]);
    } catch (const std::exception& error) {
        // A stop signal that broke off an open or a write is the reason, not the failure it caused.
        status = sim::StopSignal() != 0 ? sim::kExitSignalBase + sim::StopSignal() : Fail(error.what());
    }
    if ((std::fflush(stdout) != 0 || std::ferror(stdout)) && sim::StopSignal() == 0)
        status = Fail(std::string("cannot write standard output: ") + std::strerror(errno));
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> arguments = sim::Utf8Arguments(argc, argv);
    std::vector<char*> utf8Argv;
    for (std::string& argument : arguments) utf8Argv.push_back(argument.data());
    utf8Argv.push_back(nullptr);
    // The commands printed beside a kept failure name the program as its user ran it.
    sim::SetCommandProgram(sim::CommandProgramOf(arguments.empty() ? std::string() : arguments[0]));
    // Built once: a search's runs read their command lines with it, in copies of this process.
    sim::OptionParser parser;
    return Program(parser, static_cast<int>(arguments.size()), utf8Argv.data());
}
