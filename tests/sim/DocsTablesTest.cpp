// The docs list what the program's own tables hold: a row added to a table and not to its doc (or
// the other way round) fails here, naming the doc.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <algorithm>
#include <cctype>
#include <cmath>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "support/DocsTable.h"
#include "SimProgram.h"
#include "checks/Violation.h"
#include "cli/ModeOptions.h"
#include "explore/InputShares.h"
#include "options/InputTable.h"
#include "record/EventsFormat.h"
#include "record/RecordKinds.h"
#include "run/CheckScenarios.h"
#include "support/TempFolder.h"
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

// The records table of docs/events-file.md lists every kind of kRecordKinds, and each kind's row
// names every key its records always have.
TEST(DocsTables, RecordKindsAreTheRecordsTheProgramWrites) {
    std::set<std::string> kinds;
    for (const sim::RecordKindRow& row : sim::kRecordKinds) kinds.insert(row.name);
    EXPECT_EQ(FirstColumn("events-file.md", "## Records"), kinds);
    std::ifstream in(std::string(FLITPOST_DOCS_DIR) + "/events-file.md");
    std::map<std::string, std::string> lines;
    for (std::string line; std::getline(in, line);)
        if (line.rfind("| `", 0) == 0) lines.emplace(line.substr(3, line.find('`', 3) - 3), line);
    for (const sim::RecordKindRow& row : sim::kRecordKinds) {
        std::istringstream keys(row.keys);
        for (std::string key; keys >> key;)
            EXPECT_NE(lines[row.name].find("`" + key + "`"), std::string::npos)
                << "docs/events-file.md's " << row.name << " row should name its key " << key;
    }
}

TEST(DocsTables, ViolationKindsAreTheChecksKinds) {
    std::set<std::string> kinds;
    for (const sim::ViolationKindRow& row : sim::kViolationKinds) kinds.insert(row.key);
    EXPECT_EQ(FirstColumn("events-file.md", "### Violation kinds"), kinds);
}

// Every cell of the table of docs/checks.md whose header line starts with `header`, by the first
// column's `name`.
std::map<std::string, std::vector<std::string>> TableCells(const std::string& header) {
    return test_support::DocsTableRows(std::string(FLITPOST_DOCS_DIR) + "/checks.md", header);
}

// Each scenario's row says what it plays and the situation its run must reach, as the code does.
TEST(DocsTables, CheckScenariosAreTheSuitesScenarios) {
    std::set<std::string> names;
    for (const sim::CheckScenario& scenario : sim::CheckScenarios()) names.insert(scenario.name);
    EXPECT_EQ(FirstColumn("checks.md", "| Scenario |"), names);
    const auto rows = TableCells("| Scenario |");
    for (const sim::CheckScenario& scenario : sim::CheckScenarios()) {
        const auto row = rows.find(scenario.name);
        if (row == rows.end()) continue;
        ASSERT_GE(row->second.size(), 3u) << scenario.name;
        EXPECT_EQ(row->second[1], scenario.what) << "what " << scenario.name << " plays, in docs/checks.md";
        EXPECT_EQ(row->second[2], scenario.reaches) << "what " << scenario.name << " must reach, in docs/checks.md";
    }
}

// The input table: one row per key in docs and code, each with the share of a 10,000-run search
// from master seed 1 that the docs give (the sixth column).
std::map<std::string, std::string> InputShareColumn() {
    std::map<std::string, std::string> shares;
    for (const auto& [key, cells] : TableCells("| Input |"))
        if (cells.size() >= 6) shares[key] = cells[5];
    return shares;
}

TEST(DocsTables, InputTableIsTheSwarmsTable) {
    std::set<std::string> keys;
    for (const sim::InputRow& row : sim::kInputRows) keys.insert(row.key);
    EXPECT_EQ(FirstColumn("checks.md", "| Input |"), keys);
}

TEST(DocsTables, InputSharesAreTheSearchsShares) {
    const std::map<std::string, std::string> documented = InputShareColumn();
    const std::vector<double> shares = sim::InputShares(1, 10000);
    for (size_t i = 0; i < sim::kInputRows.size(); ++i) {
        const sim::InputRow& row = sim::kInputRows[i];
        const auto at = documented.find(row.key);
        ASSERT_NE(at, documented.end()) << "docs/checks.md's input table has no row " << row.key;
        EXPECT_EQ(at->second, sim::ShareText(shares[i], row.swarmOption == nullptr, *row.produced != '\0'))
            << "the share of " << row.key << " in docs/checks.md";
    }
}

