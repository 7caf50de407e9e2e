// The docs list what the program's own tables hold: a row added to a table and not to its doc (or
// the other way round) fails here, naming the doc.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>
#include <string>

#include "checks/Violation.h"
#include "record/RecordKinds.h"
#include "run/CheckScenarios.h"
#include "window/WindowKeys.h"

namespace {

// The rows of the first table after the line that starts with `heading` in docs/`doc`: the first
// column's `name`, with the second column's text.
std::map<std::string, std::string> TableRows(const std::string& doc, const std::string& heading) {
    std::ifstream in(std::string(FLITPOST_DOCS_DIR) + "/" + doc);
    EXPECT_TRUE(in) << "cannot read docs/" << doc;
    std::map<std::string, std::string> rows;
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
            if (end == std::string::npos) continue;
            const size_t second = line.find("| ", end);
            const size_t secondEnd = second == std::string::npos ? second : line.find(" |", second + 2);
            rows[line.substr(3, end - 3)] =
                secondEnd == std::string::npos ? std::string() : line.substr(second + 2, secondEnd - second - 2);
        } else if (inTable && line.rfind("|", 0) != 0) {
            break;
        }
    }
    EXPECT_TRUE(underHeading) << "docs/" << doc << " has no line starting with \"" << heading << "\"";
    return rows;
}

std::set<std::string> FirstColumn(const std::string& doc, const std::string& heading) {
    std::set<std::string> names;
    for (const auto& [name, text] : TableRows(doc, heading)) names.insert(name);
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

// The window's help panel, its key handler (a switch over every KeyAction, without a default) and
// docs/window.md all read kWindowKeys: the doc must list every key with the table's words.
TEST(DocsTables, WindowKeysAreTheWindowsKeys) {
    std::map<std::string, std::string> keys;
    for (const sim::window::WindowKey& key : sim::window::kWindowKeys) keys[key.name] = key.does;
    EXPECT_EQ(TableRows("window.md", "## Keys"), keys);
}

TEST(WindowKeys, EachKeyHasOneRowAndShowsInTheHelp) {
    const std::string help = sim::window::WindowKeysHelp();
    for (const sim::window::WindowKey& key : sim::window::kWindowKeys) {
        EXPECT_EQ(sim::window::FindWindowKey(key.code), &key) << key.name << " has a row of its own";
        EXPECT_NE(help.find(std::string(key.shown) + " " + key.help), std::string::npos) << key.name;
    }
    EXPECT_EQ(sim::window::FindWindowKey('Z'), nullptr);
}

}  // namespace
