/*
 * Writes a run's events as text to out_, with short progress lines going to progress_. A heading
 * comes first, then a block for a kickoff with a table of the goals the games hold, a line for a
 * shot, and the totals at the end. Under --quiet the Detailed check drops the kickoff and shot
 * lines, while the heading, broken invariants and totals still appear. Counts and verdicts are
 * taken from the records passed in; the one comparison made here marks the table rows that differ
 * from the host's.
 */
#include "TerminalReport.h"

#include <string>

#include "SimulatedMatch.h"

namespace sim {

namespace {

// A goal that was not drawn has no spot to show, so x and z are not looked at for it.
std::string SpotText(const SightedGoal& goal) {
    if (!goal.drawn) return "off";
    return "(" + std::to_string(goal.x) + ", " + std::to_string(goal.z) + ")";
}

std::string FaultsText(const RelayFaultRates& faults) {
    if (!faults.Any()) return "no faults";
    char text[160];
    // With rates from 0 to 1 and at most 1200 ticks, as the command line enforces, the text stays
    // under 80 characters. snprintf would cut a longer one short rather than write past the
    // buffer.
    std::snprintf(text, sizeof text, "loss %.2f, duplication %.2f, reordering %.2f, delay %.2f (up to %d ticks)",
                  faults.loss, faults.duplication, faults.reordering, faults.delay, faults.maxDelayTicks);
    return text;
}

}  // namespace

TerminalReport::TerminalReport(const SimOptions& options, std::FILE* out, std::FILE* progress)
    : options_(options), out_(out), progress_(progress) {
    // Integer division sets the spacing: 50 kickoffs give a step of 5 and ten lines, while 59 also
    // give 5 and so eleven lines, the last at 55.
    if (options.progress && options.kickoffs >= 50) progressStep_ = options.kickoffs / 10;
}

void TerminalReport::OnStart(SimulatedMatch& match) {
    // One sentence is built over three calls. One game reads "1 game (the match host's),
    // playlist", three read "3 games (the match host's and 2 online clients), playlist". The host
    // counts as a game, so a total of 2 is the case with a single client.
    std::fprintf(out_, "Flitpost simulator: %d game%s (the match host's", match.GameCount(),
                 match.GameCount() == 1 ? "" : "s");
    if (match.GameCount() > 1)
        std::fprintf(out_, " and %d online client%s", match.GameCount() - 1,
                     match.GameCount() == 2 ? "" : "s");
    std::fprintf(out_, "), playlist %d, %d kickoff%s, up to %d shot%s each, seed %u\n",
                 options_.playlistId, options_.kickoffs, options_.kickoffs == 1 ? "" : "s",
                 options_.shotsPerKickoff, options_.shotsPerKickoff == 1 ? "" : "s", options_.seed);
    std::fprintf(out_, "Relay: %s\n", FaultsText(options_.faults).c_str());
    std::fprintf(out_,
                 "Match host's switches: flit_post_blue %d (positive-Y goal), flit_post_orange %d "
                 "(negative-Y goal); back walls at Y = %+d and %+d\n",
                 options_.blueSwitch ? 1 : 0, options_.orangeSwitch ? 1 : 0, -options_.backWall,
                 options_.backWall);
    if (!options_.renderGoals)
        std::fprintf(out_, "Outlines are off (--render 0): the spots games hold are not read.\n");
}

void TerminalReport::OnKickoff(SimulatedMatch& match, const KickoffRecord& kickoff) {
    // Placed before the Detailed check so that progress also shows under --quiet. Testing the step
    // first keeps the modulo from dividing by zero.
    if (progressStep_ > 0 && kickoff.number % progressStep_ == 0)
        std::fprintf(progress_, "... kickoff %d of %d\n", kickoff.number, options_.kickoffs);
    if (!Detailed()) return;
    std::fprintf(out_, "\nKickoff %d (t = %.2f s): %llu messages sent, delivered in %d tick%s\n",
                 kickoff.number, kickoff.time, static_cast<unsigned long long>(kickoff.relay.sent),
                 kickoff.deliveryTicks, kickoff.deliveryTicks == 1 ? "" : "s");
    // Without sighted goals there is nothing to compare, so both the table and the verdict are
    // left out.
    if (!kickoff.sighted) return;
    std::fprintf(out_, "  %-16s %-22s %-22s\n", "", "blue goal (-Y)", "orange goal (+Y)");
    for (int game = 0; game < match.GameCount(); ++game) {
        const SightedGoals& goals = kickoff.games[static_cast<size_t>(game)];
        const std::string name =
            "game " + std::to_string(game + 1) + (game == 0 ? " (host)" : "");
        // The first entry, the host's game, is the reference, so the host's own row is not marked.
        // If the host alone is out of step among three games, rows 2 and 3 carry the mark.
        const bool differs = goals != kickoff.games.front();
        std::fprintf(out_, "  %-16s %-22s %-22s%s\n", name.c_str(), SpotText(goals.negativeY).c_str(),
                     SpotText(goals.positiveY).c_str(), differs ? "  <- differs" : "");
    }
    std::fprintf(out_, "  %s\n", kickoff.agree ? "all games agree" : "GAMES DISAGREE");
}

void TerminalReport::OnOutcome(SimulatedMatch&, const KickoffRecord&, const ShotRecord& shot) {
    if (!Detailed()) return;
    std::fprintf(out_, "  shot %d at the %s back wall (%s), aimed at the %s (%.0f, %.0f): %s at (%.0f, %.0f, %.0f)\n",
                 shot.number, shot.shot.end > 0 ? "+Y" : "-Y",
                 shot.endSwitchedOn ? "switched on" : "switched off", AimName(shot.shot.aim),
                 static_cast<double>(shot.shot.target.X), static_cast<double>(shot.shot.target.Z),
                 OutcomeName(shot.outcome), static_cast<double>(shot.ball.X),
                 static_cast<double>(shot.ball.Y), static_cast<double>(shot.ball.Z));
}

void TerminalReport::OnViolation(const Violation& violation) {
    // A shot number of 0 leaves the shot out of the line, for a violation tied to the kickoff
    // alone. The joined string is a temporary that lives until fprintf returns, so its c_str is
    // still valid while printing.
    std::fprintf(out_, "  BROKEN (kickoff %d%s): %s\n", violation.kickoff,
                 violation.shot > 0 ? (", shot " + std::to_string(violation.shot)).c_str() : "",
                 violation.what.c_str());
}

void TerminalReport::OnFinish(SimulatedMatch&, const Totals& totals) {
    std::fprintf(out_, "\nTotals: %d kickoff%s, %d shot%s\n", totals.kickoffs,
                 totals.kickoffs == 1 ? "" : "s", totals.shots, totals.shots == 1 ? "" : "s");
    // The index serves both as an Outcome value and as a position in totals.outcomes, so the two
    // must share the numbering 0 to 4. An outcome numbered 5 would not be printed unless this
    // bound grows.
    for (int i = 0; i < 5; ++i)
        std::fprintf(out_, "  %-40s %d\n", OutcomeName(static_cast<Outcome>(i)), totals.outcomes[i]);
    std::fprintf(out_, "  %-40s %d\n", "kickoffs where games disagreed", totals.kickoffsInDisagreement);
    std::fprintf(out_,
                 "  relay: %llu sent, %llu delivered, %llu dropped, %llu duplicated, %llu reordered, "
                 "%llu delayed\n",
                 static_cast<unsigned long long>(totals.relay.sent),
                 static_cast<unsigned long long>(totals.relay.delivered),
                 static_cast<unsigned long long>(totals.relay.dropped),
                 static_cast<unsigned long long>(totals.relay.duplicated),
                 static_cast<unsigned long long>(totals.relay.reordered),
                 static_cast<unsigned long long>(totals.relay.delayed));
    std::fprintf(out_, "  simulated %.1f s in %.2f s of wall time\n", totals.simulatedSeconds,
                 totals.wallSeconds);
    if (totals.violations == 0) std::fprintf(out_, "All invariants held.\n");
    else std::fprintf(out_, "%d invariant violation%s.\n", totals.violations, totals.violations == 1 ? "" : "s");
}

}  // namespace sim
