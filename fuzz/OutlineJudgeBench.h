#pragma once
// The simulator's outline judge (sim/checks/OutlineJudge.h) held to a drawing known to be right,
// and to small wrong ones. For a pose (OutlinePoseDraw.h) the plugin's own overlay pass draws the
// frame in-process on the stand-in host's canvas, the plain reference pass of the overlay tests
// draws it again (the two must agree bit for bit, or the drawing is not known to be right), and:
//   - the judge must hold on the plugin's frame: any sentence is a false alarm;
//   - for each perturbation of the table a player would see (an uncut end moved, a width 10% off, a
//     line missing or added, a slice moved, the wrong colour, the goal one unit aside), applied where
//     the pose shows it, the judge must break.
// A perturbation takes a line it can tell apart: one with an end the view does not cut, well inside
// the view (three world units beyond the error bound of a game's single-precision planes from every
// plane, and six pixels from every edge), drawn at exactly the pixel where the host projects that
// end, and no other drawn or expected line within three pixels of both its ends. A move of that end
// is larger by what the judge may allow it (a slice line's height is a running sum in float).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "OutlinePoseDraw.h"

namespace judge_fuzz {

struct CaseResult {
    const char* name = "";
    bool applied = false;  // the pose had a line to change
    bool caught = false;   // the judge said something about the changed frame
};

struct PoseResult {
    bool drawnAsReference = true;
    int linesDrawn = 0;
    std::vector<std::string> falseAlarm;  // the judge's sentences on the plugin's own frame
    std::vector<CaseResult> cases;        // one per perturbation of the table, in its order
    // One line for each failure (a false alarm, a perturbation missed, a drawing unlike the
    // reference's), with everything needed to repeat it.
    std::vector<std::string> failures;

    bool Held() const { return failures.empty(); }
};

// The table's perturbations, by name, in order.
std::vector<std::string> PerturbationNames();

// One stand-in game with a local match and the plugin compiled in and loaded; judges pose after
// pose. The plugin's module state is the process's own, so one bench at a time.
class OutlineJudgeBench {
public:
    OutlineJudgeBench();
    ~OutlineJudgeBench();
    OutlineJudgeBench(const OutlineJudgeBench&) = delete;
    OutlineJudgeBench& operator=(const OutlineJudgeBench&) = delete;

    // `input` is the bytes the pose was drawn from, written into each failure's line.
    PoseResult Judge(const JudgePose& pose, const std::string& inputHex);
    // What the judge is given for the pose, line by line, for looking into a failure: the expected
    // lines with their allowances, the drawn lines, and the lines a perturbation may take.
    std::string Explain(const JudgePose& pose);

private:
    struct Game;
    std::unique_ptr<Game> game_;
};

}  // namespace judge_fuzz
