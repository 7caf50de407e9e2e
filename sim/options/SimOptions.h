#pragma once
// What a simulator run plays and reports, as set on the command line.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "options/RelayFaultTable.h"

namespace sim {

struct SimOptions {
    int games = 3;            // the match host's game and games-1 clients
    int playlistId = 24;
    int kickoffs = 10;
    int shotsPerKickoff = 4;
    std::uint32_t seed = 1;   // the simulator's own choices (shots, relay faults)
    bool blueSwitch = true;   // flit_post_blue: the positive-Y end
    bool orangeSwitch = true; // flit_post_orange: the negative-Y end
    bool renderGoals = true;  // flit_post_render in every game
    std::string lineColor = "#FFD400FF";
    int backWall = 5015;      // flit_post_back in every game
    host::RelayFaults faults;  // the relay's fault rates (RelayFaultTable); its seed is set from `seed`
    std::string faultProfile;  // "", "lossy" or "hostile": preset fault rates
    int faultsUntil = -1;      // faults only for the first N kickoffs; -1: for all of them
    // A relay fault: at every kickoff each game is also handed goal messages from senders its rules
    // refuse, which must change nothing.
    bool forgeSenders = false;
    // At every kickoff each game is also handed, from the match host's player, goal messages in
    // forms the plugin never writes: numbers written otherwise, and contents the rules reject.
    bool malformedMessages = false;
    // The relay's package is offered only this many seconds into the match (infinity: never);
    // nothing: it is installed before the match, as a player's would be.
    std::optional<double> relayAfter;
    // Simulated seconds from one kickoff countdown to the next; 0: the game's own rhythm, the
    // next countdown as soon as this kickoff's shots are over (a goal ends them).
    double kickoffInterval = 0.0;
    // The kickoffs of the plan played, by number (from 1, increasing); empty: 1 to `kickoffs`. Each
    // keeps what its number draws from the seed (its shots, views and changes), so a run cut down
    // to some kickoffs plays them as the whole run did.
    std::vector<int> playKickoffs;
    // A recording whose match host's sent contents are carried into this run, kickoff by kickoff
    // (CarriedContents).
    std::optional<std::filesystem::path> carryFile;
    // At each kickoff's end every game is also judged from this many cameras drawn from the seed,
    // anywhere a player's camera may be (DrawnViews).
    int views = 0;
    // The chance that a kickoff has a setting changed through a game's console between two of its
    // shots (DrawnChanges).
    double changeRate = 0.0;
    int netcodeLogLevel = 1;  // NETCODE_Log_Level
    std::optional<std::filesystem::path> picturesDir;
    int pictureKickoffs = 1;  // kickoffs whose moments are pictured
    std::optional<std::filesystem::path> eventsFile;
    // Games whose host console is printed at the end: 0 none, -1 all, N that game.
    int showConsole = 0;
    bool progress = true;
    bool quiet = false;       // only the totals
    bool window = false;      // play live in a window (flitpost-sim-window)
    bool animate = false;     // with picturesDir: each pictured shot also as an animated GIF
    std::optional<std::filesystem::path> workDir;  // where the games' host folders go
    // The plugin library each game installs; default: the one built beside the simulator.
    std::optional<std::filesystem::path> pluginFile;
    // The relay plugin library the games' package store offers; default: found as the plugin is.
    std::optional<std::filesystem::path> relayFile;
    bool check = false;       // play the named check scenarios in turn (CheckSuite)
    bool keepWorkDir = false;
    // A random search (Swarm): runs drawn from `seed`, the master seed, played on `jobs` cores until
    // `runs` are played, `maxSeconds` pass or (without keepGoing) one breaks.
    bool swarm = false;
    int runs = 100;
    int jobs = 0;  // 0: every core the process may run on
    double maxSeconds = 0.0;  // 0: no bound
    bool keepGoing = false;
    // With --swarm: this search plays only the runs whose number is shardIndex modulo shardCount
    // (--shard K/N, or a test runner's sharding variables, named in shardSource).
    int shardIndex = 0;
    int shardCount = 1;
    std::string shardSource;
    // Bazel's TEST_SHARD_STATUS_FILE: made to say the search shards as it was asked.
    std::optional<std::filesystem::path> shardStatusFile;
    // A run's time limit in seconds (RunTimeLimit): past it the run stops as hung; 0: its plan's
    // default (DefaultRunTimeout).
    double runTimeout = 0.0;
    // Where a failing run's events file is kept (default: the current folder).
    std::optional<std::filesystem::path> failuresDir;
    // Shrink the failing run this events file recorded (Shrink); the result goes to eventsFile.
    std::optional<std::filesystem::path> shrinkFile;
    // A JUnit XML report of --check or --swarm.
    std::optional<std::filesystem::path> junitFile;
    // Play the run each events file recorded (this one, or those of this folder) against the plugin
    // as it is now and judge it afresh (Recheck).
    std::optional<std::filesystem::path> recheckPath;
    // Play the run an events file recorded again, checking every record against it (ReplayCheck).
    std::optional<std::filesystem::path> replayFile;
    // Play the plan this file holds (RunPlan, PlanJson.h): how a search hands a run to the process
    // that plays it.
    std::optional<std::filesystem::path> planFile;

    // Every option by its long name with the value the run uses, in the order of --help.
    std::vector<std::pair<std::string, std::string>> values;

    // How many kickoffs are played: kickoffs 1 to --kickoffs, or those --play-kickoffs lists.
    int KickoffCount() const { return playKickoffs.empty() ? kickoffs : static_cast<int>(playKickoffs.size()); }

    bool FaultsOnAt(int kickoff) const { return AnyRelayFaults(faults) && (faultsUntil < 0 || kickoff <= faultsUntil); }
};

// Sets the rates, the longest delay and the forged senders of `profile`, as --fault-profile does.
void UseFaultProfile(const RelayFaultProfile& profile, SimOptions& options);

}  // namespace sim
