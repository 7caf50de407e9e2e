#pragma once
// A table of one of the docs, read back so that a test can hold it to the code: every row whose
// first cell is a `name`, its cells trimmed, by that name.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace test_support {

// The rows of the first table of `doc` whose header line starts with `header`. A doc that cannot be
// read, or has no such table, fails the test that asks.
inline std::map<std::string, std::vector<std::string>> DocsTableRows(const std::string& doc, const std::string& header) {
    std::ifstream in(doc);
    EXPECT_TRUE(in) << "cannot read " << doc;
    std::map<std::string, std::vector<std::string>> rows;
    std::string line;
    bool inTable = false;
    while (std::getline(in, line)) {
        if (!inTable) {
            inTable = line.rfind(header, 0) == 0;
            continue;
        }
        if (line.rfind("|", 0) != 0) break;
        if (line.rfind("| `", 0) != 0) continue;
        std::vector<std::string> cells;
        std::stringstream row(line.substr(1));
        std::string cell;
        while (std::getline(row, cell, '|')) {
            const size_t first = cell.find_first_not_of(' ');
            const size_t last = cell.find_last_not_of(' ');
            cells.push_back(first == std::string::npos ? "" : cell.substr(first, last - first + 1));
        }
        rows[cells[0].substr(1, cells[0].size() - 2)] = cells;
    }
    EXPECT_TRUE(inTable) << doc << " has no table headed \"" << header << "\"";
    return rows;
}

}  // namespace test_support
