// flitpost-sim: plays matches in the stand-in host with the real plugin and relay libraries, and
// reports what happened. Exit status: 0 every check held, 1 a check broke, 2 bad usage or an
// input/output failure, 128 + N stopped by signal N (130 SIGINT, 141 SIGPIPE, 143 SIGTERM), after
// cleaning up.
#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "options/ExitStatus.h"
#include "record/CarriedContents.h"
#include "record/EventLog.h"
#if FLITPOST_HAS_PICTURES
#include "pictures/Pictures.h"
#endif
#include "cli/OptionParser.h"
#include "cli/StopSignals.h"
#include "explore/CheckSuite.h"
#include "explore/ChildProcess.h"
#include "explore/Shrink.h"
#include "explore/Swarm.h"
#include "match/SimulatedMatch.h"
#include "match/WorkFolder.h"
#include "output/OutputRule.h"
#include "record/RecordedRun.h"
#include "record/ReplayCheck.h"
#include "record/SessionReplay.h"
#include "report/ProgressLine.h"
#include "report/TerminalReport.h"
#include "run/MatchRunner.h"
#include "run/Verdict.h"
#include "window/Window.h"

namespace {

void PrintConsoles(sim::SimulatedMatch& match, int which) {
    for (int game = 0; game < match.GameCount(); ++game) {
        if (which != -1 && which != game + 1) continue;
        const host::Console& console = match.game(game).console();
        std::printf("\nHost console of game %d", game + 1);
        if (console.TotalLines() > console.Lines().size())
            std::printf(" (the newest %zu of %" PRIu64 " lines)", console.Lines().size(), console.TotalLines());
        std::printf(":\n");
        for (const std::string& line : console.Lines()) std::printf("  %s\n", line.c_str());
    }
}

int Fail(const std::string& what) {
    std::fprintf(stderr, "flitpost-sim: %s\n", what.c_str());
    return sim::kExitUsageOrIo;
}

// A command line of the program's own (a check scenario's, a shrink's candidate) read as the
// program reads it.
sim::SimOptions ParseScenario(const std::vector<std::string>& arguments) {
    std::vector<std::string> words{"flitpost-sim"};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    sim::SimOptions options;
    if (sim::ParseOptions(static_cast<int>(words.size()), argv.data(), options))
        throw std::logic_error("a check scenario's options do not parse");
    return options;
}

int Play(const sim::SimOptions& options, const char* argv0) {
    // A recording is read through before anything is made: a damaged one plays no kickoff.
    std::unique_ptr<sim::RecordedRun> recording;
    std::unique_ptr<sim::ReplayCheck> replay;
    if (options.replayFile) {
        recording = std::make_unique<sim::RecordedRun>(*options.replayFile);
        replay = std::make_unique<sim::ReplayCheck>(*recording);
    }
    // Every output is checked before anything is made, and a streamed output is opened (a FIFO
    // waits for its reader) before the work folder exists.
    const sim::OutputPlan outputs = sim::PlanOutputs(options);
#if !FLITPOST_HAS_PICTURES
    if (options.picturesDir) return Fail("--pictures: this build has no pictures (they need EGL)");
#endif
    std::unique_ptr<sim::EventLog> events;
    // A shrink writes the run it found there itself.
    if (outputs.events && !options.shrinkFile) events = std::make_unique<sim::EventLog>(*outputs.events, options);
    const sim::WorkFolder workFolder(options.workDir, options.keepWorkDir);

    const sim::PluginFiles plugins{options.pluginFile.value_or(FLITPOST_MODULE_PATH), NETCODE_MODULE_PATH};
    if (options.check) {
        sim::CheckSuiteSettings suite;
        suite.seed = options.seed;
        suite.plugins = plugins;
        suite.pluginOption = options.pluginFile;
        suite.workDir = workFolder.path();
        suite.failuresDir = options.failuresDir.value_or(".");
        suite.junit = outputs.junit;
        suite.parse = ParseScenario;
        return sim::RunCheckSuite(suite, [] { return sim::StopSignal(); }, stdout);
    }
    if (options.shrinkFile) {
        sim::ShrinkSettings shrink;
        shrink.input = *options.shrinkFile;
        shrink.output = *outputs.events;
        shrink.jobs = options.jobs > 0 ? options.jobs : std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
        shrink.maxSeconds = options.maxSeconds;
        shrink.program = sim::ThisProgram(argv0);
        shrink.plugin = options.pluginFile;
        shrink.workDir = workFolder.path();
        shrink.progress = options.progress && !options.quiet && sim::IsTerminal(stderr);
        shrink.parse = ParseScenario;
        try {
            return sim::RunShrink(shrink, [] { return sim::StopSignal(); }, stdout);
        } catch (const sim::RecordingRefused& refused) {
            return Fail(std::string("--shrink: ") + refused.what());
        }
    }
    if (options.swarm) {
        sim::SwarmSettings swarm;
        swarm.masterSeed = options.seed;
        swarm.runs = options.runs;
        swarm.jobs = options.jobs > 0 ? options.jobs : std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
        swarm.maxSeconds = options.maxSeconds;
        swarm.keepGoing = options.keepGoing;
        swarm.program = sim::ThisProgram(argv0);
        swarm.plugin = options.pluginFile;
        swarm.workDir = workFolder.path();
        swarm.failuresDir = options.failuresDir.value_or(".");
        swarm.junit = outputs.junit;
        swarm.progress = options.progress && !options.quiet && sim::IsTerminal(stderr);
        return sim::RunSwarm(swarm, [] { return sim::StopSignal(); }, stdout);
    }
    sim::SimulatedMatch match(options, plugins, workFolder.path());
    // The pictures draw the hosts' settings windows, so they must go before the match does.
#if FLITPOST_HAS_PICTURES
    std::unique_ptr<sim::Pictures> pictures;
    if (options.picturesDir) pictures = std::make_unique<sim::Pictures>(options, *options.picturesDir);
#endif
    sim::MatchRunner scenario(options, match);
    // A failed write stops the run too: a verdict on a run whose record is lost is no verdict.
    // So does a replay that departed from its recording: what follows could not be compared.
    scenario.SetStopRequest([&events, &replay] {
        return sim::StopSignal() != 0 || (events && events->Failed()) || (replay && replay->Diverged());
    });
    // The replay compares each record before the report prints it, the summary included, so that
    // a departure at the last record still ends the summary in place of a verdict.
    if (replay) scenario.AddObserver(replay.get());
    sim::TerminalReport report(options, stdout, stderr);
    report.SetStopReason([&replay] { return replay && replay->Diverged() ? replay->Describe() : std::string(); });
    scenario.AddObserver(&report);
    if (events) scenario.AddObserver(events.get());
#if FLITPOST_HAS_PICTURES
    if (pictures) scenario.AddObserver(pictures.get());
#endif
    // A shrunk run plays with the contents its recording's match host sent.
    std::unique_ptr<sim::CarriedContents> carried;
    if (options.carryFile && !replay) {
        carried = std::make_unique<sim::CarriedContents>(*options.carryFile);
        match.network().SetSubstitution([&carried, &scenario](const std::string& envelope, int senderPlayerId) {
            return carried->Substitute(envelope, senderPlayerId, scenario.CurrentKickoff());
        });
    }
    if (replay) {
        match.network().SetSubstitution(
            [&replay](const std::string& envelope, int senderPlayerId) { return replay->Substitute(envelope, senderPlayerId); });
    }

    // A window session is played again step by step, as its user took the steps.
    std::unique_ptr<sim::SessionReplay> session;
    if (recording && recording->windowSession())
        session = std::make_unique<sim::SessionReplay>(*recording, match, scenario, *replay);
    std::function<sim::Totals()> replayed;
    if (session) replayed = [&session] { return session->Run(); };
    else if (replay) replayed = [&scenario] { return scenario.Run(); };
    const sim::Totals totals = options.window ? sim::RunWindow(options, match, scenario, replayed)
                               : replayed     ? replayed()
                                              : scenario.Run();
    match.network().SetSubstitution(nullptr);
    if (sim::StopSignal() != 0) return sim::kExitSignalBase + sim::StopSignal();
    if (events && events->Failed()) return Fail(events->Failure());
    // A verdict, which the summary ended with: the plugin no longer does what the recording shows.
    if (replay && replay->Diverged()) return sim::kExitBroken;
    // Closing the window that shows a replay stops it where it is: the verdict is on what was replayed.
    const bool closedEarly = options.window && replay && totals.interrupted;
    if (totals.interrupted && !closedEarly) return sim::kExitInterrupted;
    if (options.showConsole != 0) PrintConsoles(match, options.showConsole);
    if (events) events->Commit();
    if (replay)
        std::printf(closedEarly ? "Replayed %s until its window was closed: every record as recorded.\n"
                                : "Replayed %s: every record as recorded.\n",
                    options.replayFile->string().c_str());
    // A failure is worth little unless it can be seen again: say how.
    const sim::Verdict verdict = sim::VerdictOf(totals);
    if (verdict == sim::Verdict::Broken && outputs.events && outputs.events->kind == sim::OutputKind::ReplacedFile)
        std::printf("replay with: flitpost-sim --replay %s\n", sim::ShellWord(outputs.events->named.string()).c_str());
    if (options.keepWorkDir) std::fprintf(stderr, "Host folders kept in %s\n", workFolder.path().string().c_str());
    return sim::ExitStatusOf(verdict);
}

}  // namespace

int main(int argc, char** argv) {
    sim::SimOptions options;
    if (const auto exitCode = sim::ParseOptions(argc, argv, options)) return *exitCode;
    if (options.window && !sim::WindowBuiltIn()) return sim::HandOverToWindowProgram(argv);
    sim::CatchStopSignals();

    int status = sim::kExitUsageOrIo;
    try {
        status = Play(options, argv[0]);
    } catch (const std::exception& error) {
        // A stop signal that broke off an open or a write is the reason, not the failure it caused.
        status = sim::StopSignal() != 0 ? sim::kExitSignalBase + sim::StopSignal() : Fail(error.what());
    }
    if ((std::fflush(stdout) != 0 || std::ferror(stdout)) && sim::StopSignal() == 0)
        status = Fail(std::string("cannot write standard output: ") + std::strerror(errno));
    return status;
}
