// What the captions under the pictures say: a reader who sees only the picture learns which game it
// is and whose, which kickoff, which end is shown and, for a shot, the aim and what became of it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pictures/Caption.h"

namespace {

// Builds kickoff and shot records by hand, with no match played, and searches the captions made
// from them for phrases that must or must not appear. The helpers fix the coordinates and times,
// so the numbers expected in the table can be read straight off them. The captions are made while
// the table of cases is built; the test body then only joins the lines and searches the text.
sim::HeldGoals Held(bool negativeOn, bool positiveOn) {
    sim::HeldGoals goals;
    goals.negativeY = {negativeOn, -769, 438};
    goals.positiveY = {positiveOn, 190, 846};
    return goals;
}

sim::KickoffRecord Kickoff(int number, bool positiveOn) {
    sim::KickoffRecord kickoff;
    kickoff.number = number;
    kickoff.time = 4.2;
    // Three equal entries, so the highest game index the cases pass, 2, has one too. The negative
    // end is on in each; only the positive end varies.
    kickoff.held.assign(3, Held(true, positiveOn));
    return kickoff;
}

// The end is 1 or -1 and also gives the sign of Y: -1 puts target and ball at Y -5015. The ball
// stops at height 605 while the aim is 609, so a caption that mixes up aim and outcome fails.
sim::ShotRecord Shot(int end, sim::Aim aim, sim::Outcome outcome, bool switchedOn) {
    sim::ShotRecord shot;
    shot.kickoff = 2;
    shot.number = 3;
    shot.shot.end = end;
    shot.shot.aim = aim;
    shot.shot.target = {-969.0f, static_cast<float>(end) * 5015.0f, 609.0f};
    shot.outcome = outcome;
    shot.ball = {-969.0f, static_cast<float>(end) * 5015.0f, 605.0f};
    shot.endSwitchedOn = switchedOn;
    return shot;
}

// A shot at an edge of the relocated goal, kicked as the planner kicks one: five units in front of
// the plane, straight at it, so that it crosses at the aimed X and Z.
sim::ShotRecord EdgeShot(sim::Aim aim, float x, float z, sim::Outcome outcome) {
    sim::ShotRecord shot = Shot(1, aim, outcome, true);
    shot.shot.edge = sim::Edge::Left;
    shot.shot.target = {x, 5015.0f, z};
    shot.shot.start = {x, 5010.0f, z};
    shot.ball = {x, 5020.0f, z};
    return shot;
}

struct CaptionCase {
    // Becomes part of the test's name, so it must be unique and hold only letters and digits.
    const char* name;
    std::vector<std::string> caption;
    std::vector<std::string> mustSay;
    std::vector<std::string> mustNotSay;
};

// Each line ends in a newline, so a phrase is found only if it stands whole within one caption
// line.
std::string Joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    return text;
}

class CaptionTest : public ::testing::TestWithParam<CaptionCase> {};

TEST_P(CaptionTest, SaysWhatThePictureShows) {
    const std::string text = Joined(GetParam().caption);
    for (const std::string& words : GetParam().mustSay) EXPECT_NE(text.find(words), std::string::npos) << words << "\n" << text;
    for (const std::string& words : GetParam().mustNotSay) EXPECT_EQ(text.find(words), std::string::npos) << words << "\n" << text;
}

INSTANTIATE_TEST_SUITE_P(
    Pictures, CaptionTest,
    ::testing::Values(
        CaptionCase{"MatchHostsKickoff",
                    sim::KickoffCaption(0, 3, Kickoff(1, true)),
                    {"Game 1 of 3", "match host's game", "Kickoff 1", "t = 4.20 s", "near wall is blue's goal (-Y)",
                     "far wall orange's goal (+Y)", "blue's goal (-Y) relocated goal around (-769, 438)",
                     "orange's goal (+Y) relocated goal around (190, 846)"},
                    {"client", "follow the match host"}},
        CaptionCase{"ClientsKickoffSaysItsSwitchesFollowTheMatchHost",
                    sim::KickoffCaption(2, 3, Kickoff(4, true)),
                    {"Game 3 of 3", "online client's game", "its team switches follow the match host", "Kickoff 4"},
                    {"match host's game"}},
        CaptionCase{"SwitchedOffEndIsNamedOff",
                    sim::KickoffCaption(0, 2, Kickoff(1, false)),
                    {"Game 1 of 2", "orange's goal (+Y) switched off"},
                    {"(190, 846)"}},
        CaptionCase{"ShotScoredThroughTheRelocatedGoal",
                    sim::ShotCaption(3, Shot(1, sim::Aim::RelocatedGoal, sim::Outcome::RelocatedGoal, true)),
                    {"Game 1 of 3", "Kickoff 2, shot 3", "at orange's goal (+Y)", "switched on",
                     "Aimed at the relocated goal (-969, 609)",
                     "Outcome: scored through the relocated goal at (-969, 5015, 605)", "path"},
                    {"switched off"}},
        CaptionCase{"ShotSentBackAtTheNegativeEnd",
                    sim::ShotCaption(2, Shot(-1, sim::Aim::GoalMouth, sim::Outcome::SentBack, true)),
                    {"at blue's goal (-Y)", "Aimed at the goal mouth", "Outcome: sent back by the plugin",
                     "(-969, -5015, 605)"},
                    {}},
        CaptionCase{"ShotAtASwitchedOffEnd",
                    sim::ShotCaption(3, Shot(1, sim::Aim::GoalMouth, sim::Outcome::GoalMouthGoal, false)),
                    {"that end is switched off", "Outcome: scored in the game's own goal mouth"},
                    {}},
        // Edge shots: the aim's words read as a sentence, a half unit shows (the two shots either side
        // of an edge at 690 are 689.5 and 690.5, not both 690), and a run-up of five units draws no
        // path, so none is spoken of.
        CaptionCase{"ShotOnAnEdge",
                    sim::ShotCaption(3, EdgeShot(sim::Aim::EdgeOn, 735.0f, 597.0f, sim::Outcome::SentBack)),
                    {"Aimed on the relocated goal's low-X edge, at (735, 597)",
                     "Outcome: sent back by the plugin at (735, 5020, 597)",
                     "kicked 5 units in front of its aim, too short a path to show"},
                    {"at the on", "cyan"}},
        CaptionCase{"ShotHalfAUnitOutsideAnEdge",
                    sim::ShotCaption(3, EdgeShot(sim::Aim::EdgeOutside, 689.5f, 1026.0f, sim::Outcome::SentBack)),
                    {"Aimed half a unit outside the relocated goal's low-X edge, at (689.5, 1026)",
                     "at (689.5, 5020, 1026)"},
                    {"at the half", "(690, 1026)", "cyan"}},
        CaptionCase{"ShotHalfAUnitInsideAnEdge",
                    sim::ShotCaption(3, EdgeShot(sim::Aim::EdgeInside, 690.5f, 1026.0f, sim::Outcome::RelocatedGoal)),
                    {"Aimed half a unit inside the relocated goal's low-X edge, at (690.5, 1026)",
                     "Outcome: scored through the relocated goal at (690.5, 5020, 1026)"},
                    {"(690, 1026)", "cyan"}},
        CaptionCase{"ShotFromMidfieldSpeaksOfItsPath",
                    sim::ShotCaption(3, Shot(1, sim::Aim::Wall, sim::Outcome::WallBounce, true)),
                    {"Aimed at the wall (-969, 609)", "the cyan line is the ball's path from the kick"},
                    {"too short"}}),
    [](const ::testing::TestParamInfo<CaptionCase>& info) { return std::string(info.param.name); });

}  // namespace
