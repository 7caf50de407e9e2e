// The docs list what the program's own tables hold: a row added to a table and not to its doc (or
// the other way round) fails here, naming the doc.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <string>

#include "checks/Violation.h"
#include "record/RecordKinds.h"
#include "run/CheckScenarios.h"

namespace {

// The first column's `name` of each row of the first table after the line that starts with
// `heading` in docs/`doc`.
std::set<std::string> FirstColumn(const std::string& doc, const std::string& heading) {
    std::ifstream in(std::string(FLITPOST_DOCS_DIR) + "/" + doc);
    EXPECT_TRUE(in) << "cannot read docs/" << doc;
    std::set<std::string> names;
    std::string line;
    bool underHeading = false;
    bool inTable = false;
    while (std::getline(in, line)) {
        if (!underHeading) {
            underHeading = line.rfind(heading, 0) == 0;
            continue;
        }
        if (line.rfind("| `", 0) == 0) {
            inTable = true;
            const size_t end = line.find('`', 3);
            if (end != std::string::npos) names.insert(line.substr(3, end - 3));
        } else if (inTable && line.rfind("|", 0) != 0) {
            break;
        }
    }
    EXPECT_TRUE(underHeading) << "docs/" << doc << " has no line starting with \"" << heading << "\"";
    return names;
}

TEST(DocsTables, RecordKindsAreTheRecordsTheProgramWrites) {
    std::set<std::string> kinds(std::begin(sim::kRecordKinds), std::end(sim::kRecordKinds));
    EXPECT_EQ(FirstColumn("events-file.md", "## Records"), kinds);
}

TEST(DocsTables, ViolationKindsAreTheChecksKinds) {
    std::set<std::string> kinds;
    for (const sim::ViolationKindRow& row : sim::kViolationKinds) kinds.insert(row.key);
    EXPECT_EQ(FirstColumn("events-file.md", "### Violation kinds"), kinds);
}

TEST(DocsTables, CheckScenariosAreTheSuitesScenarios) {
    std::set<std::string> names;
    for (const sim::CheckScenario& scenario : sim::CheckScenarios()) names.insert(scenario.name);
    EXPECT_EQ(FirstColumn("checks.md", "| Scenario |"), names);
}

}  // namespace
