/*
 * Declares the simulator's command line with CLI11 and writes the values into the caller's
 * SimOptions. The add_option and add_flag calls tie names to fields by reference, and argv is not
 * read until app.parse at the end fills those fields. An option that is left out keeps the value
 * its field already holds, so the defaults live in SimOptions rather than here. Help requests and
 * bad input both leave the parser as exceptions and become an exit code for the caller.
 */
#include "SimOptions.h"

#include <CLI/CLI.hpp>

namespace sim {

// A returned 0 still means stop: --help gives an optional holding 0, so the caller must test
// whether there is a value, not whether it is nonzero.
std::optional<int> ParseOptions(int argc, char** argv, SimOptions& options) {
    CLI::App app{
        "flitpost-sim plays matches in the stand-in host with the Flitpost plugin and the relay\n"
        "plugin loaded as a player's host loads them, and reports what happened: the goal spots\n"
        "each game holds at every kickoff, each shot and its outcome, and totals. It exits with\n"
        "status 1 when an invariant breaks (games that disagree after a fault-free delivery, a\n"
        "goal counted at a switched-on end outside the relocated goal, a ball that passed a\n"
        "switched-on back wall outside it).",
        "flitpost-sim"};

    // Range accepts both of its bounds and turns anything outside them into a usage error.
    // capture_default_str copies the field's present value into the help text, so options must
    // already hold its defaults when this function is called.
    app.add_option("--games", options.games, "Games in the match: the match host's and the clients'")
        ->check(CLI::Range(1, 16))->capture_default_str();
    app.add_option("--playlist", options.playlistId,
                   "Playlist id of the online match (the plugin acts online only in playlist 24)")
        ->capture_default_str();
    app.add_option("--kickoffs", options.kickoffs, "Kickoffs to play")
        ->check(CLI::Range(0, 1000000))->capture_default_str();
    app.add_option("--shots", options.shotsPerKickoff,
                   "Shots per kickoff; a goal through the relocated goal ends the kickoff early")
        ->check(CLI::Range(0, 1000))->capture_default_str();
    app.add_option("--seed", options.seed,
                   "Seed of the simulator's own choices (shots, relay faults); the plugin seeds "
                   "its goal spots itself")
        ->capture_default_str();
    // A bool bound with add_option expects a value, which lets a switch that starts on be turned
    // off: --flit-post-blue 0 stores false.
    app.add_option("--flit-post-blue", options.blueSwitch,
                   "flit_post_blue in the match host's game: 1 relocates the goal at the positive-Y "
                   "end (\"Move orange's goal\")")
        ->capture_default_str();
    app.add_option("--flit-post-orange", options.orangeSwitch,
                   "flit_post_orange in the match host's game: 1 relocates the goal at the "
                   "negative-Y end (\"Move blue's goal\")")
        ->capture_default_str();
    app.add_option("--render", options.renderGoals,
                   "flit_post_render in every game: 1 draws the relocated goals (the simulator reads "
                   "the spots a game holds from what it draws)")
        ->capture_default_str();
    app.add_option("--line-color", options.lineColor, "flit_post_line_color in every game, #RRGGBBAA")
        ->capture_default_str();
    app.add_option("--back-wall", options.backWall, "flit_post_back in every game")
        ->capture_default_str();
    app.add_option("--loss", options.faults.loss, "Relay: chance that a game never gets a message")
        ->check(CLI::Range(0.0, 1.0))->capture_default_str();
    app.add_option("--duplication", options.faults.duplication,
                   "Relay: chance that a game gets a message twice")
        ->check(CLI::Range(0.0, 1.0))->capture_default_str();
    app.add_option("--reordering", options.faults.reordering,
                   "Relay: chance that a message overtakes the one sent before it")
        ->check(CLI::Range(0.0, 1.0))->capture_default_str();
    app.add_option("--delay", options.faults.delay,
                   "Relay: chance that a message arrives 1 to --max-delay ticks late")
        ->check(CLI::Range(0.0, 1.0))->capture_default_str();
    // At 120 ticks a second the upper bound of 1200 is 10 s, and the default of 30 is a quarter of
    // a second.
    app.add_option("--max-delay", options.faults.maxDelayTicks, "Relay: longest delay, in ticks (1/120 s)")
        ->check(CLI::Range(1, 1200))->capture_default_str();
    app.add_option("--log-level", options.netcodeLogLevel,
                   "NETCODE_Log_Level: 0 quiet, 1 relay connection lines, 3 every message")
        ->capture_default_str();
    // The field is an optional path, so leaving the option out keeps it empty, and that is how a
    // run without pictures is told apart.
    app.add_option("--pictures", options.picturesDir,
                   "Write PNG pictures of what the players see into this folder");
    app.add_option("--picture-kickoffs", options.pictureKickoffs,
                   "With --pictures: how many kickoffs to picture")
        ->check(CLI::Range(0, 1000))->capture_default_str();
    app.add_option("--events", options.eventsFile,
                   "Write every kickoff, delivery, shot and outcome as JSON lines to this file");
    app.add_option("--console", options.showConsole,
                   "Print a game's host console at the end: N for game N, -1 for all")
        ->capture_default_str();
    app.add_flag("--quiet", options.quiet, "Print only the totals");
    // The leading ! makes the flag store false when it is given, so --no-progress clears progress
    // and leaving it out keeps true.
    app.add_flag("!--no-progress", options.progress, "No progress lines on standard error");
    app.add_option("--workdir", options.workDir,
                   "Folder for the games' host folders (default: a fresh temporary folder)");
    app.add_flag("--keep-workdir", options.keepWorkDir, "Keep the host folders after the run");

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        // exit prints the help or the error message and returns the matching code. Some fields may
        // have been written before the failure, so options should not be used after this return.
        return app.exit(error);
    }
    return std::nullopt;
}

}  // namespace sim
