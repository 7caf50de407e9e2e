// Contents of goal messages in forms the match host's plugin never writes.
#include "model/PeerContents.h"

namespace sim {

namespace {

std::string Moved(int value, int step, int low, int high) {
    const int moved = value + step <= high ? value + step : value - step;
    return std::to_string(moved < low ? low : moved);
}

// A plus sign before a number that has no minus.
std::string Signed(const std::string& number) { return number[0] == '-' ? number : "+" + number; }

}  // namespace

std::vector<std::string> PeerContents(const HeldGoals& held, int kickoff) {
    // Where spots are drawn: X from -2051 to 2051, Z from 321 to 1709.
    const std::string blueX = Moved(held.negativeY.x, 1700, -2051, 2051);
    const std::string blueZ = Moved(held.negativeY.z, 500, 321, 1709);
    const std::string orangeX = Moved(held.positiveY.x, -1700, -2051, 2051);
    const std::string orangeZ = Moved(held.positiveY.z, -500, 321, 1709);
    // "benable" switches the positive-Y end, "oenable" the negative-Y end: each is flipped.
    const char* orangeOn = held.positiveY.on ? "0" : "1";
    const char* blueOn = held.negativeY.on ? "0" : "1";
    std::vector<std::string> contents;
    switch (kickoff % 3) {
        case 0:
            contents = {"bgoalq" + blueX + "z" + blueZ, "ogoalx" + orangeX + " z " + orangeZ + "  ",
                        std::string("benable ") + orangeOn, std::string("oenable+") + blueOn + "abc"};
            break;
        case 1:
            contents = {"bgoalx" + Signed(blueX) + "z\t" + blueZ + "z9", "ogoalX " + orangeX + "z" + Signed(orangeZ),
                        std::string("benable") + (held.positiveY.on ? "00" : "-1"),
                        std::string("oenable\n") + blueOn};
            break;
        default:
            contents = {"bgoalx" + blueX + "abcz" + blueZ, "ogoal-" + orangeX + "z0" + orangeZ,
                        std::string("benable") + (held.positiveY.on ? "-0" : "2147483647"),
                        std::string("oenable") + blueOn + ".5"};
            break;
    }
    // Rejected or ignored: none of them may change anything, whatever numbers they carry.
    const std::vector<std::string> refused = {
        "Benable" + std::string(orangeOn), "genable1", "benable", "oenablex" + std::string(blueOn),
        "benable99999999999", "bgoalx" + orangeX, "ogoalxz" + blueZ, "bgoalx" + orangeX + "z",
        "ogoalx99999999999z" + blueZ, "bgoalx" + orangeX + "z2147483648", "ogoalx-" + blueX + "z-", "bgoal",
        "ogoal", "b", "ox", "bfoo" + blueX + "z" + blueZ, "oGoalx" + blueX + "z" + blueZ, "",
        // Control characters just outside the blanks a number may follow (tab to carriage return).
        "benable\x08" + std::string(orangeOn), "oenable\x0e" + std::string(blueOn),
        "bgoalx\x01" + blueX + "z" + blueZ, "ogoalx" + orangeX + "z\x1f" + orangeZ};
    contents.insert(contents.end(), refused.begin(), refused.end());
    return contents;
}

}  // namespace sim
