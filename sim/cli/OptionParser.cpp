/*
 * Turns a command line into a SimOptions, or into an exit status when nothing is to be played. The
 * option set is built once, bound by reference to one options object and three texts, and a parse
 * first puts all of these back to their defaults. It then goes from CLI11's checks of single
 * values to the rules on which options go together, and last to what needs a second reading: the
 * kickoff list, the relay's delay and the fault preset. A replay leaves before that last part and
 * is finished by its own parser. The preset must be applied before the values are recorded,
 * because the record of an option not typed is its shown default.
 */
#include "cli/OptionParser.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <cstdio>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include "cli/ModeOptions.h"
#include "cli/OptionChecks.h"
#include "cli/ReplayOptions.h"
#include "cli/Shards.h"
#include "common/ExitStatus.h"
#include "run/ChangeKinds.h"
#include "run/CheckScenarios.h"
#include "run/RunPlan.h"
#include "window/WindowKeys.h"

namespace sim {

namespace {

// The range of a 32-bit signed integer, in the 64-bit type WholeNumber takes its bounds in, for
// options where every int is let through.
constexpr std::int64_t kIntLowest = -2147483648LL;
constexpr std::int64_t kIntHighest = 2147483647LL;

// Named fault presets, after what networking libraries test their transports with.
void ApplyProfile(CLI::App& app, SimOptions& options) {
    // Changes the field and the option's default text together: RecordValues reads that text for
    // an option not typed, so a field set alone would be recorded with its old value. to_string
    // writes a rate of 0.05 as "0.050000" and true as "1".
    auto set = [&app](const char* name, auto& field, auto value) {
        if (app.count(name) > 0) return;  // what the user typed wins over the preset
        field = value;
        app.get_option(name)->default_str(std::to_string(value));
    };
    // No preset under that name means nothing to lay over; Parse has by then turned "none" into an
    // empty name.
    const RelayFaultProfile* profile = FindRelayFaultProfile(options.faultProfile);
    if (profile == nullptr) return;
    // The rates stand in the order of kRelayFaultKinds, one for each kind, so the index pairs
    // them. A rate of zero is skipped, which leaves that fault's value and its shown default as
    // they were.
    for (size_t i = 0; i < kRelayFaultKinds.size(); ++i)
        if (profile->rates[i] > 0.0) set(kRelayFaultKinds[i].option, options.faults.*kRelayFaultKinds[i].rate, profile->rates[i]);
    // Compared with a freshly made RelayFaults: a preset that keeps the ordinary longest delay
    // does not touch the option.
    if (profile->maxDelayTicks != host::RelayFaults{}.maxDelayTicks)
        set("--max-delay", options.faults.maxDelayTicks, profile->maxDelayTicks);
    // A preset can switch the forged messages on but has no way to switch them off; a typed
    // --forge-senders 0 still wins, through the count test in set.
    if (profile->forgeSenders) set("--forge-senders", options.forgeSenders, true);
}

// --check's help, naming every scenario from the suite's own table.
std::string CheckHelp() {
    std::string text = "Play the check scenarios in turn (";
    const std::vector<CheckScenario> scenarios = CheckScenarios();
    for (size_t i = 0; i < scenarios.size(); ++i) text += (i == 0 ? "" : ", ") + scenarios[i].name;
    // Row 0 of kModeOptions is --check's. The help texts of --swarm, --shrink and --recheck take
    // rows 1, 2 and 3 the same way, so the table's order must not change without them.
    return text + ") and give one verdict; a scenario that breaks leaves its events file in --failures; takes " +
           TakenList(kModeOptions[0]) + " only";
}

// "lossy (...) or hostile (...)", from the profiles' table.
std::string ProfilesHelp() {
    std::string text;
    // The separator depends on the place: none before the first, " or " before the last, ", "
    // between. Two profiles read "a or b", three "a, b or c".
    for (size_t i = 0; i < kRelayFaultProfiles.size(); ++i)
        text += std::string(i == 0 ? "" : i + 1 == kRelayFaultProfiles.size() ? " or " : ", ") +
                kRelayFaultProfiles[i].name + " (" + kRelayFaultProfiles[i].help + ")";
    return text;
}

// A file or folder named on the command line: UTF-8 on every platform (CommandLine.h), made into a
// path as such rather than through Windows' ANSI code page.
CLI::Option* PathOption(CLI::App& app, const std::string& name, std::optional<std::filesystem::path>& field,
                        const std::string& help) {
    // The callback keeps a reference to the field and runs only when the option is given, so an
    // optional left empty means "not typed". No default text is set either: such an option is
    // recorded with an empty value until it is used.
    return app.add_option_function<std::string>(
        name, [&field](const std::string& text) { field = std::filesystem::u8path(text); }, help);
}

// Notes a value for each option with a long name except help, typed or not, so that the values a
// run was played with can be told afterwards. Must follow ApplyProfile, which rewrites some of the
// default texts read here.
void RecordValues(const CLI::App& app, SimOptions& options) {
    for (const CLI::Option* option : app.get_options()) {
        if (option->get_lnames().empty() || option->get_lnames().front() == "help") continue;
        const std::string name = "--" + option->get_lnames().front();
        std::string value;
        // CLI11 marks a flag, which takes no value, by a zero type size or a zero item count, so
        // either one counts. "given" speaks of the option as typed: for --no-progress it means
        // that progress is off.
        if (option->get_type_size_max() == 0 || option->get_items_expected_max() == 0) {
            value = option->count() > 0 ? "given" : "not given";
        } else if (option->count() > 0) {
            // The words as typed, not the field they were read into; several are joined with one
            // blank.
            for (const std::string& result : option->results()) value += (value.empty() ? "" : " ") + result;
        } else {
            // Not typed: the default as --help would show it, which may be words such as "every
            // kickoff" rather than a number.
            value = option->get_default_str();
        }
        options.values.emplace_back(name, value);
    }
}

}  // namespace

// CLI11's App with every option bound to `options`, the other fields holding what is read into
// text first. It is built once: building it is most of what reading a command line costs.
struct OptionParser::Parts {
    CLI::App app{
        "flitpost-sim plays matches in the stand-in host with the Flitpost plugin and the relay\n"
        "plugin loaded as a player's host loads them, and reports what happened: the goals each\n"
        "game holds at every kickoff, each shot and its outcome, and totals.\n"
        "The verdict comes from what the relay delivered: the simulator replays the goal-sync\n"
        "messages each game was handed to know the goals it must hold, judges every tick of the\n"
        "match host's ball by the goal rule against them and, when outlines are drawn, compares\n"
        "each game's outlines with them.",
        "flitpost-sim"};
    // The app's options hold references into this object, so it may be assigned to but must stay
    // where it is. That is why Parts lives behind a pointer and a caller is given a copy.
    SimOptions options;
    // These three are read as text because they are not plain numbers, or depend on another
    // option. Empty means not given.
    std::string playKickoffs;
    std::string relayAfter;
    std::string shard;
    // Both point to options the app owns, and are kept so that Parse can ask whether they were
    // given.
    CLI::Option* plan = nullptr;
    CLI::Option* replay = nullptr;
    // Each option's default as shown before any command line was read: a fault profile changes the
    // shown defaults of the options it sets, for the command line that names it only.
    std::vector<std::pair<CLI::Option*, std::string>> shownDefaults;

