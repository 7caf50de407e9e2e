// Windows: a process a run, as StartRun starts it; a run's id is its process's.
#include "explore/RunPlayers.h"

#include <utility>

namespace sim {

struct RunPlayers::Worker {};

RunPlayers::RunPlayers(std::filesystem::path program, PlayInChild play, std::function<int()> stopSignal)
    : program_(std::move(program)), play_(std::move(play)), stopSignal_(std::move(stopSignal)) {}

RunPlayers::~RunPlayers() = default;

int RunPlayers::Start(const std::vector<std::string>& arguments, const std::filesystem::path& output) {
    return StartRun(program_, arguments, output, play_);
}

std::optional<ChildEnd> RunPlayers::WaitForAnyFor(double seconds) { return WaitForAnyChildFor(seconds); }

void RunPlayers::Stop(int run) { StopChild(run); }

void RunPlayers::Kill(int run) { KillChild(run); }

}  // namespace sim
