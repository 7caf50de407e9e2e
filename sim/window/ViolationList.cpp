// A replay's violations by kind and kickoff, for the window's panel.
#include "window/ViolationList.h"

namespace sim::window {

void ViolationList::Add(const Violation& violation) {
    ++count_;
    byKind_.Add(violation);
    // The same violation goes in twice: once under its kind, once under its kind in its kickoff.
    // Rows() looks the second up with at(), so the two must be filled together.
    byKindAndKickoff_[{static_cast<int>(violation.kind), violation.kickoff}].Add(violation);
}

std::vector<ViolationList::Row> ViolationList::Rows() const {
    std::vector<Row> rows;
    for (const ViolationGroup& kind : byKind_.groups()) {
        // Its violations outside any kickoff (at the end of the run) count in the summary alone.
        if (kind.kickoffs.size() <= 1) {
            // A kind seen in a single kickoff needs no rows below it: its summary names that
            // kickoff and can be chosen itself. With none named, the row carries 0 and cannot be.
            rows.push_back({GroupLine(kind), false, kind.kind, kind.kickoffs.empty() ? 0 : *kind.kickoffs.begin()});
            continue;
        }
        rows.push_back({GroupLine(kind), false, kind.kind, 0});
        for (const int kickoff : kind.kickoffs) {
            const ViolationGroups& inKickoff = byKindAndKickoff_.at({static_cast<int>(kind.kind), kickoff});
            rows.push_back({GroupLine(inKickoff.groups().front()), true, kind.kind, kickoff});
        }
    }
    return rows;
}

std::optional<size_t> ViolationList::chosen() const {
    if (!chosen_) return std::nullopt;
    const std::vector<Row> rows = Rows();
    for (size_t row = 0; row < rows.size(); ++row)
        if (rows[row].kickoff > 0 && rows[row].kind == chosen_->first && rows[row].kickoff == chosen_->second)
            return row;
    return std::nullopt;
}

void ViolationList::Choose(size_t row) {
    const std::vector<Row> rows = Rows();
    if (row < rows.size() && rows[row].kickoff > 0) chosen_ = std::pair{rows[row].kind, rows[row].kickoff};
}

void ViolationList::ChooseNext() {
    const std::vector<Row> rows = Rows();
    const std::optional<size_t> now = chosen();
    for (size_t step = 1; step <= rows.size(); ++step) {
        // From the chosen row the search wraps round and comes back to that row last: with 4 rows
        // and row 3 chosen it tries 0, 1, 2, 3. With nothing chosen it starts at row 0.
        const size_t row = now ? (*now + step) % rows.size() : step - 1;
        if (rows[row].kickoff > 0) return Choose(row);
    }
}

int ViolationList::ChosenKickoff() const { return chosen_ ? chosen_->second : 0; }

}  // namespace sim::window
