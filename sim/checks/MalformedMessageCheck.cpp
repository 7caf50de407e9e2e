#include "checks/MalformedMessageCheck.h"

#include <algorithm>

#include "match/GoalSighting.h"
#include "match/SimulatedMatch.h"
#include "model/GoalMessages.h"

namespace sim {

namespace {

// Line breaks and tabs are written as visible escapes so that a finding stays on one line. Quotes
// and backslashes pass through unchanged.
std::string QuotedContent(const std::string& text) {
    std::string quoted = "\"";
    for (const char c : text) {
        if (c == '\n') quoted += "\\n";
        else if (c == '\t') quoted += "\\t";
        else quoted += c;
    }
    return quoted + "\"";
}

std::string SpotText(int x, int z) { return "(" + std::to_string(x) + ", " + std::to_string(z) + ")"; }

// The game draws at `end` what `held` gives it: the goal where it stands, or none when it is off.
bool DrawsHeld(const SightedGoals& drawn, const HeldGoals& held, bool acts, int end) {
    const SightedGoal& goal = drawn.AtEnd(end);
    const HeldEnd& at = held.AtEnd(end);
    const bool shown = acts && at.on;
    return goal.drawn == shown && (!shown || (goal.x == at.x && goal.z == at.z));
}

}  // namespace

void MalformedMessageCheck::OnKickoffStart(SimulatedMatch& match, int) {
    const DeliveredGoals& delivered = match.delivered();
    for (const MalformedPeer::Handed& handed : peer_.handed()) {
        const std::string game = "game " + std::to_string(handed.game + 1);
        // A game that takes no part reads no goal message: it logs nothing but their arrival.
        std::vector<std::string> logged;
        for (std::string& line : peer_.LinesSinceHanded(handed))
            if (IsErrorLine(line)) logged.push_back(std::move(line));
        if (delivered.Acts(handed.game)) {
            std::vector<std::string> open;
            for (const std::string& content : handed.contents) {
                const ContentReading reading = ReadContent(content);
                if (reading.lineOpen) {
                    open.push_back(content);
                    continue;
                }
                if (!reading.errorLine) continue;
                const auto at = std::find(logged.begin(), logged.end(), *reading.errorLine);
                if (at != logged.end()) {
                    logged.erase(at);
                } else {
                    Found(Violation::Kind::MalformedMessage,
                          game + " logged no line " + QuotedContent(*reading.errorLine) + " for the goal message " +
                              QuotedContent(content) + " from a player of its match");
                }
            }
            // A content the rules leave open may have one error line of its own.
            for (const std::string& content : open) {
                const auto at = std::find_if(logged.begin(), logged.end(), [&content](const std::string& line) {
                    return line.size() > content.size() && line.compare(line.size() - content.size(), content.size(), content) == 0 &&
                           line[line.size() - content.size() - 1] == ' ';
                });
                if (at != logged.end()) logged.erase(at);
            }
        }
        for (const std::string& line : logged)
            Found(Violation::Kind::MalformedMessage,
                  game + " logged " + QuotedContent(line) + " where the rules give no such line for the goal messages it read");

        // A game that drew goals other than its delivered ones before the peer's messages came is off
        // whatever their form: the outline and probe checks' finding, not theirs.
        const std::optional<SightedGoals>& before = handed.drawnBefore;
        if (before && !(DrawsHeld(*before, handed.heldBefore, handed.actsBefore, -1) &&
                        DrawsHeld(*before, handed.heldBefore, handed.actsBefore, 1)))
            continue;
        const std::optional<SightedGoals> sighted = SightDrawnGoals(match.game(handed.game));
        if (!sighted) continue;
        for (int end : {-1, 1}) {
            if (DrawsHeld(*sighted, delivered.Held(handed.game), delivered.Acts(handed.game), end)) continue;
            const SightedGoal& goal = sighted->AtEnd(end);
            const HeldEnd& held = delivered.Held(handed.game).AtEnd(end);
            const bool shown = delivered.Acts(handed.game) && held.on;
            Found(Violation::Kind::MalformedMessage,
                  game + (goal.drawn ? " draws the " + GoalName(end) + " at " + SpotText(goal.x, goal.z)
                                     : " draws no " + GoalName(end)) +
                      " after goal messages in other forms from a player of its match; the rules leave it " +
                      (shown ? "at " + SpotText(held.x, held.z) : "without it"));
        }
    }
}

}  // namespace sim
