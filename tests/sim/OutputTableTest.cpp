// The output table: docs/checks.md lists what kOutputRows holds, every row is judged by a check
// that exists, and every setting the plugin registers has its row.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "support/DocsTable.h"
#include "checks/OutputTable.h"
#include "checks/Violation.h"
#include "model/RegisteredSettings.h"
#include "model/SettingsPageTexts.h"

namespace {

// The table of docs/checks.md headed "| Output |", its cells by the first column's name.
std::map<std::string, std::vector<std::string>> DocumentedOutputs() {
    return test_support::DocsTableRows(std::string(FLITPOST_DOCS_DIR) + "/checks.md", "| Output |");
}

// Splits a judgedBy text at each ", ". With "a, b" the first pass takes "a" and moves from to 3;
// the second finds no separator, takes "b" and leaves the loop. Empty text gives an empty list,
// which the caller has to test for itself.
std::vector<std::string> Kinds(const std::string& judgedBy) {
    std::vector<std::string> kinds;
    size_t from = 0;
    while (from < judgedBy.size()) {
        // The last kind has no separator after it: find returns npos, and the cap at the text's
        // size makes that the end of the kind and keeps the step below from overflowing.
        const size_t to = std::min(judgedBy.find(", ", from), judgedBy.size());
        kinds.push_back(judgedBy.substr(from, to - from));
        from = to + 2;
    }
    return kinds;
}

TEST(OutputTable, DocsListTheTablesRowsWithItsWords) {
    const auto documented = DocumentedOutputs();
    std::set<std::string> keys;
    for (const sim::OutputRow& row : sim::kOutputRows) {
        // insert reports false in second when the key is already there, so a repeated row fails
        // here; the same set serves the reverse comparison at the end.
        EXPECT_TRUE(keys.insert(row.key).second) << row.key << " has two rows";
        const auto at = documented.find(row.key);
        if (at == documented.end()) {
            ADD_FAILURE() << "docs/checks.md's output table has no row " << row.key;
            continue;
        }
        // An assertion, since the cells are indexed up to 3 below: a row of another length ends
        // the test here.
        ASSERT_EQ(at->second.size(), 4u) << row.key;
        EXPECT_EQ(at->second[1], row.seenIn) << row.key;
        EXPECT_EQ(at->second[2], row.what) << row.key;
        EXPECT_EQ(at->second[3], row.judgedBy) << row.key;
    }
    // The other direction: a documented row whose key no table row put into keys.
    for (const auto& [key, cells] : documented)
        EXPECT_EQ(keys.count(key), 1u) << "docs/checks.md's output table lists " << key << ", which kOutputRows does not";
}

// A row that names no check, or a kind that no check reports, is an output nothing reads.
TEST(OutputTable, EveryOutputIsJudgedByAKindThatExists) {
    std::set<std::string> kinds;
    for (const sim::ViolationKindRow& row : sim::kViolationKinds) kinds.insert(row.key);
    for (const sim::OutputRow& row : sim::kOutputRows) {
        const std::vector<std::string> judges = Kinds(row.judgedBy);
        // Without this an empty judgedBy would pass, as the loop below would have nothing to look
        // at.
        EXPECT_FALSE(judges.empty()) << row.key << " is judged by no check";
        for (const std::string& kind : judges)
            EXPECT_EQ(kinds.count(kind), 1u) << row.key << " names \"" << kind << "\", which is no check's kind";
    }
}

TEST(OutputTable, EveryRegisteredSettingHasItsRow) {
    for (const sim::RegisteredSetting& setting : sim::kRegisteredSettings) {
        const sim::OutputRow* found = nullptr;
        for (const sim::OutputRow& row : sim::kOutputRows)
            if (std::string(row.key) == setting.name) found = &row;
        ASSERT_NE(found, nullptr) << setting.name << " has no row in the output table";
        // The quotes are part of what is searched for, so a default of 4 is not found in a row
        // that gives "40".
        EXPECT_NE(std::string(found->what).find(std::string("\"") + setting.defaultText + "\""), std::string::npos)
            << setting.name << "'s row should give its default";
        EXPECT_NE(std::string(found->what).find(std::string("\"") + setting.description + "\""), std::string::npos)
            << setting.name << "'s row should give its description";
        EXPECT_EQ(std::string(found->judgedBy), "registered_settings") << setting.name;
    }
}

// Each thing the settings page shows has its row, giving its text, judged by the page's check.
TEST(OutputTable, EverythingThePageShowsHasItsRow) {
    for (const sim::PageItem& item : sim::kSettingsPageItems) {
        const sim::OutputRow* found = nullptr;
        for (const sim::OutputRow& row : sim::kOutputRows)
            if (std::string(row.key) == item.key) found = &row;
        ASSERT_NE(found, nullptr) << item.key << " has no row in the output table";
        EXPECT_EQ(std::string(found->seenIn), "settings page") << item.key;
        // An item with empty text is not searched for, so its row need not contain a bare pair of
        // quotes.
        if (*item.text != '\0') {
            EXPECT_NE(std::string(found->what).find(std::string("\"") + item.text + "\""), std::string::npos)
                << item.key << "'s row should give its text";
        }
        // Searched for rather than compared whole, so the row may name other kinds beside this
        // one.
        EXPECT_NE(std::string(found->judgedBy).find("settings_page"), std::string::npos) << item.key;
    }
}

}  // namespace
