// A finding picture's data: its file name, its caption and the message it marks, from the records
// a run makes.
#include "pictures/FindingRecord.h"

#include <cmath>
#include <cstdio>

#include "model/Ends.h"
#include "pictures/Caption.h"

namespace sim {

namespace {

// Characters of the caption's font a line of a finding picture holds.
constexpr size_t kCaptionColumns = 100;

// Rounds to whole pixels: 12.4 and 300.6 give "(12, 301)".
std::string Pixels(Vector2F p) {
    char text[48];
    std::snprintf(text, sizeof text, "(%.0f, %.0f)", static_cast<double>(p.X), static_cast<double>(p.Y));
    return text;
}

// The conversion comes before the subtraction, so the differences are taken in double.
double Distance(const Vector& a, const Vector& b) {
    return std::hypot(double(a.X) - b.X, double(a.Y) - b.Y, double(a.Z) - b.Z);
}

// Which of the two indices is valid decides the sentence: both mean a line drawn in the wrong
// place, the expected one alone a missing line, the drawn one alone a stray line. The range tests
// match those DrawOutline makes before it rings a line, so text and picture agree.
std::string OutlineMark(const OutlineEvidence& evidence) {
    const OutlineFrameSeen& frame = *evidence.frame;
    const bool expected = evidence.expected >= 0 && static_cast<size_t>(evidence.expected) < frame.expected.size();
    const bool drawn = evidence.drawn >= 0 && static_cast<size_t>(evidence.drawn) < frame.drawn.size();
    if (expected && drawn) {
        const OutlineFrameSeen::Line& line = frame.expected[static_cast<size_t>(evidence.expected)];
        const host::DrawnLine& shown = frame.drawn[static_cast<size_t>(evidence.drawn)];
        return "Ringed in red: the " + line.name + ", drawn from " + Pixels(shown.start) + " to " + Pixels(shown.end) +
               " (thick magenta) where it belongs from " + Pixels(line.start) + " to " + Pixels(line.stop) +
               " (thick green)";
    }
    if (expected) {
        const OutlineFrameSeen::Line& line = frame.expected[static_cast<size_t>(evidence.expected)];
        return "Ringed in red: the " + line.name + " (thick green, from " + Pixels(line.start) + " to " +
               Pixels(line.stop) + "), which the game did not draw";
    }
    if (drawn) {
        const host::DrawnLine& shown = frame.drawn[static_cast<size_t>(evidence.drawn)];
        return "Ringed in red: the drawn line from " + Pixels(shown.start) + " to " + Pixels(shown.end) +
               " (thick magenta), which belongs to no line expected there";
    }
    return "No single line is marked: the finding is about the lines together";
}

// The plane is worked out as in DrawWall, so the caption names the Y at which the green rectangle
// is drawn.
std::string HeldText(const WallScene& wall) {
    if (!wall.goal.on) return "its delivered messages switch that end off: no relocated goal there";
    return "green: the relocated goal it held there, around (" + std::to_string(wall.goal.x) + ", " +
           std::to_string(wall.goal.z) + ") on the plane Y = " + std::to_string(EndSign(wall.end) * wall.backWall);
}

// Explains the colours and marks of the scene. The lines may be longer than a caption line, since
// FindingCaption wraps them afterwards.
std::vector<std::string> SceneLines(const FindingRecord& record) {
    if (const auto* outline = std::get_if<OutlineScene>(&record.scene)) {
        const OutlineFrameSeen& frame = *outline->evidence.frame;
        return {"Green: the " + std::to_string(frame.expected.size()) +
                    " lines its delivered goals and settings ask for; magenta: the " +
                    std::to_string(frame.drawn.size()) + " lines it drew (frame of " + std::to_string(frame.canvas.X) +
                    " x " + std::to_string(frame.canvas.Y) + " px, shown in part)",
                OutlineMark(outline->evidence)};
    }
    if (const auto* wall = std::get_if<WallScene>(&record.scene)) {
        std::vector<std::string> lines{"The back wall of " + TeamGoalName(wall->end) + " seen face on; " + HeldText(*wall)};
        // Probes and the ball rule share WallScene, so the kind tells them apart; a probe's labels
        // are read here, while the ball rule's point leaves its texts empty.
        if (record.kind == Violation::Kind::Probe && !wall->points.empty()) {
            const WallScene::Point& first = wall->points.front();
            lines.push_back("Ringed in red: " + std::to_string(wall->points.size()) + " probe point" +
                            (wall->points.size() == 1 ? "" : "s") + " that failed; the first, " + first.label +
                            ": expected " + first.expected + ", outcome " + first.outcome);
        } else {
            // A shot at an edge is kicked a few units in front of the wall: it has no path to show.
            const bool path = wall->path.size() > 1 && Distance(wall->path.front(), wall->path.back()) >= 100.0;
            // The path is mentioned when it has at least two points and its ends lie 100 units or
            // more apart.
            lines.push_back(std::string("Ringed in red: the ball where the rule was broken") +
                            (path ? "; cyan: its path from the kick" : ""));
        }
        return lines;
    }
    const auto& messages = std::get<MessageScene>(record.scene);
    // MarkedMessage falls back to the last message, so for a scene made with it a negative index
    // means an empty list.
    if (messages.marked < 0) return {"No message of the kickoff was recorded"};
    return {"The kickoff's messages in order, top to bottom, in red the one the finding is about; yellow dots: sent "
            "by the match host, white: delivered, orange: made up by the relay"};
}

}  // namespace

// OnViolation asks this before it builds a record. RecordFinding has cases of its own for Outline,
// Probe and BallRule and treats the rest as message findings, so a kind added here gets a timeline
// unless it is given a case there too.
bool HasFindingPicture(Violation::Kind kind) {
    switch (kind) {
        case Violation::Kind::Outline:
        case Violation::Kind::Probe:
        case Violation::Kind::BallRule:
        case Violation::Kind::Sent:
        case Violation::Kind::SpotRange:
        case Violation::Kind::MalformedMessage:
        case Violation::Kind::ForgedSender:
        case Violation::Kind::Convergence: return true;
        default: return false;
    }
}

// Built from kickoff and kind, the pair OnViolation pictures at most once, plus the game where one
// is named.
std::string FindingFileName(const FindingRecord& record) {
    char kickoff[16];
    // Two digits keep the names in order of kickoff up to 99.
    std::snprintf(kickoff, sizeof kickoff, "k%02d", record.kickoff);
    std::string kind = KindRow(record.kind).key;
    for (char& c : kind)
        if (c == '_') c = '-';
    std::string name = std::string("finding-") + kickoff + "-" + kind;
    if (record.game > 0) name += "-g" + std::to_string(record.game);
    return name + ".png";
}

// Reads the number right after a leading "game ": "game 2 logged" gives 2, while "game over" and
// "the game 2" give 0.
int NamedGame(const std::string& what) {
    const std::string lead = "game ";
    // A search backwards from position 0 can match at the start alone, which makes this a prefix
    // test.
    if (what.rfind(lead, 0) != 0) return 0;
    size_t at = lead.size();
    // Reading stops once the number reaches 1000, so a long row of digits cannot overflow: "12345"
    // is read as 1234.
    int game = 0;
    while (at < what.size() && what[at] >= '0' && what[at] <= '9' && game < 1000) game = game * 10 + (what[at++] - '0');
    // Without a digit after the lead, at has not moved and no game is named.
    return at > lead.size() ? game : 0;
}

// Searches from the end, so the latest match wins. For a sentence starting with game 2 that quotes
// "A", where "A" was sent by game 1 and then delivered to games 2 and 3, the first pass picks game
// 2's delivery. Had game 2 no such message, the second pass would pick game 3's.
int MarkedMessage(const std::vector<TimedMessage>& messages, const std::string& what) {
    const int game = NamedGame(what);
    auto quoted = [&what](const TimedMessage& message) {
        // Empty content is left out because a pair of quotes with nothing between them would match
        // it.
        return !message.content.empty() && what.find("\"" + message.content + "\"") != std::string::npos;
    };
    // The game the sentence names first (the messages it was sent or handed), then any game.
    for (bool anyGame : {false, true})
        for (size_t i = messages.size(); i-- > 0;)
            if ((anyGame || messages[i].game == game) && quoted(messages[i])) return static_cast<int>(i);
    // Nothing was quoted. When the sentence names no game, game is 0, which no message on a
    // timeline counted from 1 carries, and the search falls through to the last message.
    for (size_t i = messages.size(); i-- > 0;)
        if (messages[i].game == game) return static_cast<int>(i);
    return messages.empty() ? -1 : static_cast<int>(messages.size()) - 1;
}

// The content is taken out of the envelope; if that yields nothing, the envelope itself is shown.
// The delivery fields keep their defaults, which mark the message as sent.
TimedMessage SentOnTimeline(double time, int game, const std::string& envelope) {
    TimedMessage message;
    message.time = time;
    message.game = game;
    message.content = FlitpostContent(envelope).value_or(envelope);
    return message;
}

// Starts from the sent form so that both kinds of message get their content the same way and
// MarkedMessage can compare either with a quotation.
TimedMessage DeliveredOnTimeline(double time, int game, int sender, bool forged, bool peer, const std::string& envelope) {
    TimedMessage message = SentOnTimeline(time, game, envelope);
    message.delivered = true;
    message.sender = sender;
    message.forged = forged;
    message.peer = peer;
    return message;
}

// Fills each line as far as it goes: at width 10, "one two three four" becomes "one two" and
// "three four", because adding "three" to the first would make 13. Empty text gives one empty
// line, so a caller can rely on at least one.
std::vector<std::string> WrapWords(const std::string& text, size_t width) {
    std::vector<std::string> lines;
    std::string line;
    size_t at = 0;
    while (at < text.size()) {
        size_t space = text.find(' ', at);
        if (space == std::string::npos) space = text.size();
        const std::string word = text.substr(at, space - at);
        // The 1 is the joining space. An empty line is not pushed, so a word longer than the width
        // starts on the current line and stands there alone.
        if (!line.empty() && line.size() + 1 + word.size() > width) {
            lines.push_back(line);
            line.clear();
        }
        line += (line.empty() ? "" : " ") + word;
        // At the last word space equals the text's size, so this ends the loop.
        at = space + 1;
    }
    if (!line.empty() || lines.empty()) lines.push_back(line);
    return lines;
}

std::vector<std::string> FindingCaption(const FindingRecord& record) {
    std::string head = "Finding of kickoff " + std::to_string(record.kickoff) + ", kind " + KindRow(record.kind).key;
    // The record counts games from 1, GameLine from 0.
    if (record.game > 0) head += ": " + GameLine(record.game - 1, record.gameCount);
    if (const auto* outline = std::get_if<OutlineScene>(&record.scene))
        head += ", " + outline->evidence.frame->seenFrom;
    std::vector<std::string> lines = WrapWords(head, kCaptionColumns);
    // What broke, as the report says it; a very long sentence keeps its first lines.
    std::vector<std::string> what = WrapWords("What broke: " + record.what, kCaptionColumns);
    // The limit bounds the caption's height, since PaintFinding takes the room for the drawing
    // from the number of lines returned here.
    constexpr size_t kWhatLines = 3;
    if (what.size() > kWhatLines) {
        what.resize(kWhatLines);
        what.back() += " ...";
    }
    lines.insert(lines.end(), what.begin(), what.end());
    for (const std::string& line : SceneLines(record)) {
        const std::vector<std::string> wrapped = WrapWords(line, kCaptionColumns);
        lines.insert(lines.end(), wrapped.begin(), wrapped.end());
    }
    return lines;
}

}  // namespace sim
