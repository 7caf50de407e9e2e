// A peer's goal messages in forms the match host's plugin never writes: what the rules make of each
// content (the simulator's ground truth), the contents the peer sends, and the program judging a
// plugin that reads them right and one that logs the wrong line.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "SimProgram.h"
#include "model/PeerContents.h"
#include "support/TempFolder.h"

namespace {

using sim::ContentReading;
using sim::GoalChange;

// ---- What the rules make of one content ----------------------------------------------------------

struct PeerReadingCase {
    const char* name;
    std::string content;
    // Expected: the change (nothing when none), and the error line's fixed text ("" none, "open").
    std::optional<GoalChange> change;
    const char* line;
};

void PrintTo(const PeerReadingCase& c, std::ostream* out) { *out << c.name; }

GoalChange PeerSwitch(int end, bool on) { return {GoalChange::Kind::Switch, end, on, 0, 0}; }
GoalChange PeerSpot(int end, int x, int z) { return {GoalChange::Kind::Spot, end, false, x, z}; }

class PeerContentReadingTest : public ::testing::TestWithParam<PeerReadingCase> {};

TEST_P(PeerContentReadingTest, ChangeAndErrorLineAreTheRules) {
    const PeerReadingCase& c = GetParam();
    const ContentReading reading = sim::ReadPeerContent(c.content);
    ASSERT_EQ(reading.change.has_value(), c.change.has_value());
    if (c.change) {
        EXPECT_EQ(reading.change->kind, c.change->kind);
        EXPECT_EQ(reading.change->end, c.change->end);
        EXPECT_EQ(reading.change->on, c.change->on);
        EXPECT_EQ(reading.change->x, c.change->x);
        EXPECT_EQ(reading.change->z, c.change->z);
    }
    const std::string line = c.line;
    EXPECT_EQ(reading.lineOpen, line == "open");
    if (line.empty() || line == "open") {
        EXPECT_FALSE(reading.errorLine) << *reading.errorLine;
    } else {
        ASSERT_TRUE(reading.errorLine);
        EXPECT_EQ(*reading.errorLine, line + c.content);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Rules, PeerContentReadingTest,
    ::testing::Values(
        PeerReadingCase{"BlankBeforeEnableValue", "benable 1", PeerSwitch(1, true), ""},
        PeerReadingCase{"EnableSevenIsOn", "benable7", PeerSwitch(1, true), ""},
        PeerReadingCase{"EnableMinusOneIsOn", "oenable-1", PeerSwitch(-1, true), ""},
        PeerReadingCase{"EnableTextBehindIgnored", "benable1abc", PeerSwitch(1, true), ""},
        PeerReadingCase{"OtherLetterForX", "bgoalq12z5", PeerSpot(-1, 12, 5), ""},
        PeerReadingCase{"SignsAndBlanksAroundNumbers", "ogoalx+35 z\t-321tail", PeerSpot(1, 35, -321), ""},
        PeerReadingCase{"ZFoundBehindText", "bgoalx12abcz5", PeerSpot(-1, 12, 5), ""},
        PeerReadingCase{"CapitalTeamLetter", "Benable1", std::nullopt, sim::kInvalidTeamLine},
        PeerReadingCase{"OtherTeamLetter", "genable1", std::nullopt, sim::kInvalidTeamLine},
        // The blanks a number may follow are tab to carriage return and space; the controls either
        // side of that range are not blanks.
        PeerReadingCase{"VerticalTabBeforeValue", "benable\v1", PeerSwitch(1, true), ""},
        PeerReadingCase{"CarriageReturnBeforeZ", "ogoalx4z\r321", PeerSpot(1, 4, 321), ""},
        PeerReadingCase{"BackspaceBeforeValue", "benable\b1", std::nullopt, sim::kInvalidEnableLine},
        PeerReadingCase{"ShiftOutBeforeValue", "oenable\x0e" "1", std::nullopt, sim::kInvalidEnableLine},
        PeerReadingCase{"ControlBeforeX", "bgoalx\x01" "12z5", std::nullopt, sim::kInvalidGoalLine},
        PeerReadingCase{"UnitSeparatorBeforeZ", "ogoalx12z\x1f" "5", std::nullopt, sim::kInvalidGoalLine},
        PeerReadingCase{"EnableWithoutValue", "benable", std::nullopt, sim::kInvalidEnableLine},
        PeerReadingCase{"EnableValueNotANumber", "benablex", std::nullopt, sim::kInvalidEnableLine},
        PeerReadingCase{"EnableValueTooLarge", "oenable2147483648", std::nullopt, sim::kInvalidEnableLine},
        PeerReadingCase{"GoalWithoutZ", "bgoalx12", std::nullopt, sim::kNoZLine},
        PeerReadingCase{"XReadBeforeZIsLookedFor", "bgoalxz5", std::nullopt, sim::kInvalidGoalLine},
        PeerReadingCase{"ZMissingBehindZ", "bgoalx12z", std::nullopt, sim::kInvalidGoalLine},
        PeerReadingCase{"XTooLarge", "ogoalx99999999999z5", std::nullopt, sim::kInvalidGoalLine},
        PeerReadingCase{"GoalEndingBehindX", "bgoalx", std::nullopt, sim::kInvalidGoalLine},
        PeerReadingCase{"GoalEndingBehindGoal", "bgoal", std::nullopt, "open"},
        PeerReadingCase{"TeamLetterAlone", "b", std::nullopt, ""},
        PeerReadingCase{"UnknownKind", "bfoo", std::nullopt, ""},
        PeerReadingCase{"CapitalKind", "oGoalx1z2", std::nullopt, ""},
        PeerReadingCase{"Nothing", "", std::nullopt, ""}),
    [](const ::testing::TestParamInfo<PeerReadingCase>& info) { return info.param.name; });

// ---- What the peer sends ----------------------------------------------------------------------

struct PeerHeldCase {
    const char* name;
    sim::HeldGoals held;
};

void PrintTo(const PeerHeldCase& c, std::ostream* out) { *out << c.name; }

class PeerContentsTest : public ::testing::TestWithParam<PeerHeldCase> {};

// Whatever the goals held and the kickoff's forms, the accepted contents flip both switches and move
// both spots to where spots are drawn; the rejected ones that follow change nothing more, and the
// error classes are all there.
TEST_P(PeerContentsTest, AcceptedOnesMoveEverythingRejectedOnesNothing) {
    const sim::HeldGoals& held = GetParam().held;
    for (int kickoff = 1; kickoff <= 3; ++kickoff) {
        SCOPED_TRACE("kickoff " + std::to_string(kickoff));
        sim::HeldGoals after = held;
        int errorLines = 0;
        int open = 0;
        bool rejectedYet = false;
        for (const std::string& content : sim::PeerContents(held, kickoff)) {
            const ContentReading reading = sim::ReadPeerContent(content);
            if (reading.change) {
                EXPECT_FALSE(rejectedYet) << "\"" << content << "\" is accepted after a rejected one";
                sim::Apply(*reading.change, after);
            } else {
                rejectedYet = true;
            }
            if (reading.errorLine) ++errorLines;
            if (reading.lineOpen) ++open;
        }
        for (int end : {-1, 1}) {
            const sim::HeldEnd& before = held.AtEnd(end);
            const sim::HeldEnd& now = after.AtEnd(end);
            EXPECT_NE(now.on, before.on) << "end " << end;
            EXPECT_NE(now.x, before.x) << "end " << end;
            EXPECT_NE(now.z, before.z) << "end " << end;
            EXPECT_GE(now.x, -2051);
            EXPECT_LE(now.x, 2051);
            EXPECT_GE(now.z, 321);
            EXPECT_LE(now.z, 1709);
        }
        EXPECT_GE(errorLines, 10);
        EXPECT_EQ(open, 2);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Held, PeerContentsTest,
    ::testing::Values(PeerHeldCase{"BothOnMidWall", {{true, 0, 1015}, {true, 0, 1015}}},
                      PeerHeldCase{"BothOffAtTheCorners", {{false, -2051, 321}, {false, 2051, 1709}}},
                      PeerHeldCase{"NothingYet", {}}),
    [](const ::testing::TestParamInfo<PeerHeldCase>& info) { return info.param.name; });

// ---- The program --------------------------------------------------------------------------------

struct MalformedPluginCase {
    const char* name;
    const char* plugin;  // "" the one built beside the simulator
    int status;
    const char* found;  // in the output when it broke
};

void PrintTo(const MalformedPluginCase& c, std::ostream* out) { *out << c.name; }

class MalformedMessagesProgramTest : public ::testing::TestWithParam<MalformedPluginCase> {};

TEST_P(MalformedMessagesProgramTest, JudgedByTheRulesErrorLinesAndGoals) {
    const MalformedPluginCase& c = GetParam();
    const TempFolder folder("malformed");
    const std::string plugin = *c.plugin != '\0' ? std::string(" --plugin ") + c.plugin : "";
    const ProgramRun run =
        RunSim("--malformed-messages 1 --kickoffs 3 --games 3 --shots 2 --quiet" + plugin, folder.path());
    EXPECT_EQ(run.status, c.status) << run.output;
    if (*c.found != '\0') {
        EXPECT_NE(run.output.find(c.found), std::string::npos) << run.output;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Plugins, MalformedMessagesProgramTest,
    ::testing::Values(MalformedPluginCase{"AsBuiltHolds", "", 0, ""},
                      // The no-z line worded as the invalid-number one: no goal moves, only the console shows it.
                      MalformedPluginCase{"NoZLineWordedOtherwiseBreaks", PLANTED_NO_Z_LINE_PLUGIN_PATH, 1,
                                 "logged no line \"error in receving new goal (no z value) on message: "}),
    [](const ::testing::TestParamInfo<MalformedPluginCase>& info) { return info.param.name; });

}  // namespace
