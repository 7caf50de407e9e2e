#pragma once
// One interface for every check of a run. The runner calls each check's hooks in this order of a
// run's life; a check looks at the match, never changes what is played, and reports what it finds
// with Found. The runner collects the findings at safe points (after every tick and every hook),
// stamps them with the kickoff and shot they belong to and hands them on as violations.
//
//   OnCountdown      a kickoff's countdown is about to begin in every game
//   OnKickoffStart   the countdown's ticks are over (and forged messages, if any, delivered)
//   BeforeTick / AfterTick   around every tick of the match
//   OnMessageSent    a message a game handed to the relay; called inside that game's plugin call,
//                    so it must only look at the message (OnMessageWritten: the same message as
//                    the game wrote it, before a carried run's contents took its place)
//   OnDelivered      a message the relay delivered to a game, as DeliveredGoals recorded it
//   OnSettingChanged a player changed a game's setting (its console, or a click on its settings
//                    page) and one tick played
//   OnKickoffEnd     the kickoff is over; every game's frames facing both walls and from the
//                    run's drawn views, each rendered once
//   AwaitsMoreTicks  asked before the finish: the run plays on while any check still waits
//   OnFinish         the run is over
//   Metrics          what it counted, for the run's totals (checks/Metric.h)
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "checks/Metric.h"
#include "checks/Violation.h"
#include "match/WallView.h"
#include "model/DeliveredGoals.h"
#include "model/SpotRules.h"

namespace sim {

class SimulatedMatch;

// A setting a player changed mid-kickoff, as the checks are told of it the tick after.
struct SettingChange {
    int game = 0;           // from 0: the match host's
    std::string variable;   // flit_post_...
    std::string value;      // what the variable must hold now
    std::string how;        // in words: "flit_post_num_slices 5", or the click on the page
    bool onPage = false;    // a click on the game's settings page
    bool clicked = false;   // with onPage: the box was on the page, and was clicked
    bool pickedHeld = false;  // with onPage: the colour the variable held was picked again
    int writes = -1;        // with a colour picked: the writes the host saw during the pick
};

// Every game as a kickoff ended, seen facing both walls: each frame rendered once, judged by the
// outline check and read for the kickoff's record alike.
struct KickoffEnd {
    // A frame from one of the run's drawn views, with the words that say where it looks from.
    struct View {
        std::string from;
        host::FrameRecord frame;
    };
    int kickoff = 0;
    std::vector<GameWallFrames> games;       // index 0: the match host's
    std::vector<std::vector<View>> views;    // per game, the same drawn views in each
};

class Check {
public:
    // A finding without its place in the run; `aboutShot` asks for the shot being played.
    struct Finding {
        Violation::Kind kind;
        std::string what;
        bool aboutShot = false;
        std::vector<FailedProbe> probes{};  // a probe finding's every failing point
        std::shared_ptr<const OutlineEvidence> outline{};  // an outline finding's frame and lines
    };

    virtual ~Check() = default;

    virtual void OnCountdown(SimulatedMatch&, int /*kickoff*/) {}
    virtual void OnKickoffStart(SimulatedMatch&, int /*kickoff*/) {}
    virtual void BeforeTick(SimulatedMatch&) {}
    virtual void AfterTick(SimulatedMatch&) {}
    virtual void OnMessageSent(const std::string& /*envelope*/, int /*senderGame*/) {}
    // The same message as the game wrote it: the same text, but where a run carries another run's
    // contents (--carry), the game's own, which its console speaks of.
    virtual void OnMessageWritten(const std::string& /*written*/, int /*senderGame*/) {}
    virtual void OnDelivered(const DeliveredMessage&) {}
    virtual void OnSettingChanged(SimulatedMatch&, const SettingChange&) {}
    virtual void OnKickoffEnd(SimulatedMatch&, const KickoffEnd&) {}
    virtual bool AwaitsMoreTicks(SimulatedMatch&) { return false; }
    virtual void OnFinish(SimulatedMatch&) {}
    // What the check counted, by the names of its table's rows (kMetrics, which a check without
    // metrics has none of); a row that counts violations of a kind is the tally's to count.
    virtual std::vector<Metric> Metrics() const { return {}; }
    // The spread of the spots the run sent, for its totals: only the spot check has one.
    virtual std::optional<UniformityResult> SpotUniformity() const { return std::nullopt; }

    // What was found since the last call, oldest first.
    std::vector<Finding> TakeFindings() { return std::exchange(findings_, {}); }

protected:
    void Found(Violation::Kind kind, std::string what, bool aboutShot = false) {
        findings_.push_back({kind, std::move(what), aboutShot});
    }
    void Found(Finding finding) { findings_.push_back(std::move(finding)); }

private:
    std::vector<Finding> findings_;
};

}  // namespace sim
