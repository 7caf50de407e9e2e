// The flitpost-sim program as a user runs it: exit status, summary and event file.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>
#include <sys/wait.h>

#include "support/TempFolder.h"

namespace {

struct ProgramRun {
    int status = -1;
    std::string output;
};

ProgramRun RunSim(const std::string& arguments) {
    ProgramRun run;
    const std::string command = std::string(FLITPOST_SIM_PATH) + " --no-progress " + arguments + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return run;
    char buffer[4096];
    while (size_t n = fread(buffer, 1, sizeof buffer, pipe)) run.output.append(buffer, n);
    const int raw = pclose(pipe);
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return run;
}

// The number on the summary line that starts with `label`.
int SummaryCount(const std::string& output, const std::string& label) {
    const size_t at = output.find("\n  " + label);
    if (at == std::string::npos) return -1;
    std::istringstream line(output.substr(at + 3 + label.size()));
    int count = -1;
    line >> count;
    return count;
}

TEST(SimProgramTest, ShortDefaultRunExitsZeroAndItsSummaryMatchesItsEvents) {
    TempFolder folder("sim-program");
    const std::string events = (folder.path() / "events.jsonl").string();
    const ProgramRun run = RunSim("--kickoffs 4 --events " + events);
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("All invariants held."), std::string::npos) << run.output;

    std::ifstream in(events);
    std::map<std::string, int> kinds;
    std::map<std::string, int> outcomes;
    nlohmann::json summary;
    std::string line;
    while (std::getline(in, line)) {
        const nlohmann::json event = nlohmann::json::parse(line);
        ++kinds[event.at("event").get<std::string>()];
        if (event["event"] == "outcome") ++outcomes[event.at("outcome").get<std::string>()];
        if (event["event"] == "summary") summary = event;
        if (event["event"] == "kickoff") {
            EXPECT_TRUE(event.at("agree").get<bool>());
            EXPECT_EQ(event.at("games").size(), 3u);
        }
    }
    EXPECT_EQ(kinds["kickoff"], 4);
    EXPECT_EQ(kinds["delivery"], 4);
    EXPECT_EQ(kinds["shot"], kinds["outcome"]);
    EXPECT_EQ(kinds["summary"], 1);
    EXPECT_EQ(kinds["violation"], 0);
    ASSERT_FALSE(summary.is_null());
    EXPECT_EQ(summary.at("shots").get<int>(), kinds["shot"]);

    const std::map<std::string, std::string> labels = {
        {"relocated_goal", "scored through the relocated goal"},
        {"goal_mouth_goal", "scored in the game's own goal mouth"},
        {"sent_back", "sent back by the plugin"},
        {"wall_bounce", "bounced off the back wall"},
        {"none", "did not reach the back wall"}};
    for (const auto& [key, label] : labels) {
        SCOPED_TRACE(key);
        EXPECT_EQ(SummaryCount(run.output, label), outcomes[key]);
        EXPECT_EQ(summary.at("outcomes").at(key).get<int>(), outcomes[key]);
    }
}

TEST(SimProgramTest, BrokenInvariantGivesExitStatusOne) {
    const ProgramRun run = RunSim("--kickoffs 2 --back-wall 5200 --quiet");
    EXPECT_EQ(run.status, 1) << run.output;
    EXPECT_NE(run.output.find("BROKEN"), std::string::npos) << run.output;
}

TEST(SimProgramTest, BadOptionIsAUsageError) {
    const ProgramRun run = RunSim("--games 0");
    EXPECT_NE(run.status, 0);
    EXPECT_EQ(run.output.find("Totals"), std::string::npos);
}

}  // namespace
