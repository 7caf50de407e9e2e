/*
 * Turns the run's callbacks into plain text on one stream, while an optional progress line goes to
 * another. OnStart prints the setup; each kickoff then adds a heading, its shots and a table of
 * the goals held, all of which a quiet run skips; OnFinish prints totals, notes and the verdict.
 * Violations can arrive before their kickoff's heading, so those wait in beforeHeading_; the
 * others go through ShowViolation, which prints the first of a kind and counts repeats until
 * ShowAlso prints the counts. Callbacks that print during the run take Hold() first, while
 * OnFinish stops the progress line instead.
 */
#include "report/TerminalReport.h"

#include <cinttypes>
#include <cmath>
#include <string>

#include "common/Wording.h"
#include "host/world/Arena.h"
#include "match/SimulatedMatch.h"
#include "model/Ends.h"
#include "run/RunChecks.h"
#include "run/Verdict.h"

namespace sim {

namespace {

std::string HeldText(const HeldEnd& end) {
    if (!end.on) return "off";
    return "(" + std::to_string(end.x) + ", " + std::to_string(end.z) + ")";
}

// The profile's name appears only when some fault can happen, as the early return comes before it.
// A negative faultsUntil adds no limit; 1 gives "for the first 1 kickoff".
std::string FaultsText(const SimOptions& options) {
    const host::RelayFaults& faults = options.faults;
    if (!AnyRelayFaults(faults)) return "no faults";
    std::string out = options.faultProfile.empty() ? "" : options.faultProfile + " profile: ";
    // Kinds at 0.00 are listed too. Each row's rate is a pointer to a member, read here from this
    // run's faults.
    for (const RelayFaultKind& kind : kRelayFaultKinds) {
        char rate[64];
        std::snprintf(rate, sizeof rate, "%s %.2f", kind.word, faults.*kind.rate);
        out += rate + std::string(", ");
    }
    // Drops the ", " after the last entry. This relies on the table having at least one row: with
    // none, it would cut into the profile's prefix or ask for a negative size.
    out.resize(out.size() - 2);
    out += " (up to " + std::to_string(faults.maxDelayTicks) + " ticks)";
    if (options.faultsUntil >= 0)
        out += ", for the first " + std::to_string(options.faultsUntil) + " kickoff" +
               (options.faultsUntil == 1 ? "" : "s");
    return out;
}

// The size picks the unit and the precision: 0.25 reads "250.0 ms", 2.5 reads "2.500 s" and 75
// reads "75.0 s".
std::string Seconds(double seconds) {
    char text[32];
    if (seconds < 1.0) std::snprintf(text, sizeof text, "%.1f ms", seconds * 1000.0);
    else if (seconds < 10.0) std::snprintf(text, sizeof text, "%.3f s", seconds);
    else std::snprintf(text, sizeof text, "%.1f s", seconds);
    return text;
}


// Whole units as they are; the half units of boundary shots keep their half.
std::string Coordinate(float value) {
    char text[32];
    const double v = static_cast<double>(value);
    // Twice a half unit is whole, so 12.5 passes both tests (25 is whole, 12.5 is not) and prints
    // "12.5". 12 fails the second test and 12.3 the first, so both print "12".
    std::snprintf(text, sizeof text, std::floor(v * 2.0) == v * 2.0 && std::floor(v) != v ? "%.1f" : "%.0f", v);
    return text;
}

}  // namespace

// Keeps its own copy of the options but only the pointers to the streams, which it does not close:
// they must stay open as long as the report is used.
TerminalReport::TerminalReport(const SimOptions& options, std::FILE* out, std::FILE* progress)
    : options_(options), out_(out) {
    // The window shows where the run is by itself.
    if (!options_.progress || progress == nullptr || options_.window) return;
    const bool live = IsTerminal(progress);
    // Created only past the return above, so progress_ may be null and every use of it tests for
    // that.
    progress_ = std::make_unique<ProgressLine>(progress, live, options_.KickoffCount());
}

TerminalReport::~TerminalReport() = default;

// Without a progress line the lock returned owns no mutex, so callers need no case of their own.
// They must keep it in a named variable, as a temporary would let go at once. ShowViolation and
// ShowAlso do not take it: OnKickoff and OnViolation already hold it when they call them, and one
// thread must not lock a std::mutex twice.
std::unique_lock<std::mutex> TerminalReport::Hold() {
    return progress_ ? progress_->Hold() : std::unique_lock<std::mutex>();
}

void TerminalReport::OnStart(SimulatedMatch& match) {
    // Comes before Hold(), as the progress calls in OnKickoff and OnKickoffEnd do: a progress call
    // that locks the same mutex would wait on its own thread if made under the hold.
    if (progress_) progress_->Start();
    const auto hold = Hold();
    const int games = match.GameCount();
    // The bracket opened here is closed by the line that prints the playlist. Three games add
    // "and" with two online clients; a single game names the host's alone.
    std::fprintf(out_, "Flitpost simulator: %s (the match host's", Plural(games, "game").c_str());
    if (games > 1) std::fprintf(out_, " and %s", Plural(games - 1, "online client").c_str());
    // What the run plays: the window's user's steps, a cut of a longer run (its kickoffs by their
    // numbers in that run), or its kickoffs.
    std::string played;
    // A window run that replays something other than a session falls through to the kickoff counts
    // below, and gets its "replay of" prefix and ", as recorded" after them.
    if (options_.window && (!options_.replayFile || replaysSession_)) {
        played = options_.replayFile ? "kickoffs and shots as its window's user took them"
                                     : "kickoffs and shots as asked in the window";
    } else if (!options_.playKickoffs.empty()) {
        std::string numbers;
        // Kickoffs 3 and 7 of a run of 16 with 5 shots give "kickoffs 3, 7 of 16, up to 5 shots
        // each".
        for (const int number : options_.playKickoffs) numbers += (numbers.empty() ? "" : ", ") + std::to_string(number);
        played = (options_.playKickoffs.size() == 1 ? "kickoff " : "kickoffs ") + numbers + " of " +
                 std::to_string(options_.kickoffs) + ", up to " + Plural(options_.shotsPerKickoff, "shot") + " each";
    } else {
        played = Plural(options_.kickoffs, "kickoff") + ", up to " + Plural(options_.shotsPerKickoff, "shot") + " each";
    }
    // A replay the window shows takes no steps of the window's.
    if (options_.window && options_.replayFile)
        played = "replay of " + options_.replayFile->string() + ": " + played + (replaysSession_ ? "" : ", as recorded");
    std::fprintf(out_, "), playlist %d, %s, seed %u\n", options_.playlistId, played.c_str(), options_.seed);
    std::fprintf(out_, "Relay: %s\n", FaultsText(options_).c_str());
    if (options_.forgeSenders)
        std::fprintf(out_, "Forged senders: at each kickoff every game is also handed goal messages from "
                           "senders its rules refuse; none may change its goals.\n");
    if (options_.malformedMessages)
        std::fprintf(out_, "Malformed messages: at each kickoff every game is also handed goal messages in other "
                           "forms from the match host's player; each must read them as the rules say.\n");
    // Unset means the relay is there from the start and prints nothing. Infinity stands for one
    // that never comes and is tested first, since the other text would print it as a time.
    if (options_.relayAfter) {
        if (std::isinf(*options_.relayAfter))
            std::fprintf(out_, "The relay plugin is missing and never appears: the plugin's search must "
                               "give up, and no game holds goals.\n");
        else
            std::fprintf(out_, "The relay plugin is missing at the start and its package appears after "
                               "%.2f s: the plugin's search must find it.\n", *options_.relayAfter);
    }
    // Printed in 64 bits: the negation of the lowest int does not fit an int.
    const long long plane = options_.backWall;
    // The negated plane comes first whatever its sign: 1500 prints "-1500 and +1500", while -2000
    // prints "+2000 and -2000".
    std::fprintf(out_,
                 "Match host's switches: flit_post_blue %d (positive-Y goal), flit_post_orange %d "
                 "(negative-Y goal); goal planes at Y = %+lld and %+lld\n",
                 options_.blueSwitch ? 1 : 0, options_.orangeSwitch ? 1 : 0, -plane, plane);
    // A run that compares outlines prints neither text. For a plane that OutlinesJudged refuses,
    // the reason follows from where it stands: zero or below is past the centre line, below
    // kBackWallY is near it, and the rest is too far out.
    if (!options_.renderGoals)
        std::fprintf(out_, "Outlines are off (--render 0): verdicts come from the delivered messages "
                           "alone, without comparing what games draw.\n");
    else if (!OutlinesJudged(options_.backWall))
        std::fprintf(out_, "Outlines are not compared: %s; verdicts come from the delivered messages alone.\n",
                     options_.backWall <= 0 ? "planes this far past the centre line cannot be viewed"
                     : options_.backWall < host::arena::kBackWallY
                         ? "planes this near the centre line cannot be viewed one at a time"
                         : "planes this far out cannot be viewed one at a time");
}

void TerminalReport::OnKickoff(SimulatedMatch&, const KickoffRecord& kickoff) {
    // Counted and passed on before the test for a quiet run, so that its progress still moves.
    ++kickoffsStarted_;
    if (progress_) progress_->KickoffBegan(kickoffsStarted_);
    if (!Detailed()) return;
    const auto hold = Hold();
    // Must run while headingShown_ still holds the previous kickoff's number, because the counts
    // belong to that kickoff and the line names it.
    ShowAlso();
    std::fprintf(out_, "\nKickoff %d (t = %.2f s)%s\n", kickoff.number, kickoff.time,
                 kickoff.faultsOn ? ", relay faults on" : "");
    // From here on OnViolation prints this kickoff's violations as they come instead of storing
    // them.
    headingShown_ = kickoff.number;
    // The checks that probe a kickoff as it begins find their violations before its record is
    // complete, and so before its heading: they are shown under it.
    for (const Violation& violation : std::exchange(beforeHeading_, {})) ShowViolation(violation);
}

void TerminalReport::OnOutcome(SimulatedMatch&, const KickoffRecord&, const ShotRecord& shot) {
    if (!Detailed()) return;
    const auto hold = Hold();
    // This form leaves out the wall, the aim and the target, and says "after shot" where the other
    // says "shot".
    if (shot.outcome == Outcome::FreeBallGoal) {
        std::fprintf(out_, "  after shot %d: %s at (%s, %s, %s)\n", shot.number, OutcomeName(shot.outcome),
                     Coordinate(shot.ball.X).c_str(), Coordinate(shot.ball.Y).c_str(),
                     Coordinate(shot.ball.Z).c_str());
        return;
    }
    std::string aim = AimName(shot.shot.aim);
    // An edge aim names its edge in brackets and goes without the "at the " that comes before the
    // other aims.
    if (IsEdgeAim(shot.shot.aim)) aim += std::string(" (") + EdgeName(shot.shot.edge) + ")";
    std::fprintf(out_, "  shot %d at the %s back wall (%s), aimed %s%s (%s, %s): %s at (%s, %s, %s)\n",
                 shot.number, EndOf(shot.shot.end).axis,
                 shot.endSwitchedOn ? "switched on" : "switched off",
                 IsEdgeAim(shot.shot.aim) ? "" : "at the ", aim.c_str(), Coordinate(shot.shot.target.X).c_str(),
                 Coordinate(shot.shot.target.Z).c_str(), OutcomeName(shot.outcome), Coordinate(shot.ball.X).c_str(),
                 Coordinate(shot.ball.Y).c_str(), Coordinate(shot.ball.Z).c_str());
}

void TerminalReport::OnKickoffEnd(SimulatedMatch& match, const KickoffRecord& kickoff) {
    // Hands over the count KickoffBegan was given, which holds as long as no other kickoff has
    // begun in between.
    if (progress_) progress_->KickoffEnded(kickoffsStarted_);
    if (!Detailed()) return;
    const auto hold = Hold();
    std::fprintf(out_, "  relay: %" PRIu64 " sent, %" PRIu64 " delivered; goals held by delivered messages:\n",
                 kickoff.relay.sent, kickoff.relay.delivered);
    std::fprintf(out_, "  %-16s %-22s %-22s\n", "", "blue goal (-Y)", "orange goal (+Y)");
    // takesPart and held need an entry for every game of the match. Index 0 is the host's game,
    // printed as "game 1 (host)".
    for (int game = 0; game < match.GameCount(); ++game) {
        const size_t i = static_cast<size_t>(game);
        const std::string name = "game " + std::to_string(game + 1) + (game == 0 ? " (host)" : "");
        std::string note;
        // Rows are compared with the host's, so the mark means "not as the host holds it", not
        // which of the two is right. A game that takes no part gets its own note and is not marked
        // as differing.
        if (!kickoff.takesPart[i]) note = "  (takes no part)";
        else if (!kickoff.held[i].SameView(kickoff.held.front())) note = "  <- differs";
        std::fprintf(out_, "  %-16s %-22s %-22s%s\n", name.c_str(), HeldText(kickoff.held[i].negativeY).c_str(),
                     HeldText(kickoff.held[i].positiveY).c_str(), note.c_str());
    }
    // The line stays open so that the count of stale messages can follow on it; the newline comes
    // last in either case.
    std::fprintf(out_, "  %s", kickoff.agree() ? "all games agree" : "GAMES DISAGREE");
    if (kickoff.staleMessages > 0)
        std::fprintf(out_, "; %s applied %s over newer ones", Plural(kickoff.gamesWithStale, "game").c_str(),
                     Plural(kickoff.staleMessages, "stale message").c_str());
    std::fprintf(out_, "\n");
}

// The test relies on kickoff numbers rising through the run. headingShown_ starts at 0, so a
// violation tied to no kickoff (number 0) is never held back, and neither is one in a quiet run,
// which prints no headings to wait for.
void TerminalReport::OnViolation(const Violation& violation) {
    const auto hold = Hold();
    // A violation of a kickoff whose heading is yet to come waits for it.
    if (Detailed() && violation.kickoff > headingShown_) {
        beforeHeading_.push_back(violation);
        return;
    }
    ShowViolation(violation);
}

void TerminalReport::ShowViolation(const Violation& violation) {
    // Add runs for every violation, in quiet runs too, since the summary by kind in OnFinish is
    // built from these groups. It returns true once per kind in the whole run, not once per
    // kickoff.
    if (groups_.Add(violation)) {
        // The temporary string behind the shot text lives until this call is over, so its c_str()
        // stays valid while it prints.
        std::fprintf(out_, "  BROKEN (kickoff %d%s): %s\n", violation.kickoff,
                     violation.shot > 0 ? (", shot " + std::to_string(violation.shot)).c_str() : "",
                     violation.what.c_str());
        return;
    }
    if (!Detailed()) return;
    // Four violations of a kind in one kickoff leave a count of 3 here if the kind is new, as the
    // first was printed in full, and of 4 if it broke in an earlier kickoff. Kinds keep the order
    // in which they first repeated.
    for (auto& [kind, count] : also_)
        if (kind == violation.kind) {
            ++count;
            return;
        }
    also_.emplace_back(violation.kind, 1);
}

void TerminalReport::ShowAlso() {
    if (also_.empty()) return;
    std::string counts;
    // std::exchange leaves also_ empty for the next kickoff, and the loop keeps the list taken out
    // alive until it ends.
    for (const auto& [kind, count] : std::exchange(also_, {}))
        counts += (counts.empty() ? "" : ", ") + std::to_string(count) + " more " + KindRow(kind).counted;
    std::fprintf(out_, "  also in kickoff %d: %s\n", headingShown_, counts.c_str());
}

void TerminalReport::OnFinish(SimulatedMatch&, const Totals& totals) {
    // Stopping first is what lets everything below print without Hold().
    if (progress_) progress_->Stop();
    // What waits for a heading that never came (the run stopped first) is shown now.
    for (const Violation& violation : std::exchange(beforeHeading_, {})) ShowViolation(violation);
    // No later OnKickoff will print the last kickoff's counts. It follows the loop above because
    // ShowViolation may add to them there.
    ShowAlso();
    std::fprintf(out_, "\nTotals: %s, %s\n", Plural(totals.kickoffs, "kickoff").c_str(),
                 Plural(totals.shots, "shot").c_str());
    // The index is cast straight to Outcome, so the enum's values must run from 0 to kOutcomeCount
    // - 1 without gaps.
    for (int i = 0; i < kOutcomeCount; ++i)
        std::fprintf(out_, "  %-40s %d\n", OutcomeName(static_cast<Outcome>(i)), totals.outcomes[i]);
    std::fprintf(out_, "  %-40s %d\n", "kickoffs where games disagreed", totals.kickoffsInDisagreement);
    std::fprintf(out_, "  %-40s %d\n", "games disagreeing, summed over kickoffs", totals.disagreements);
    std::fprintf(out_, "  %-40s %d\n", "stale messages applied over newer ones", totals.staleOverwrites);
    if (totals.faultsUntil >= 0) {
        // Zero or less means the games did not agree again within the run, and reads "never".
        if (totals.kickoffsToConverge > 0)
            std::fprintf(out_, "  %-40s %d\n", "kickoffs to agree after faults stopped", totals.kickoffsToConverge);
        else
            std::fprintf(out_, "  %-40s never\n", "kickoffs to agree after faults stopped");
    }
    // Each message goes to every receiving game: sent x games = delivered + dropped + in flight -
    // duplicated, so the messages still waiting at the end are shown too.
    std::fprintf(out_, "  relay: %s\n", CountersText(totals.relay).c_str());
    // A metric without words is left out of this summary.
    for (const MetricName& metric : CheckMetricNames())
        if (metric.words != nullptr) std::fprintf(out_, "  %-40s %d\n", metric.words, totals.Count(metric));
    if (totals.spotUniformity) {
        std::string tails;
        for (const SpreadTest& test : totals.spotUniformity->tests) {
            // Room for a space and a probability with three decimals, such as " 0.412"; snprintf
            // would cut anything longer.
            char tail[24];
            std::snprintf(tail, sizeof tail, " %.3f", test.p);
            tails += (tails.empty() ? "" : ", ") + test.name + tail;
        }
        std::fprintf(out_, "  spread of %d spots: chi-square tail %s (each fails below %.2g)\n",
                     totals.spotUniformity->spots, tails.c_str(), kUniformitySignificance);
    }
    if (options_.forgeSenders)
        std::fprintf(out_, "  %-40s %d\n", "messages forged from refused senders", totals.forgedMessages);
    std::fprintf(out_, "  simulated %s in %s of wall time\n", Seconds(totals.simulatedSeconds).c_str(),
                 Seconds(totals.wallSeconds).c_str());

    // What explains totals a reader might take for faults.
    const long long plane = options_.backWall;
    const double reach = host::arena::kBackWallContactY;
    // A plane from 1 up to the contact distance, such as 1500, needs no note; 6000 gets the second
    // and -2000 the third. The texts spell out 5120, so a change to the arena's constants must be
    // carried into them.
    if (static_cast<double>(plane) > reach && static_cast<double>(plane) < host::arena::kBackWallY)
        std::fprintf(out_,
                     "Note: the goal planes (Y = %+lld and %+lld) lie beyond Y = %+.0f and %+.0f, the farthest the "
                     "ball's centre gets at the back walls (Y = -5120 and +5120, less the ball's radius): only a "
                     "ball inside the game's own goal mouth can pass them, so no shot reaches a relocated goal and "
                     "the back wall sends the others back.\n",
                     -plane, plane, -reach, reach);
    else if (static_cast<double>(plane) >= host::arena::kBackWallY)
        std::fprintf(out_,
                     "Note: the goal planes (Y = %+lld and %+lld) lie at or behind the arena's back walls "
                     "(Y = -5120 and +5120): only a ball inside the game's own goal mouth can pass them, "
                     "so goals there are correct.\n",
                     -plane, plane);
    else if (plane <= 0)
        std::fprintf(out_, "Note: with flit_post_back %lld each goal plane stands at or past the other, so a ball "
                           "between them is at or past a goal plane at both ends: the plugin acts on it as soon as "
                           "it moves, and each shot starts in front of the plane it is aimed at.\n", plane);
    // One client reads "takes" and "its", several read "take" and "their".
    if (totals.clientsTakingNoPart > 0)
        std::fprintf(out_, "Note: %s take%s no part: the plugin acts in an online match only in "
                           "playlist 24 (this match is in playlist %d), so %s goals stay off by design.\n",
                     Plural(totals.clientsTakingNoPart, "client").c_str(),
                     totals.clientsTakingNoPart == 1 ? "s" : "", options_.playlistId,
                     totals.clientsTakingNoPart == 1 ? "its" : "their");
    // Each kind of violation in one line, the first of it in full: what broke, before the count.
    if (!groups_.empty()) {
        // Must come after the waiting violations were shown above, as only ShowViolation adds to
        // groups_.
        std::fprintf(out_, "Violations by kind%s:\n", !options_.eventsFile ? "" : " (each one in the events file)");
        for (const ViolationGroup& group : groups_.groups()) std::fprintf(out_, "  %s\n", GroupLine(group).c_str());
    }
    // Asked even when the run played to its end: a replay can depart at its very last record.
    const std::string stopReason = stopReason_ ? stopReason_() : std::string();
    // A stop reason takes the place of the verdict: the return skips everything below, so the
    // violations are counted here.
    if (!stopReason.empty()) {
        if (totals.violations > 0)
            std::fprintf(out_, "%s before it stopped.\n", Plural(totals.violations, "invariant violation").c_str());
        std::fprintf(out_, "%s\n", stopReason.c_str());
        return;
    }
    // An interrupted run still gets its verdict below. A window run has no planned number of
    // kickoffs to name, so only those played are given.
    if (totals.interrupted) {
        if (totals.kickoffs == 0) std::fprintf(out_, "Stopped before the first kickoff ended.\n");
        else if (options_.window) std::fprintf(out_, "Stopped after %s.\n", Plural(totals.kickoffs, "kickoff").c_str());
        else
            std::fprintf(out_, "Stopped after kickoff %d of %d.\n", totals.kickoffs,
                         options_.KickoffCount());
    }
    const Verdict verdict = VerdictOf(totals);
    if (verdict == Verdict::Held) std::fprintf(out_, "All invariants held.\n");
    else if (verdict == Verdict::HeldSoFar) std::fprintf(out_, "No invariant broke in what was played.\n");
    else {
        // The ball rule and what games draw always, the other kinds where they broke.
        std::fprintf(out_, "%s (", Plural(totals.violations, "invariant violation").c_str());
        // Stays empty until an entry is printed, so that skipped kinds leave no stray comma.
        const char* separator = "";
        for (const ViolationKindRow& row : kViolationKinds) {
            const int count = totals.violationsByKind[static_cast<int>(row.kind)];
            if (count == 0 && row.kind != Violation::Kind::BallRule && row.kind != Violation::Kind::Outline) continue;
            std::fprintf(out_, "%s%d %s", separator, count, row.counted);
            separator = ", ";
        }
        std::fprintf(out_, ").\n");
    }
}

}  // namespace sim
