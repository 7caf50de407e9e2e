// The report of a failing run leads to the fault: one planted fault breaks a check at every
// kickoff, and the report shows each kind's first violation under its kickoff's heading and sums
// the kind up in one line at the end, while the events file keeps every violation, a probe
// violation with each point that failed.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "SimProgram.h"
#include "support/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

std::vector<std::string> OutputLines(const std::string& output) {
    std::vector<std::string> lines;
    std::istringstream in(output);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// A run of the plugin with each goal a unit beside where its message put it: its probes and its
// outlines break at every kickoff, in every game.
class PlantedRunReportTest : public testing::Test {
protected:
    void SetUp() override {
        run_ = RunSim("--kickoffs 3 --plugin " PLANTED_PLUGIN_PATH " --events e.jsonl", folder_.path());
        ASSERT_EQ(run_.status, 1) << run_.output;
        for (const json& event : ReadEvents(folder_.path() / "e.jsonl"))
            if (event.value("event", "") == "violation") violations_.push_back(event);
        ASSERT_FALSE(violations_.empty());
    }

    std::map<std::string, int> CountByKind() const {
        std::map<std::string, int> counts;
        for (const json& violation : violations_) ++counts[violation.value("kind", "")];
        return counts;
    }

    TempFolder folder_{"report"};
    ProgramRun run_;
    std::vector<json> violations_;
};

TEST_F(PlantedRunReportTest, ShowsEachKindsFirstViolationUnderItsKickoffsHeading) {
    int heading = 0;
    std::map<int, int> shownPerKickoff;
    int shown = 0;
    const std::regex headingLine(R"(^Kickoff (\d+) \(t = )");
    const std::regex brokenLine(R"(^  BROKEN \(kickoff (\d+)[,)])");
    for (const std::string& line : OutputLines(run_.output)) {
        std::smatch match;
        if (std::regex_search(line, match, headingLine)) heading = std::stoi(match[1]);
        if (!std::regex_search(line, match, brokenLine)) continue;
        ++shown;
        EXPECT_EQ(std::stoi(match[1]), heading) << "under the heading of another kickoff: " << line;
    }
    // The first of each kind in full as it broke; the others are counted, not repeated.
    EXPECT_EQ(shown, static_cast<int>(CountByKind().size())) << run_.output;
    EXPECT_LT(OutputLines(run_.output).size(), 100u) << "buried under its violations:\n" << run_.output;
    EXPECT_NE(run_.output.find("  also in kickoff 2: "), std::string::npos) << run_.output;
}

TEST_F(PlantedRunReportTest, SumsUpEachKindInOneLineWithItsCountKickoffsAndGames) {
    const std::map<std::string, int> counts = CountByKind();
    ASSERT_EQ(counts.count("probe"), 1u) << run_.output;
    ASSERT_EQ(counts.count("outline"), 1u) << run_.output;
    const std::map<std::string, std::string> words{{"probe", "at the probes"}, {"outline", "by what games draw"}};
    const size_t section = run_.output.find("Violations by kind (each one in the events file):\n");
    ASSERT_NE(section, std::string::npos) << run_.output;
    for (const auto& [kind, count] : counts) {
        const std::string line = "\n  " + std::to_string(count) + " " + words.at(kind) +
                                 " (kickoffs 1-3; games 1-3), the first at kickoff 1: game 1";
        EXPECT_NE(run_.output.find(line, section), std::string::npos) << kind << ": " << line << "\n" << run_.output;
    }
}

TEST_F(PlantedRunReportTest, KeepsEveryFailingProbeInTheEventsFile) {
    const std::regex more(R"(\(and at (\d+) more of its probes\)$)");
    int probeViolations = 0;
    for (const json& violation : violations_) {
        const std::string what = violation.value("what", "");
        if (violation.value("kind", "") != "probe") {
            EXPECT_FALSE(violation.contains("probes")) << violation.dump();
            continue;
        }
        ++probeViolations;
        SCOPED_TRACE(what);
        std::smatch match;
        const size_t wanted = std::regex_search(what, match, more) ? 1 + std::stoul(match[1]) : 1;
        ASSERT_TRUE(violation.contains("probes")) << violation.dump();
        const json& probes = violation["probes"];
        ASSERT_EQ(probes.size(), wanted) << "every point the line counts";
        // The first is the one the line names.
        EXPECT_NE(what.find(" plane " + probes[0].value("point", "?") + " "), std::string::npos) << probes[0].dump();
        const int game = std::atoi(what.c_str() + 5);  // "game N: ..."
        for (const json& probe : probes) {
            EXPECT_EQ(probe.value("game", 0), game) << probe.dump();
            EXPECT_TRUE(probe.value("end", "") == "positive_y" || probe.value("end", "") == "negative_y")
                << probe.dump();
            ASSERT_TRUE(probe["at"].is_array() && probe["at"].size() == 3u) << probe.dump();
            EXPECT_FALSE(probe.value("point", "").empty()) << probe.dump();
            EXPECT_FALSE(probe.value("expected", "").empty()) << probe.dump();
            EXPECT_NE(probe.value("outcome", ""), probe.value("expected", "")) << probe.dump();
        }
    }
    EXPECT_GT(probeViolations, 0);
}

// A recording made before probe violations listed their points replays all the same.
TEST_F(PlantedRunReportTest, ARecordingWithoutTheFailingProbesStillReplays) {
    std::string older;
    for (json event : ReadEvents(folder_.path() / "e.jsonl")) {
        if (event.value("event", "") == "violation") event.erase("probes");
        older += event.dump() + "\n";
    }
    WriteFile(folder_.path() / "older.jsonl", older);
    const ProgramRun replay = RunSim("--replay older.jsonl --plugin " PLANTED_PLUGIN_PATH, folder_.path());
    EXPECT_EQ(replay.status, 1) << replay.output;
    EXPECT_NE(replay.output.find("every record as recorded"), std::string::npos) << replay.output;
}

}  // namespace
