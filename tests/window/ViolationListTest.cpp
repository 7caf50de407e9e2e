// The replay's violations as the window lists them: one row a kind that broke in one kickoff, a
// summary and a row a kickoff for a kind that broke in several, and only rows that name a kickoff
// can be chosen to jump to. A choice stays with its kind and kickoff while rows move.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "window/ViolationList.h"

namespace {

using sim::Violation;
using sim::window::ViolationList;

Violation At(Violation::Kind kind, int kickoff, const std::string& what) {
    Violation violation;
    violation.kind = kind;
    violation.kickoff = kickoff;
    violation.what = what;
    return violation;
}

struct ExpectedRow {
    bool indented;
    int kickoff;
    std::string text;
};

struct ListCase {
    const char* name;
    std::vector<Violation> violations;
    std::vector<ExpectedRow> rows;
    std::vector<int> chosenInTurn;  // the kickoffs V chooses, press after press from none chosen
};
void PrintTo(const ListCase& c, std::ostream* os) { *os << c.name; }

class ViolationListTest : public testing::TestWithParam<ListCase> {};

TEST_P(ViolationListTest, ListsByKindAndKickoffAndChoosesOnlyRowsWithAKickoff) {
    const ListCase& c = GetParam();
    ViolationList list;
    for (const Violation& violation : c.violations) list.Add(violation);
    EXPECT_EQ(list.count(), static_cast<int>(c.violations.size()));
    const std::vector<ViolationList::Row> rows = list.Rows();
    ASSERT_EQ(rows.size(), c.rows.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE("row " + std::to_string(i));
        EXPECT_EQ(rows[i].indented, c.rows[i].indented);
        EXPECT_EQ(rows[i].kickoff, c.rows[i].kickoff);
        EXPECT_EQ(rows[i].text, c.rows[i].text);
    }
    for (size_t press = 0; press < c.chosenInTurn.size(); ++press) {
        list.ChooseNext();
        EXPECT_EQ(list.ChosenKickoff(), c.chosenInTurn[press]) << "press " << press + 1;
        if (c.chosenInTurn[press] == 0) {
            EXPECT_FALSE(list.chosen().has_value());
            continue;
        }
        ASSERT_TRUE(list.chosen().has_value());
        EXPECT_EQ(rows[*list.chosen()].kickoff, c.chosenInTurn[press]);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ViolationListTest,
    testing::Values(
        // A kind in one kickoff is one row, as the terminal sums it up.
        ListCase{"OneKindOneKickoff",
                 {At(Violation::Kind::Outline, 4, "game 1: a"), At(Violation::Kind::Outline, 4, "game 1: b")},
                 {{false, 4, "2 by what games draw (kickoff 4; game 1), the first at kickoff 4: game 1: a"}},
                 {4, 4}},
        // Over kickoffs: the summary cannot be jumped to, each kickoff below it can, in turn and round.
        ListCase{"OneKindTwoKickoffs",
                 {At(Violation::Kind::Probe, 6, "game 2: late"), At(Violation::Kind::Probe, 2, "game 1: early"),
                  At(Violation::Kind::Probe, 6, "game 1: again")},
                 {{false, 0, "3 at the probes (kickoffs 2, 6; games 1-2), the first at kickoff 6: game 2: late"},
                  {true, 2, "1 at the probes at kickoff 2: game 1: early"},
                  {true, 6, "2 at the probes (kickoff 6; games 1-2), the first at kickoff 6: game 2: late"}},
                 {2, 6, 2}},
        // Kinds in the order they first broke; one about no kickoff is listed, never chosen.
        ListCase{"KindsInOrderAndOneAtTheEnd",
                 {At(Violation::Kind::Sent, 0, "the match host sent nothing"),
                  At(Violation::Kind::BallRule, 3, "game 1 let it in")},
                 {{false, 0, "1 by the messages sent at the end of the run: the match host sent nothing"},
                  {false, 3, "1 by the ball rule at kickoff 3: game 1 let it in"}},
                 {3, 3}},
        ListCase{"NothingToChoose", {At(Violation::Kind::Sent, 0, "none sent")},
                 {{false, 0, "1 by the messages sent at the end of the run: none sent"}}, {0}}),
    [](const testing::TestParamInfo<ListCase>& info) { return std::string(info.param.name); });

// The replay goes on after a row was chosen: the kind breaks in another kickoff, its row becomes a
// summary with a row a kickoff below it, and the choice is still kickoff 4 of that kind.
TEST(ViolationListChoiceTest, StaysWithItsKindAndKickoffWhenRowsMove) {
    ViolationList list;
    list.Add(At(Violation::Kind::Probe, 4, "game 1: first"));
    list.ChooseNext();
    ASSERT_EQ(list.chosen(), 0u);
    list.Add(At(Violation::Kind::Outline, 1, "game 1: drawn"));
    list.Add(At(Violation::Kind::Probe, 7, "game 1: later"));
    const std::vector<ViolationList::Row> rows = list.Rows();
    ASSERT_TRUE(list.chosen().has_value());
    EXPECT_EQ(rows[*list.chosen()].kind, Violation::Kind::Probe);
    EXPECT_EQ(rows[*list.chosen()].kickoff, 4);
    EXPECT_TRUE(rows[*list.chosen()].indented);
    EXPECT_EQ(list.ChosenKickoff(), 4);
    // On from there: the probes' kickoff 7, then the outline's kickoff 1 below them.
    list.ChooseNext();
    EXPECT_EQ(list.ChosenKickoff(), 7);
    list.ChooseNext();
    EXPECT_EQ(list.ChosenKickoff(), 1);
}

}  // namespace