// The classes column gives each class the search's draw decides with its share of the same search.
TEST(DocsTables, InputClassesCarryTheSearchsClassShares) {
    const auto rows = TableCells("| Input |");
    const std::vector<double> shares = sim::InputClassShares(1, 10000);
    for (const sim::InputRow& row : sim::kInputRows) {
        const auto at = rows.find(row.key);
        ASSERT_NE(at, rows.end()) << "docs/checks.md's input table has no row " << row.key;
        ASSERT_GE(at->second.size(), 4u) << row.key;
        EXPECT_EQ(at->second[3], sim::ClassesWithShares(row, shares)) << "the classes of " << row.key << " in docs/checks.md";
    }
}

// Every class of every row is drawn in a 10,000-run search from one master seed, or says why the
// search does not play it; each class measured is one of its row's classes as written.
TEST(InputClasses, EveryClassIsDrawnInATenThousandRunSearch) {
    const std::vector<double> shares = sim::InputClassShares(1, 10000);
    for (size_t i = 0; i < sim::kInputClasses.size(); ++i) {
        const sim::InputClass& c = sim::kInputClasses[i];
        EXPECT_GT(shares[i], 0.0) << c.row << ": " << c.name << " is never drawn";
        const sim::InputRow* row = sim::FindInputRow(c.row);
        ASSERT_NE(row, nullptr) << c.row;
        const std::vector<std::string_view> classes = sim::ClassesOf(*row);
        EXPECT_NE(std::find(classes.begin(), classes.end(), c.name), classes.end())
            << c.name << " is not one of the classes of " << c.row << ": " << row->classes;
    }
    for (const sim::InputRow& row : sim::kInputRows)
        for (const std::string_view name : sim::ClassesOf(row)) {
            const bool measured = std::any_of(sim::kInputClasses.begin(), sim::kInputClasses.end(), [&](const sim::InputClass& c) {
                return std::string_view(c.row) == row.key && name == c.name;
            });
            EXPECT_NE(measured, sim::UnplayedClass(name))
                << row.key << "'s class \"" << name << "\" is "
                << (measured ? "measured but says the search does not play it" : "neither measured nor says why the search does not play it");
        }
    // A class drawn with a chance of its own is measured, and comes about as often as its chance.
    for (const sim::DrawnClass& drawn : sim::kDrawnClasses) {
        const auto at = std::find_if(sim::kInputClasses.begin(), sim::kInputClasses.end(), [&](const sim::InputClass& c) {
            return std::string(c.row) == drawn.row && std::string(c.name) == drawn.name;
        });
        ASSERT_NE(at, sim::kInputClasses.end()) << drawn.row << ": " << drawn.name;
        // Five binomial standard deviations of 10,000 draws.
        const double share = shares[static_cast<size_t>(at - sim::kInputClasses.begin())];
        EXPECT_NEAR(share, drawn.chance, 5.0 * std::sqrt(drawn.chance * (1.0 - drawn.chance) / 10000.0))
            << drawn.row << ": " << drawn.name;
    }
}