    // Registers every option, then notes the default texts. Nothing is parsed here.
    Parts();
    std::optional<int> Parse(int argc, char** argv);
};

// The order of registration matters: needs and excludes look an option up by name at once and
// throw when it is not there yet. --window therefore comes after --kickoffs and --shots, and
// --run-timeout, which excludes --window, after that.
OptionParser::Parts::Parts() {
    app.footer(
        "Outputs (--events, --pictures, --workdir) are checked before the first kickoff: an empty\n"
        "name, a missing or unwritable folder, a read-only file (refused as a shell redirect refuses\n"
        "it), a folder where a file goes, two outputs on one path, an output inside --workdir and an\n"
        "output that is one of the command's inputs (--shrink, --carry, --replay, --plan, --plugin,\n"
        "--relay, the libraries found), however it is spelled or linked, are refused. So are a\n"
        "plugin or a relay that does not load as the host loads it, or is not the part it is given\n"
        "as, with the system's reason. A regular file is written beside itself and renamed into\n"
        "place once the run is over; a symbolic link is followed and its target replaced (the link\n"
        "stays); a FIFO, a device or /dev/stdout is written directly. Nothing is deleted but what the\n"
        "simulator made: its temporary folder, a new --workdir with the folders made on the way to it.\n"
        "Exit status: 0 every check held; 1 a check broke; 2 bad usage or an input/output failure\n"
        "(a failed write stops the run and is never a verdict); 128 + N stopped by signal N (130\n"
        "SIGINT, 141 SIGPIPE, 143 SIGTERM), after cleaning up.\n"
        "--seed repeats everything the simulator draws (each shot's end, aim and target, each relay\n"
        "fault): every draw depends only on the seed and its place (kickoff, shot, message). The\n"
        "plugin draws its goal spots from the operating system's random source, as in the game, so\n"
        "spots, and the coordinates that follow them, differ from run to run.");

    // capture_default_str turns the field's present value into text, here and below. As no command
    // line has been read yet, that is the value SimOptions starts with, so a default is written in
    // one place only.
    app.add_option("--games", options.games, "Games in the match: the match host's and the clients'")
        ->check(WholeNumber(1, 16))->capture_default_str();
    // The whole int range is accepted, so that a match in a playlist where the plugin does not act
    // online can be played too.
    app.add_option("--playlist", options.playlistId,
                   "Playlist id of the online match (the plugin acts online only in playlist 24)")
        ->check(WholeNumber(kIntLowest, kIntHighest))->capture_default_str();
    app.add_option("--kickoffs", options.kickoffs, "Kickoffs to play")
        ->check(WholeNumber(0, 1000000))->capture_default_str();
    app.add_option("--shots", options.shotsPerKickoff,
                   "Shots per kickoff; a goal ends the kickoff early")
        ->check(WholeNumber(0, 1000))->capture_default_str();
    // Only taken as text here: the numbers are bounded by --kickoffs, which may stand later on the
    // line, so Parse reads the list once everything is known.
    app.add_option("--play-kickoffs", playKickoffs,
                   "Play only these kickoffs of the run, by number (for example 3,7): each plays as it "
                   "does in the whole run (its shots, views and changes); what --shrink cuts a run to");
    // The check sees the text before the callback makes a path of it, so a name that fails never
    // reaches the field.
    PathOption(app, "--carry", options.carryFile,
                   "Hand the relay the match host's contents this events file recorded, kickoff by "
                   "kickoff, in place of the plugin's own draws (as --shrink does)")
        ->check(ExistingFile());
    app.add_option("--views", options.views,
                   "At each kickoff's end, judge every game's outlines also from this many cameras drawn "
                   "from the seed: in the field, close to a back wall, with a goal at the view's edge, "
                   "behind the ball, overview, orbit")
        ->check(WholeNumber(0, 64))->capture_default_str();
    app.add_option("--changes", options.changeRate,
                   "The chance that a kickoff has a setting (a switch, the outlines, slices, width or "
                   "colour) changed between two of its shots, through a game's console or with a click on "
                   "its settings page, or the plugin's object created again in its library kept loaded, "
                   "or its library closed and opened again, judged from the tick it takes effect")
        ->check(FiniteNumber(0.0, 1.0))->capture_default_str();
    app.add_option("--kickoff-interval", options.kickoffInterval,
                   "Simulated seconds from one kickoff countdown to the next, delivered or not; 0: "
                   "the next countdown once this kickoff's shots are over")
        ->check(FiniteNumber(0.0, 3600.0))->capture_default_str();
    // The upper bound is the largest 32-bit unsigned number; it fits the validator's 64-bit signed
    // bounds.
    app.add_option("--seed", options.seed,
                   "Seed of everything the simulator draws (shots, relay faults); the plugin draws "
                   "its goal spots from the system's random source")
        ->check(WholeNumber(0, 4294967295LL))->capture_default_str();
    app.add_option("--flit-post-blue", options.blueSwitch,
                   "flit_post_blue in the match host's game: 1 relocates the goal at the positive-Y "
                   "end (\"" + PageLabelOf("flit_post_blue") + "\")")
        ->check(YesNo())->capture_default_str();
    app.add_option("--flit-post-orange", options.orangeSwitch,
                   "flit_post_orange in the match host's game: 1 relocates the goal at the "
                   "negative-Y end (\"" + PageLabelOf("flit_post_orange") + "\")")
        ->check(YesNo())->capture_default_str();
    app.add_option("--render", options.renderGoals,
                   "flit_post_render in every game: 1 draws the relocated goals, and the simulator "
                   "checks each game's outlines against its delivered messages")
        ->check(YesNo())->capture_default_str();
    app.add_option("--line-color", options.lineColor, "flit_post_line_color in every game, #RRGGBBAA")
        ->check(ColourText())->capture_default_str();
    app.add_option("--back-wall", options.backWall, "flit_post_back in every game")
        ->check(WholeNumber(kIntLowest, kIntHighest))->capture_default_str();
    // "none" is no row of the table, so it is added by hand to the names accepted.
    std::vector<std::string> profileNames = {"none"};
    for (const RelayFaultProfile& profile : kRelayFaultProfiles) profileNames.emplace_back(profile.name);
    // default_str sets only the text shown and recorded. The field itself is not touched by it and
    // keeps what SimOptions gives it until the option is typed.
    app.add_option("--fault-profile", options.faultProfile,
                   "Relay fault preset: " + ProfilesHelp() + "; fault options given as well win")
        ->check(CLI::IsMember(profileNames))->default_str("none");
    // One option for each row, bound through the row's member pointer. ApplyProfile looks the
    // options up by the same names, so a new kind of fault in the table gets its option, its help
    // and its place in the presets without a change here.
    for (const RelayFaultKind& kind : kRelayFaultKinds)
        app.add_option(kind.option, options.faults.*kind.rate, kind.help)
            ->check(FiniteNumber(0.0, 1.0))->capture_default_str();
    // At 120 ticks a second, the highest value, 1200, is a delay of 10 seconds.
    app.add_option("--max-delay", options.faults.maxDelayTicks, "Relay: longest delay, in ticks (1/120 s)")
        ->check(WholeNumber(1, 1200))->capture_default_str();
    app.add_option("--faults-until", options.faultsUntil,
                   "Relay faults for the first N kickoffs only, then none: shows how many kickoffs "
                   "the games take to agree again")
        ->check(WholeNumber(0, 1000000))->default_str("every kickoff");
    app.add_option("--forge-senders", options.forgeSenders,
                   "Relay: 1 also hands every game, at each kickoff, goal messages forged from senders "
                   "its rules refuse (another game's player, one who left, a car, the ball, 0, none, "
                   "and in the match host's game any player but its own); no game's goals may change")
        ->check(YesNo())->capture_default_str();
    app.add_option("--malformed-messages", options.malformedMessages,
                   "Relay: 1 also hands every game, at each kickoff and from the match host's player, goal "
                   "messages in forms the plugin never writes (numbers with blanks, signs or text around "
                   "them, bad team letters, missing or too large numbers, no z, unknown kinds); each game "
                   "must read them as the rules say and log the rules' error lines")
        ->check(YesNo())->capture_default_str();
    // Either validator may accept the text: the word "never" or a finite number. Infinity typed as
    // a number is refused, and Parse gives that value to "never" alone. "at start" is only shown;
    // it is not a value that can be typed.
    app.add_option("--relay-after", relayAfter,
                   "The relay plugin is missing at the start of the match and its package appears after "
                   "this many simulated seconds, or never; checks the plugin's relay search from the "
                   "commands each host receives")
        ->check(CLI::IsMember({"never"}) | FiniteNumber(0.0, 3600.0))->default_str("at start");
    app.add_option("--log-level", options.netcodeLogLevel,
                   "NETCODE_Log_Level in every game: 0 quiet, 1 relay connection lines, 3 every message")
        ->check(WholeNumber(kIntLowest, kIntHighest))->capture_default_str();
    // Kept in a variable because the options that follow need it or exclude it.
    CLI::Option* pictures = PathOption(app, "--pictures", options.picturesDir,
                   "Write PNG pictures of what the players see into this folder, and one of the first "
                   "violation of each kind in each kickoff (a finding's picture); with --recheck, each "
                   "rechecked file's in a folder of its own");
    app.add_option("--picture-kickoffs", options.pictureKickoffs,
                   "With --pictures: how many kickoffs to picture")
        ->check(WholeNumber(0, 1000))->capture_default_str()->needs(pictures);
    app.add_flag("--animate", options.animate,
                 "With --pictures: each pictured shot also as an animated GIF, from the kick to the outcome")
        ->needs(pictures);
    // Its keys as the window's own help panel lists them, from the window's table.
    app.add_flag("--window", options.window, "Play live in a window; its keys: " + window::WindowKeysHelp())
        // The pictures' renderer and the window would both draw the host's settings windows; in the
        // window the user starts kickoffs and shots, so counts of them do not apply (a kickoff
        // interval and --faults-until do: the window keeps the rhythm and stops the faults).
        ->excludes(pictures)
        ->excludes("--kickoffs")
        ->excludes("--shots");
    PathOption(app, "--events", options.eventsFile,
                   "Write a header, every kickoff, sent and delivered message, shot and outcome as JSON "
                   "lines to this file (see Outputs below); --replay plays the run again from it");
    // 16 is the most games a match can have. Whether the game is in this match depends on --games,
    // so Parse looks at that after the whole line is read.
    app.add_option("--console", options.showConsole,
                   "Print a game's host console at the end (its newest lines): N for game N, -1 for all")
        ->check(WholeNumber(-1, 16))->capture_default_str();
    app.add_flag("--quiet", options.quiet, "Print only the totals");
    // The leading "!" makes the flag store false: typing --no-progress clears options.progress,
    // and leaving it out keeps the default.
    app.add_flag("!--no-progress", options.progress, "No progress on standard error");
    PathOption(app, "--workdir", options.workDir,
                   "Folder for the games' host folders; it must be new or empty (default: a fresh "
                   "temporary folder, removed at the end: in TMPDIR when set, else in memory in /dev/shm on Linux)");
    app.add_flag("--keep-workdir", options.keepWorkDir, "Keep the host folders after the run");
    PathOption(app, "--plugin", options.pluginFile,
                   "The Flitpost plugin library every game installs, to judge a plugin built elsewhere "
                   "(default: the one beside this program, else in a plugins folder beside it, else the "
                   "one built with it)")
        ->check(ExistingFile());
    PathOption(app, "--relay", options.relayFile,
               "The relay plugin library every game's package store offers (default: looked for as "
               "--plugin's is)")
        ->check(ExistingFile());
    app.add_flag("--check", options.check, CheckHelp());
    app.add_flag(
        "--swarm", options.swarm,
        "Search at random: play run after run, each drawn from its own seed (from --seed, the master "
        "seed), each leaving out a random share of the features, on --jobs cores; the first run that "
        "breaks ends the search with its events file kept in --failures and the command that replays it; "
        "takes " + TakenList(kModeOptions[1]) + " only");
    PathOption(app, "--shrink", options.shrinkFile,
                   "Shrink the failing run this events file recorded: search for the smallest run of its plan "
                   "(fewer kickoffs, games, shots, milder faults) that breaks the same way, and write it to "
                   "--events (default: FILE's name with .shrunk.jsonl, in the current folder); takes " +
                       TakenList(kModeOptions[2]) + " only")
        ->check(ExistingFile());
    // ExistingPath rather than ExistingFile, since a folder of events files is accepted as well.
    PathOption(app, "--recheck", options.recheckPath,
               "Play the run this events file recorded (its plan, with the relay contents it carried), or each "
               "one a folder holds, against the plugin as it is now: exit 0 every check held (the fault is "
               "fixed), 1 one broke (with the violation, and whether it is the recorded one); takes " +
                   TakenList(kModeOptions[3]) + " only")
        ->check(CLI::ExistingPath);
    app.add_option("--runs", options.runs, "With --swarm: how many runs to play at most")
        ->check(WholeNumber(1, 100000000))->capture_default_str();
    // No default is captured, so the help says in words what happens without it, and the value
    // recorded is empty.
    app.add_option("--jobs", options.jobs,
                   "With --swarm or --shrink: runs played at once (default: every core this process may run on)")
        ->check(WholeNumber(1, 1024));
    app.add_option("--max-seconds", options.maxSeconds,
                   "With --swarm or --shrink: start no run after this many seconds (0: no bound)")
        ->check(FiniteNumber(0.0, 1e9))->capture_default_str();
    app.add_flag("--keep-going", options.keepGoing, "With --swarm: play every run, past the first that breaks, and keep every finding's events file in --failures");
    // "0/1", the one shard of one, is what is shown. The text itself stays empty when the option
    // is not typed, which lets ResolveShard tell that from a typed 0/1.
    app.add_option("--shard", shard,
                   "With --swarm: play only the runs numbered K modulo N of the master seed's --runs (K from 0 to "
                   "N - 1, as Bazel and GoogleTest count), so that N machines play one search together; default: "
                   "the test runner's TEST_SHARD_INDEX and TEST_TOTAL_SHARDS (Bazel) or GTEST_SHARD_INDEX and "
                   "GTEST_TOTAL_SHARDS (GoogleTest) when set")
        ->default_str("0/1");
    // The lowest value is above zero, so unlike --max-seconds there is no 0 for "no limit".
    app.add_option("--run-timeout", options.runTimeout,
                   "Stop a run that has not ended after this many seconds and report it as hung (a violation of "
                   "kind hang, in the kickoff it was in): a plugin's hook that never returns. A run that is only long "
                   "stops at a point of its own and records it, and its replay and recheck stop there too. With --swarm "
                   "and --shrink, each run's limit; a replay takes the recorded run's unless given")
        ->check(FiniteNumber(0.001, 1e9))
        ->default_str("300, and 3 more for each kickoff of each game")
        ->excludes("--window");
    PathOption(app, "--failures", options.failuresDir,
                   "With --check or --swarm: the folder where a run that breaks leaves its events file "
                   "(default: the current folder)");
    PathOption(app, "--junit", options.junitFile,
                   "With --check, --swarm or --recheck: a JUnit XML report, a test case per scenario, run or "
                   "rechecked file");

    plan = PathOption(
        app, "--plan", options.planFile,
        "Play the plan this file holds (its match's setup, seed, and each kickoff with its shots, views and "
        "change), as --swarm and --shrink hand each run they play to a process of its own")
        ->check(ExistingFile());
    replay = PathOption(
        app, "--replay", options.replayFile,
        "Play again the run this events file recorded, with its options and seed, handing every game "
        "the messages it was handed; each record is compared with the recorded one as it is made and "
        "the first difference stops the run (exit 1). Takes " + TakenByReplayList() + " only");
    // Must stay last: an option registered after this would not be in the list, and a default text
    // changed for one command line would stay for the next. The pointers remain good as long as
    // the app does.
    for (CLI::Option* option : app.get_options()) shownDefaults.emplace_back(option, option->get_default_str());
}

// Returns nothing when the run is to go on, else the status to exit with, its message already
// printed. Each check relies on those before it, so the order is part of the rules: single values
// first, then the modes, the plan and the replay, then the values that need a second reading.
std::optional<int> OptionParser::Parts::Parse(int argc, char** argv) {
    // Every command line starts from the defaults, whatever the one before it set.
    options = SimOptions{};
    // Emptied by hand, since they are not part of SimOptions. A list left from an earlier line
    // would otherwise be taken as typed on this one.
    playKickoffs.clear();
    relayAfter.clear();
    shard.clear();
    // Takes back what ApplyProfile did: after a line with a preset, the next one without it would
    // show and record the preset's rates as its defaults.
    for (const auto& [option, shown] : shownDefaults) option->default_str(shown);
    // Forgets the counts and results of the line before; the checks below go by these counts.
    app.clear();
    // --help wins over anything else on the line, whatever is wrong with it.
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        // What follows "--" is no option, so a --help there does not ask for help.
        if (argument == "--") break;
        // The whole argument must match, but its place does not matter: in "--events --help" it
        // asks for help too, rather than naming the file.
        if (argument == "--help" || argument == "-h") {
            // Prints the help. The number exit returns is dropped, here and in the handlers below,
            // in favour of the program's own statuses.
            app.exit(CLI::CallForHelp());
            return kExitHeld;
        }
    }
    try {
        // Validators and callbacks run in here, and a failure of either is thrown. The --console
        // check that follows throws CLI11's own error type, so that it is reported in the same
        // form by the same handler.
        app.parse(argc, argv);
        // The console option is checked against the number of games only once both are known.
        // A replay's games are the recorded run's: checked once those are read.
        if (options.showConsole > options.games && !options.replayFile)
            throw CLI::ValidationError("--console", std::to_string(options.showConsole) + ": the match has only " +
                                                        std::to_string(options.games) + " game" +
                                                        (options.games == 1 ? "" : "s"));
    } catch (const CLI::Success& done) {
        // Success derives from ParseError, so its handler has to stand first; behind the other, a
        // request for help would end as bad usage.
        app.exit(done);
        return kExitHeld;
    } catch (const CLI::ParseError& error) {
        app.exit(error);
        return kExitUsageOrIo;
    }
    // A mode that plays runs of its own sets everything else itself: anything more would be
    // silently overruled.
    for (const ModeOptions& mode : kModeOptions) {
        // count throws for a name that was never registered, and this is outside the try block:
        // every name in kModeOptions and kModeOnlyOptions must be an option of the constructor's.
        if (app.count(mode.mode) == 0) continue;
        for (const CLI::Option* option : app.get_options()) {
            if (option->count() == 0 || option->get_lnames().empty()) continue;
            // The first long name stands for the option in the tables and in the messages. Options
            // are visited as registered, so with several misfits the one registered first is
            // named, not the one typed first.
            const std::string name = "--" + option->get_lnames().front();
            if (name == mode.mode) continue;
            // Looked at before the list of options taken, so that two modes get a message about
            // modes: --check with --swarm is told that they exclude each other, not that the check
            // scenarios set --swarm.
            if (std::find(kModes.begin(), kModes.end(), name) != kModes.end()) {
                std::fprintf(stderr, "flitpost-sim: %s and %s exclude each other: %s each choose what is played; give one\n",
                             mode.mode, name.c_str(), ModesList().c_str());
                return kExitUsageOrIo;
            }
            if (std::find_if(mode.takes.begin(), mode.takes.end(), [&name](const char* taken) { return name == taken; }) !=
                mode.takes.end())
                continue;
            // For "--check --games 4" this prints that --games cannot be combined with --check:
            // the check scenarios set it themselves.
            std::fprintf(stderr, "flitpost-sim: %s cannot be combined with %s: %s\n", name.c_str(), mode.mode, mode.why);
            return kExitUsageOrIo;
        }
    }
    // The other direction: an option that means something only within a mode, typed without one.
    // "--jobs 4" alone is told that --jobs is for --swarm and --shrink.
    for (const ModeOnlyOption& only : kModeOnlyOptions) {
        if (app.count(only.option) == 0) continue;
        std::string modes;
        bool inMode = false;
        // Runs to the end even once a mode is found, because the same loop builds the list for the
        // message.
        for (size_t i = 0; i < only.modes.size(); ++i) {
            inMode = inMode || app.count(only.modes[i]) > 0;
            modes += std::string(i == 0 ? "" : i + 1 == only.modes.size() ? " and " : ", ") + only.modes[i];
        }
        if (inMode) continue;
        std::fprintf(stderr, "flitpost-sim: %s is for %s, which play runs of their own\n", only.option, modes.c_str());
        return kExitUsageOrIo;
    }
    // Asked only for a search, so shard variables a test runner has set do not matter to other
    // runs. The environment is handed over as a function, and a returned text is the reason for
    // refusing.
    if (options.swarm)
        if (const auto why = ResolveShard(shard, [](const char* name) { return std::getenv(name); }, options)) {
            std::fprintf(stderr, "flitpost-sim: %s\n", why->c_str());
            return kExitUsageOrIo;
        }
    // The shrunk run goes beside where the user is, named after the run it comes from.
    if (options.shrinkFile && !options.eventsFile)
        options.eventsFile = std::filesystem::u8path(options.shrinkFile->stem().string() + ".shrunk.jsonl");
    // kModeOptions has no row for --plan or --replay, so what may stand beside them is settled
    // here and in the next block. A plan that passes goes on to the steps below like an ordinary
    // run.
    if (plan->count() > 0) {
        // The plan says all of that itself; the window plays what its user asks, not a plan.
        for (const CLI::Option* option : app.get_options()) {
            if (option->count() == 0 || option->get_lnames().empty()) continue;
            const std::string name = "--" + option->get_lnames().front();
            // --window is named by itself because it says who plays, not what the plan sets.
            if (name != "--window" && !SetByPlan(name)) continue;
            std::fprintf(stderr, "flitpost-sim: %s cannot be combined with --plan: the plan sets what is played\n",
                         name.c_str());
            return kExitUsageOrIo;
        }
    }
    if (replay->count() > 0) {
        // Anything more would play another run than the one recorded.
        for (const CLI::Option* option : app.get_options()) {
            if (option->count() == 0 || option->get_lnames().empty()) continue;
            const std::string name = "--" + option->get_lnames().front();
            if (name == "--replay" || TakenByReplay(name)) continue;
            std::fprintf(stderr, "flitpost-sim: %s cannot be combined with --replay: a replay plays the recorded "
                                 "run's options; only those that change what is shown or written may be given\n",
                         name.c_str());
            return kExitUsageOrIo;
        }
        // The command line is read again, by the replay's parser, with the recorded run's file.
        // Nothing below is done for a replay here: no kickoff list, no preset, no recorded values.
        return ParseReplayOptions(argc, argv, *options.replayFile, options);
    }
    if (!playKickoffs.empty()) {
        // Whole numbers from 1 to --kickoffs, each after the one before.
        std::string rest = playKickoffs;
        // The bound includes the end of the text, so a trailing comma gives one more, empty word
        // and is refused. "3,7" gives "3" at 0 and "7" at 2, then at becomes 4, past the length of
        // 3, and the loop ends.
        for (size_t at = 0; at <= rest.size();) {
            // Without another comma find gives npos, which min turns into the end of the text.
            const size_t comma = std::min(rest.find(',', at), rest.size());
            const std::string word = rest.substr(at, comma - at);
            // Seven digits are enough for the highest --kickoffs, 1000000, and keep stoi from
            // overflowing. Blanks and signs are refused with everything else that is no digit.
            const bool digits = !word.empty() && word.size() <= 7 && word.find_first_not_of("0123456789") == std::string::npos;
            // 0 stands for a word that is no number; being below 1, it is refused by the same test
            // as a number out of range.
            const int number = digits ? std::stoi(word) : 0;
            // Strictly rising, so "7,3" and the repeat in "3,3" are both refused, and the finished
            // list is sorted without duplicates.
            if (number < 1 || number > options.kickoffs ||
                (!options.playKickoffs.empty() && number <= options.playKickoffs.back())) {
                std::fprintf(stderr, "flitpost-sim: --play-kickoffs %s: kickoff numbers from 1 to %d (--kickoffs), "
                                     "each greater than the one before, separated by commas\n",
                             playKickoffs.c_str(), options.kickoffs);
                return kExitUsageOrIo;
            }
            options.playKickoffs.push_back(number);
            at = comma + 1;
        }
    }
    // Infinity lets "never" be an ordinary delay that no clock reaches. stod gets only text that
    // the option's validator has accepted as a finite number.
    if (!relayAfter.empty())
        options.relayAfter = relayAfter == "never" ? std::numeric_limits<double>::infinity() : std::stod(relayAfter);
    // Leaves one form for "no preset", the empty name. RecordValues goes by the typed text, so a
    // typed "none" is still recorded as such.
    if (options.faultProfile == "none") options.faultProfile.clear();
    // Only after the parse, since the counts tell it which options were typed, and before
    // RecordValues, which takes over the default texts it changes.
    ApplyProfile(app, options);
    RecordValues(app, options);
    return std::nullopt;
}

OptionParser::OptionParser() : parts_(std::make_unique<Parts>()) {}

// Defined here, where Parts is complete: the unique_ptr could not delete it where it is only
// declared.
OptionParser::~OptionParser() = default;

// The caller's options are replaced whole, also when a status is returned, so they may then hold a
// half-read line. They are copied, not moved out, because the parser's own object is used again
// for the next line.
std::optional<int> OptionParser::Parse(int argc, char** argv, SimOptions& options) {
    const std::optional<int> stop = parts_->Parse(argc, argv);
    options = parts_->options;
    return stop;
}

// For a single command line: builds the whole option set and drops it afterwards. A caller with
// many lines to read keeps one OptionParser instead.
std::optional<int> ParseOptions(int argc, char** argv, SimOptions& options) {
    return OptionParser().Parse(argc, argv, options);
}

}  // namespace sim
