/*
 * Plays a small match from given options and records what happened, so a test can look at the
 * results afterwards. SimRun builds the match in its own temporary folder, hooks its recorder to
 * the runner, and plays either the plan drawn from its options or one the test hands in. The
 * recorder's lists only grow, so a second Run adds to them.
 */
#pragma once
// A small simulated match for tests, in a temporary folder, with observers that keep every record.
#include <memory>
#include <vector>

#include "match/SimulatedMatch.h"
#include "run/MatchRunner.h"
#include "run/RunObserver.h"
#include "run/RunPlan.h"
#include "support/TempFolder.h"

struct RecordingObserver : sim::RunObserver {
    // Kickoffs as they ended.
    void OnKickoffEnd(sim::SimulatedMatch&, const sim::KickoffRecord& kickoff) override {
        kickoffs.push_back(kickoff);
    }
    void OnOutcome(sim::SimulatedMatch&, const sim::KickoffRecord&, const sim::ShotRecord& shot) override {
        shots.push_back(shot);
    }
    void OnViolation(const sim::Violation& violation) override { violations.push_back(violation); }

    std::vector<sim::KickoffRecord> kickoffs;
    std::vector<sim::ShotRecord> shots;
    std::vector<sim::Violation> violations;
};

inline sim::SimOptions SmallRun(int kickoffs) {
    sim::SimOptions options;
    options.kickoffs = kickoffs;
    options.progress = false;
    return options;
}

class SimRun {
public:
    explicit SimRun(const sim::SimOptions& options,
                    const sim::PluginFiles& plugins = {FLITPOST_MODULE_PATH, NETCODE_MODULE_PATH})
        : options_(options),
          match_(options, plugins, folder_.path()),
          runner_(options, match_) {
        runner_.AddObserver(&recorder);
    }

    // The plan the options draw, or another of the same setup.
    sim::Totals Run() { return runner_.Run(sim::DrawPlan(options_)); }
    sim::Totals Run(const sim::RunPlan& plan) { return runner_.Run(plan); }
    sim::MatchRunner& runner() { return runner_; }
    sim::SimulatedMatch& match() { return match_; }

    RecordingObserver recorder;

private:
    // The order matters: members are built from top to bottom and destroyed in reverse. The match
    // needs the folder's path and the runner needs the match, so each must outlive the next.
    sim::SimOptions options_;
    TempFolder folder_{"sim"};
    sim::SimulatedMatch match_;
    sim::MatchRunner runner_;
};
