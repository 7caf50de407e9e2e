// Hands every game goal messages in forms the match host's plugin never writes, from a sender the
// game accepts.
#include "match/MalformedPeer.h"

#include "host/Host.h"
#include "match/SimulatedMatch.h"
#include "model/PeerContents.h"
#include "model/RelaySearch.h"

namespace sim {

namespace {

// Player N sits at game N: player 1 is the match host's, a player of every game of the match.
constexpr int kMatchHostPlayer = 1;

}  // namespace

MalformedPeer::MalformedPeer(SimulatedMatch& match, const SimOptions& options)
    : match_(match), relayAtStart_(!options.relayAfter), relaySeenAt_(static_cast<size_t>(match.GameCount())) {}

bool MalformedPeer::Listening(int game) {
    if (relayAtStart_) return true;
    host::Host& host = match_.game(game);
    const double now = host.scheduler().Now();
    std::optional<double>& seen = relaySeenAt_[static_cast<size_t>(game)];
    if (!seen && host.plugins().IsLoaded("NetcodePlugin")) seen = now;
    // The search tries every period: once the relay has been there that long, it has found it.
    return seen && now - *seen > kRelaySearchPeriod + host::kTickSeconds;
}

int MalformedPeer::Hand(int kickoff) {
    handed_.clear();
    int count = 0;
    for (int game = 0; game < match_.GameCount(); ++game) {
        if (!Listening(game)) continue;
        host::Host& host = match_.game(game);
        const std::uintptr_t sender = host.world().PlayerHandle(kMatchHostPlayer);
        if (sender == 0) continue;
        Handed handed;
        handed.game = game;
        handed.drawnBefore = SightDrawnGoals(host);
        handed.heldBefore = match_.delivered().Held(game);
        handed.actsBefore = match_.delivered().Acts(game);
        handed.consoleLinesBefore = host.console().TotalLines();
        for (const std::string& content : PeerContents(match_.delivered().Held(game), kickoff))
            if (host.network().Forge(FlitpostEnvelope(content), sender)) handed.contents.push_back(content);
        count += static_cast<int>(handed.contents.size());
        if (!handed.contents.empty()) handed_.push_back(std::move(handed));
    }
    return count;
}

std::vector<std::string> MalformedPeer::LinesSinceHanded(const Handed& handed) const {
    const host::Console& console = match_.game(handed.game).console();
    const std::vector<std::string>& lines = console.Lines();
    const std::uint64_t logged = console.TotalLines() - handed.consoleLinesBefore;
    const size_t kept = logged < lines.size() ? static_cast<size_t>(logged) : lines.size();
    return std::vector<std::string>(lines.end() - static_cast<std::ptrdiff_t>(kept), lines.end());
}

}  // namespace sim
