#pragma once
// A replay's violations as the window lists them: by kind, each kind summed up as the terminal's
// report sums it up (ViolationGroups), and under a kind that broke in more than one kickoff a row
// for each of them. Every row that names a kickoff can be chosen, and the window jumps to that
// kickoff. The panel and the "window: ..." lines both take their words from Rows(), so what the
// window says is what it shows. Needs no display.
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "checks/Violation.h"
#include "report/ViolationGroups.h"

namespace sim::window {

class ViolationList {
public:
    struct Row {
        std::string text;     // GroupLine of its kind, or of its kind in one kickoff
        bool indented = false;  // one kickoff of the kind above it
        Violation::Kind kind = Violation::Kind::BallRule;
        int kickoff = 0;      // the kickoff a choice jumps to; 0: none (a summary over kickoffs, or none named)
    };

    void Add(const Violation& violation);
    bool empty() const { return byKind_.empty(); }
    int count() const { return count_; }
    // In the order the kinds first broke, each kind's kickoffs in order.
    std::vector<Row> Rows() const;

    // The chosen row, an index into Rows(); none until one is chosen. A choice is of a kind in a
    // kickoff: it stays with them while more violations come in and rows move.
    std::optional<size_t> chosen() const;
    // Chooses row `row` when it names a kickoff.
    void Choose(size_t row);
    // Chooses the next row that names a kickoff, after the last one the first again; none when no
    // row names one.
    void ChooseNext();
    // The chosen row's kickoff, 0 when none is chosen.
    int ChosenKickoff() const;

private:
    ViolationGroups byKind_;
    std::map<std::pair<int, int>, ViolationGroups> byKindAndKickoff_;  // (kind, kickoff)
    int count_ = 0;
    std::optional<std::pair<Violation::Kind, int>> chosen_;
};

}  // namespace sim::window