// Rows a random run plays through the same option are drawn with one chance.
TEST(DocsTables, InputRowsOfOneOptionShareTheirChance) {
    for (const sim::InputRow& row : sim::kInputRows)
        for (const sim::InputRow& other : sim::kInputRows)
            if (row.swarmOption != nullptr && other.swarmOption != nullptr &&
                std::string(row.swarmOption) == other.swarmOption) {
                EXPECT_EQ(row.swarmChance, other.swarmChance) << row.key << " and " << other.key;
            }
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

// --help's --window line is the table's too: every key with its words, however the help wraps them.
TEST(WindowKeys, EachKeyShowsInTheProgramsHelp) {
    const ProgramRun run = RunSim("--help");
    ASSERT_EQ(run.status, 0) << run.output;
    std::string help;
    for (const char c : run.output)
        if (!(std::isspace(static_cast<unsigned char>(c)) && !help.empty() && help.back() == ' '))
            help += std::isspace(static_cast<unsigned char>(c)) ? ' ' : c;
    for (const sim::window::WindowKey& key : sim::window::kWindowKeys)
        EXPECT_NE(help.find(std::string(key.shown) + " " + key.help), std::string::npos) << key.name << " in:\n" << run.output;
}

// The docs name every option a mode takes, from the table the parser refuses the others by.
TEST(DocsTables, ModesNameTheOptionsTheyTake) {
    const std::pair<const char*, const char*> docs[] = {{"--check", "checks.md"}, {"--swarm", "explore.md"}, {"--recheck", "replay.md"}};
    for (const auto& [mode, doc] : docs) {
        std::ifstream in(std::string(FLITPOST_DOCS_DIR) + "/" + doc);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::replace(text.begin(), text.end(), '\n', ' ');
        const auto found = std::find_if(sim::kModeOptions.begin(), sim::kModeOptions.end(),
                                        [mode = mode](const sim::ModeOptions& m) { return std::string(m.mode) == mode; });
        ASSERT_NE(found, sim::kModeOptions.end()) << mode;
        std::string listed;
        for (size_t i = 0; i < found->takes.size(); ++i)
            listed += std::string(i == 0 ? "" : i + 1 == found->takes.size() ? " and " : ", ") + "`" + found->takes[i] + "`";
        EXPECT_NE(text.find(listed), std::string::npos)
            << "docs/" << doc << " should say that " << mode << " takes " << listed;
    }
}

// docs/events-file.md shows a header as this version writes it, and a refusal of a file of the
// first format as this version words it.
TEST(DocsTables, EventsFileDocShowsThisVersionsHeaderAndRefusal) {
    std::ifstream in(std::string(FLITPOST_DOCS_DIR) + "/events-file.md");
    std::string doc((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    TempFolder folder("events-doc");
    ASSERT_EQ(RunSim("--quiet --kickoffs 1 --events run.jsonl", folder.path()).status, 0);
    std::ifstream events(folder.path() / "run.jsonl");
    std::string line;
    ASSERT_TRUE(std::getline(events, line));
    nlohmann::json header = nlohmann::json::parse(line);
    // As the doc shows it: what the run set, elided.
    std::string shown = header.dump();
    for (const char* elided : {"options", "plan"}) {
        const std::string whole = "\"" + std::string(elided) + "\":" + header[elided].dump();
        shown.replace(shown.find(whole), whole.size(), "\"" + std::string(elided) + "\":{...}");
    }
    EXPECT_NE(doc.find("\n" + shown + "\n"), std::string::npos) << "docs/events-file.md should show\n" << shown;

    // A file of the first format: no format number, no plan, written by 1.0.0.54.
    header.erase("format");
    header.erase("plan");
    header["version"] = sim::kUnnumberedFormatWriter;
    std::ofstream(folder.path() / "old.jsonl") << header.dump() << "\n";
    const ProgramRun refused = RunSim("--replay old.jsonl", folder.path());
    ASSERT_EQ(refused.status, 2) << refused.output;
    std::string said = refused.output.substr(0, refused.output.find('\n'));
    said.replace(said.find("old.jsonl"), 9, "run.jsonl");
    std::replace(doc.begin(), doc.end(), '\n', ' ');
    for (size_t at = doc.find("  "); at != std::string::npos; at = doc.find("  ")) doc.erase(at, 1);
    EXPECT_NE(doc.find("`" + said + "`"), std::string::npos) << "docs/events-file.md should show\n" << said;
}

// A script's --help is its comment head, every line of it after the first and no line of code.
class ScriptHelpTest : public testing::TestWithParam<const char*> {};

TEST_P(ScriptHelpTest, IsTheWholeCommentHead) {
    const std::string script = std::string(FLITPOST_DOCS_DIR) + "/../scripts/" + GetParam();
    std::ifstream in(script);
    ASSERT_TRUE(in) << script;
    std::string head;
    std::string line;
    std::getline(in, line);  // #!/usr/bin/env bash
    while (std::getline(in, line) && line.rfind('#', 0) == 0)
        head += line.substr(line.rfind("# ", 0) == 0 ? 2 : 1) + "\n";
    FILE* pipe = popen(("bash '" + script + "' --help 2>&1").c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string help;
    char buffer[4096];
    while (size_t n = fread(buffer, 1, sizeof buffer, pipe)) help.append(buffer, n);
    EXPECT_EQ(pclose(pipe), 0) << help;
    EXPECT_EQ(help, head);
    EXPECT_NE(help.find(std::string("Usage: scripts/") + GetParam()), std::string::npos) << help;
}

INSTANTIATE_TEST_SUITE_P(Scripts, ScriptHelpTest, testing::Values("coverage", "plant-faults", "swarm-speedup"),
                         [](const testing::TestParamInfo<const char*>& info) {
                             std::string name = info.param;
                             name.erase(std::remove(name.begin(), name.end(), '-'), name.end());
                             return name;
                         });

}  // namespace
