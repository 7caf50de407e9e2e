#include "options/InputTable.h"

#include <stdexcept>
#include <string>

namespace sim {

const InputRow* FindInputRow(std::string_view key) {
    for (const InputRow& row : kInputRows)
        if (key == row.key) return &row;
    return nullptr;
}

double SwarmChance(std::string_view key) {
    const InputRow* row = FindInputRow(key);
    // A misspelt key is the program's own mistake, found by the first run of the search's tests.
    if (row == nullptr || row->swarmOption == nullptr)
        throw std::logic_error("the input table has no row \"" + std::string(key) + "\" that a random run sets");
    return row->swarmChance;
}

double ClassChance(std::string_view row, std::string_view name) {
    for (const DrawnClass& drawn : kDrawnClasses)
        if (row == drawn.row && name == drawn.name) return drawn.chance;
    throw std::logic_error("the input table has no class \"" + std::string(name) + "\" of \"" + std::string(row) +
                           "\" that a random run draws");
}

}  // namespace sim
