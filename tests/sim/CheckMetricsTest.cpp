// The checks' metrics by name: each check counts only what its table declares, the tally sums them
// by key, and the summary record, the report's totals and docs/events-file.md list every one of
// them, whichever checks the run played, beside the run's own totals and nothing else.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "SimTestSupport.h"
#include "checks/OutlineCheck.h"
#include "checks/ProbeCheck.h"
#include "checks/SpotCheck.h"
#include "record/EventLines.h"
#include "record/RecordKinds.h"
#include "report/TerminalReport.h"
#include "run/RunChecks.h"
#include "run/RunTally.h"

// Named, not anonymous: the unity build puts several test files in one translation unit.
namespace check_metrics_test {

using nlohmann::json;

// The summary's keys that are the run's own totals, not any check's.
std::set<std::string> RunsOwnKeys() {
    std::set<std::string> keys{"event", "spot_uniformity"};
    std::istringstream row(sim::RecordRow(sim::RecordKind::Summary).keys);
    for (std::string key; row >> key;) keys.insert(key);
    return keys;
}

std::set<std::string> SummaryKeys(const std::string& line) {
    const json summary = json::parse(line);
    std::set<std::string> keys;
    for (const auto& [key, value] : summary.items()) keys.insert(key);
    return keys;
}

TEST(CheckMetricsTest, EachCheckCountsWhatItsTableDeclaresUnderKeysOfItsOwn) {
    const std::set<std::string> own = RunsOwnKeys();
    std::set<std::string> declared;
    for (const sim::RunCheck& row : sim::kRunChecks) {
        SCOPED_TRACE(row.name);
        for (const sim::MetricName& metric : row.metrics) {
            EXPECT_TRUE(declared.insert(metric.key).second) << metric.key << " declared by two checks";
            EXPECT_EQ(own.count(metric.key), 0u) << metric.key << " is the run's own total too";
            if (metric.violations) {
                EXPECT_EQ(metric.words, nullptr) << "the report counts violations by kind";
            }
        }
        // Checks fed by what only some runs make are not made here; none of them counts anything itself.
        if (row.needs != sim::CheckNeeds::Nothing) {
            for (const sim::MetricName& metric : row.metrics) EXPECT_TRUE(metric.violations) << metric.key;
            continue;
        }
        for (const sim::Metric& counted : row.make({})->Metrics()) {
            bool inTable = false;
            for (const sim::MetricName& metric : row.metrics)
                inTable = inTable || (std::string_view(metric.key) == counted.name.key && !metric.violations);
            EXPECT_TRUE(inTable) << counted.name.key << " is not a count of its table";
        }
    }
    EXPECT_EQ(declared.size(), sim::CheckMetricNames().size());
}

// The tally adds what several checks count under one key, and takes a count of violations from the
// violations of its kind, which no check reports.
TEST(CheckMetricsTest, TheTallySumsByKeyAndCountsViolationsByKind) {
    sim::RunTally tally;
    sim::Violation outline;
    outline.kind = sim::Violation::Kind::Outline;
    sim::Violation probe;
    probe.kind = sim::Violation::Kind::Probe;
    for (const sim::Violation* violation : {&outline, &probe, &outline}) tally.OnViolation(*violation);
    sim::RunEnd end;
    end.metrics = {{sim::ProbeCheck::kProbes, 3},
                   {sim::OutlineCheck::kFramesJudged, 5},
                   {sim::ProbeCheck::kProbes, 4},
                   {sim::OutlineCheck::kMismatches, 100}};
    tally.End(end);
    const sim::Totals& totals = tally.totals();
    EXPECT_EQ(totals.Count(sim::ProbeCheck::kProbes), 7);
    EXPECT_EQ(totals.Count(sim::OutlineCheck::kFramesJudged), 5);
    EXPECT_EQ(totals.Count(sim::OutlineCheck::kMismatches), 2) << "the violations of its kind, not a check's count";
    EXPECT_EQ(totals.Count(sim::SpotCheck::kSpotsChecked), 0) << "no check counted it";

    const json summary = json::parse(sim::SummaryLine(totals));
    EXPECT_EQ(summary.at("probes"), 7);
    EXPECT_EQ(summary.at("frames_judged"), 5);
    EXPECT_EQ(summary.at("outline_mismatches"), 2);
    EXPECT_EQ(summary.at("spots_checked"), 0);
}

// A run of every check a plain run plays: each metric is in its summary with the run's count, and
// each metric with words has its line in the report's totals with the same count.
TEST(CheckMetricsTest, TheSummaryAndTheReportListEveryMetric) {
    SimRun run(SmallRun(2));
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> out(std::tmpfile(), &std::fclose);
    ASSERT_NE(out, nullptr);
    sim::TerminalReport report(SmallRun(2), out.get(), nullptr);
    run.runner().AddObserver(&report);
    const sim::Totals totals = run.Run();

    std::rewind(out.get());
    std::string text;
    for (char buffer[4096]; std::fgets(buffer, sizeof buffer, out.get()) != nullptr;) text += buffer;
    const std::string line = sim::SummaryLine(totals);
    const json summary = json::parse(line);
    std::set<std::string> allowed = RunsOwnKeys();
    for (const sim::MetricName& metric : sim::CheckMetricNames()) {
        SCOPED_TRACE(metric.key);
        allowed.insert(metric.key);
        ASSERT_TRUE(summary.contains(metric.key));
        EXPECT_EQ(summary.at(metric.key), totals.Count(metric));
        if (metric.words == nullptr) continue;
        char expected[128];
        std::snprintf(expected, sizeof expected, "\n  %-40s %d\n", metric.words, totals.Count(metric));
        EXPECT_NE(text.find(expected), std::string::npos) << text;
    }
    for (const std::string& key : SummaryKeys(line)) EXPECT_EQ(allowed.count(key), 1u) << key << " no check declares";
    // What a plain run counts reaches the totals.
    for (const sim::MetricName& metric : {sim::ProbeCheck::kProbes, sim::OutlineCheck::kFramesJudged,
                                         sim::SpotCheck::kSpotsChecked})
        EXPECT_GT(totals.Count(metric), 0) << metric.key;
}

#ifdef FLITPOST_DOCS_DIR
TEST(CheckMetricsTest, TheEventsFileDocNamesEveryMetricInTheSummaryRow) {
    std::ifstream in(std::string(FLITPOST_DOCS_DIR) + "/events-file.md");
    ASSERT_TRUE(in) << "cannot read docs/events-file.md";
    std::string row;
    for (std::string line; std::getline(in, line);)
        if (line.rfind("| `summary` |", 0) == 0) row = line;
    ASSERT_FALSE(row.empty()) << "docs/events-file.md has no summary row";
    for (const sim::MetricName& metric : sim::CheckMetricNames())
        EXPECT_NE(row.find("`" + std::string(metric.key) + "`"), std::string::npos)
            << "docs/events-file.md's summary row should name " << metric.key;
}
#endif

}  // namespace check_metrics_test
