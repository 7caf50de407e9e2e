#pragma once
// What a simulator run plays and reports, as set on the command line.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace sim {

struct RelayFaultRates {
    double loss = 0.0;
    double duplication = 0.0;
    double reordering = 0.0;
    double delay = 0.0;
    int maxDelayTicks = 30;

    bool Any() const { return loss > 0 || duplication > 0 || reordering > 0 || delay > 0; }
};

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
    RelayFaultRates faults;
    int netcodeLogLevel = 1;  // NETCODE_Log_Level
    std::optional<std::filesystem::path> picturesDir;
    int pictureKickoffs = 1;  // kickoffs whose moments are pictured
    std::optional<std::filesystem::path> eventsFile;
    // Games whose host console is printed at the end: 0 none, -1 all, N that game.
    int showConsole = 0;
    bool progress = true;
    bool quiet = false;       // only the totals
    std::optional<std::filesystem::path> workDir;  // where the games' host folders go
    bool keepWorkDir = false;
};

// Parses the command line. Returns the exit code to stop with (help, or a usage error), or nothing
// to go on.
std::optional<int> ParseOptions(int argc, char** argv, SimOptions& options);

}  // namespace sim
