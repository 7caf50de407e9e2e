#pragma once
// The run as JSON lines, one object per kickoff, delivery, shot, outcome and violation, and a
// closing summary, so that others can check a run with their own tools.
#include <fstream>
#include <string>

#include "RunObserver.h"

namespace sim {

class EventLog : public RunObserver {
public:
    // Throws std::runtime_error when the file cannot be written.
    explicit EventLog(const std::string& path);

    void OnKickoff(SimulatedMatch& match, const KickoffRecord& kickoff) override;
    void OnShot(SimulatedMatch& match, const KickoffRecord& kickoff, const ShotRecord& shot) override;
    void OnOutcome(SimulatedMatch& match, const KickoffRecord& kickoff, const ShotRecord& shot) override;
    void OnViolation(const Violation& violation) override;
    void OnFinish(SimulatedMatch& match, const Totals& totals) override;

private:
    std::ofstream out_;
};

}  // namespace sim
