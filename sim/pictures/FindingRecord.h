#pragma once
// What a finding's picture shows, as plain data taken from what the run recorded when the
// violation was found: an outline finding's frame (the camera, the lines expected and drawn, the
// one it is about), a probe's or the ball rule's wall (the relocated goal the game held, the
// points that failed, the ball's path), a message finding's kickoff messages in order. A replay or
// a recheck that breaks the same way records the same, so it draws the same picture. Drawing it
// is FindingDrawing's; which findings get a picture is the Pictures' (one per kind and kickoff).
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "checks/OutlineEvidence.h"
#include "checks/Violation.h"
#include "model/GoalMessages.h"
#include "quorvel/ValueTypes.h"

namespace sim {

struct OutlineScene {
    OutlineEvidence evidence;
};

// A back wall seen face on, the relocated goal the game held there, and what happened at it.
struct WallScene {
    struct Point {
        Vector at;
        std::string label;     // "on its low-X edge"
        std::string expected;  // "sent back"
        std::string outcome;   // "counted a goal"
    };
    int end = 1;
    int backWall = 5015;     // the game's flit_post_back: the plane of its goals
    HeldEnd goal;            // the relocated goal the game held at that end
    std::vector<Point> points;  // the probe points that failed at that end; for the ball rule, the ball
    std::vector<Vector> path;   // the ball's path up to the finding, if it was in play
};

// One message of the kickoff: sent by the match host's game, or delivered to a game.
struct TimedMessage {
    double time = 0.0;     // seconds of the receiving (for a sent one, the sending) game's clock
    bool delivered = false;
    int game = 0;          // from 1: the game it was sent by, or delivered to
    int sender = 0;        // from 1, for a delivered one; 0: none or unknown
    bool forged = false;   // made up by the relay in the name of a refused sender
    bool peer = false;     // made up by the relay as a peer's message in another form
    std::string content;   // the plugin's own content, or the whole envelope when it bears no tag
};

struct MessageScene {
    std::vector<TimedMessage> messages;  // in the order they were sent and delivered
    int marked = -1;                     // the one the finding is about, -1 none found
};

struct FindingRecord {
    Violation::Kind kind = Violation::Kind::Outline;
    int kickoff = 0;
    int game = 0;  // from 1; 0 where the finding names no single game
    int gameCount = 0;
    std::string what;
    std::variant<OutlineScene, WallScene, MessageScene> scene;
};

// Whether findings of `kind` get a picture, and of which scene: outlines, probes and the ball
// rule, and the kinds about messages (sent, spots sent, peers' malformed messages, forged senders,
// games that did not agree again).
bool HasFindingPicture(Violation::Kind kind);

// "finding-k06-outline-g2.png": kickoff, kind and, where it names one, game.
std::string FindingFileName(const FindingRecord& record);

// The game a finding's sentence begins with ("game 2 logged ..."), 0 when it begins otherwise.
int NamedGame(const std::string& what);

// What the finding is about, for a message scene: the last message whose content the sentence
// quotes, among those the game it names sent or was handed first; else that game's last message,
// else the last message; -1 when there is none.
int MarkedMessage(const std::vector<TimedMessage>& messages, const std::string& what);

// The message an observer was handed, as a timeline holds it.
TimedMessage SentOnTimeline(double time, int game, const std::string& envelope);
TimedMessage DeliveredOnTimeline(double time, int game, int sender, bool forged, bool peer, const std::string& envelope);

// The caption's lines: which finding, what broke (the violation's sentence, wrapped), and what
// each colour and mark of the picture stands for.
std::vector<std::string> FindingCaption(const FindingRecord& record);

// `text` broken into lines of at most `width` characters at spaces (a longer word stands alone).
std::vector<std::string> WrapWords(const std::string& text, size_t width);

}  // namespace sim
