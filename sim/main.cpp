// flitpost-sim: plays matches in the stand-in host with the real plugin and relay libraries, and
// reports what happened. Exit status: 0 every check held, 1 a check broke, 2 bad usage or an
// input/output failure, 130/143 interrupted by SIGINT/SIGTERM (after cleaning up).
#include <signal.h>

#include <cerrno>
#include <cinttypes>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <memory>
#include <stdexcept>

#include "src/CheckSuite.h"
#include "src/EventLog.h"
#if FLITPOST_HAS_PICTURES
#include "src/Pictures.h"
#endif
#include "src/Scenario.h"
#include "src/SimOptions.h"
#include "src/SimulatedMatch.h"
#include "src/TerminalReport.h"
#include "src/WorkFolder.h"
#include "src/Window.h"

namespace {

// The signal that asked the run to stop, 0 while none has. Process-wide by nature: a signal handler
// can reach nothing else.
volatile std::sig_atomic_t stopSignal = 0;

extern "C" void RequestStop(int signal) { stopSignal = signal; }

void CatchStopSignals() {
#if defined(_WIN32)
    // Windows has no sigaction; its C runtime delivers Ctrl+C as SIGINT to this handler.
    std::signal(SIGINT, RequestStop);
    std::signal(SIGTERM, RequestStop);
#else
    struct sigaction action {};
    action.sa_handler = RequestStop;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
#endif
}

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

int Play(const sim::SimOptions& options) {
    const sim::WorkFolder workFolder(options.workDir, options.keepWorkDir);
    std::unique_ptr<sim::EventLog> events;
    if (options.eventsFile) events = std::make_unique<sim::EventLog>(*options.eventsFile, options);
#if !FLITPOST_HAS_PICTURES
    if (options.picturesDir) return Fail("--pictures: this build has no pictures (they need EGL)");
#endif

    const sim::PluginFiles plugins{options.pluginFile.value_or(FLITPOST_MODULE_PATH), NETCODE_MODULE_PATH};
    if (options.check)
        return sim::RunCheckSuite(options, plugins, workFolder.path(), [] { return static_cast<int>(stopSignal); },
                                  stdout);
    sim::SimulatedMatch match(options, plugins, workFolder.path());
    // The pictures draw the hosts' settings windows, so they must go before the match does.
#if FLITPOST_HAS_PICTURES
    std::unique_ptr<sim::Pictures> pictures;
    if (options.picturesDir) pictures = std::make_unique<sim::Pictures>(options, *options.picturesDir);
#endif
    sim::Scenario scenario(options, match);
    scenario.SetStopRequest([] { return stopSignal != 0; });
    sim::TerminalReport report(options, stdout, stderr);
    scenario.AddObserver(&report);
    if (events) scenario.AddObserver(events.get());
#if FLITPOST_HAS_PICTURES
    if (pictures) scenario.AddObserver(pictures.get());
#endif

    const sim::Totals totals =
        options.window ? sim::RunWindow(options, match, scenario) : scenario.Run();
    if (totals.interrupted || stopSignal != 0) return 128 + (stopSignal != 0 ? stopSignal : SIGINT);
    if (options.showConsole != 0) PrintConsoles(match, options.showConsole);
    if (events) events->Commit();
    if (options.keepWorkDir) std::fprintf(stderr, "Host folders kept in %s\n", workFolder.path().string().c_str());
    return totals.violations > 0 ? sim::kExitBroken : sim::kExitHeld;
}

}  // namespace

int main(int argc, char** argv) {
    sim::SimOptions options;
    if (const auto exitCode = sim::ParseOptions(argc, argv, options)) return *exitCode;
    if (options.window && !sim::WindowBuiltIn()) return sim::HandOverToWindowProgram(argv);
    CatchStopSignals();

    int status = sim::kExitUsageOrIo;
    try {
        status = Play(options);
    } catch (const std::exception& error) {
        status = Fail(error.what());
    }
    if (std::fflush(stdout) != 0 || std::ferror(stdout))
        status = Fail(std::string("cannot write standard output: ") + std::strerror(errno));
    return status;
}
