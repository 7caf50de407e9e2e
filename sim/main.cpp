// flitpost-sim: plays matches in the stand-in host with the real plugin and relay libraries, and
// reports what happened. Exit status: 0 all invariants held, 1 an invariant broke, 2 the run could
// not be set up.
#include <unistd.h>

#include <cstdio>
#include <exception>
#include <filesystem>
#include <memory>

#include "src/EventLog.h"
#include "src/Pictures.h"
#include "src/Scenario.h"
#include "src/SimOptions.h"
#include "src/SimulatedMatch.h"
#include "src/TerminalReport.h"

namespace {

void PrintConsoles(sim::SimulatedMatch& match, int which) {
    for (int game = 0; game < match.GameCount(); ++game) {
        if (which != -1 && which != game + 1) continue;
        std::printf("\nHost console of game %d:\n", game + 1);
        for (const std::string& line : match.game(game).console().Lines())
            std::printf("  %s\n", line.c_str());
    }
}

}  // namespace

int main(int argc, char** argv) {
    sim::SimOptions options;
    if (const auto exitCode = sim::ParseOptions(argc, argv, options)) return *exitCode;

    const std::filesystem::path workDir =
        options.workDir ? *options.workDir
                        : std::filesystem::temp_directory_path() /
                              ("flitpost-sim-" + std::to_string(getpid()));
    int status = 0;
    try {
        std::filesystem::remove_all(workDir);
        std::filesystem::create_directories(workDir);
        const sim::PluginFiles plugins{FLITPOST_MODULE_PATH, NETCODE_MODULE_PATH};
        sim::SimulatedMatch match(options, plugins, workDir);
        sim::Scenario scenario(options, match);

        sim::TerminalReport report(options, stdout, stderr);
        scenario.AddObserver(&report);
        std::unique_ptr<sim::EventLog> events;
        if (options.eventsFile) {
            events = std::make_unique<sim::EventLog>(options.eventsFile->string());
            scenario.AddObserver(events.get());
        }
        std::unique_ptr<sim::Pictures> pictures;
        if (options.picturesDir) {
            pictures = std::make_unique<sim::Pictures>(options, *options.picturesDir);
            scenario.AddObserver(pictures.get());
        }

        const sim::Totals totals = scenario.Run();
        if (options.showConsole != 0) PrintConsoles(match, options.showConsole);
        status = totals.violations > 0 ? 1 : 0;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "flitpost-sim: %s\n", error.what());
        status = 2;
    }
    if (!options.keepWorkDir) {
        std::error_code ignored;
        std::filesystem::remove_all(workDir, ignored);
    }
    return status;
}
