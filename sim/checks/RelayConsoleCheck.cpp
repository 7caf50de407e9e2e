// Holds the relay client's console lines in every game to the relay's record and the log level.
#include "checks/RelayConsoleCheck.h"

#include <cctype>
#include <optional>

#include "host/Host.h"
#include "match/SimulatedMatch.h"
#include "model/RelaySearch.h"

namespace sim {

namespace {

constexpr const char* kRelayClientPlugin = "Flitpost";
constexpr const char* kReadyLine = "NetcodeManager has successfully detected that NetcodePlugin is loaded. Ready to go.";
constexpr const char* kLoadLoopFailure =
    "NetcodeManager function (NetcodeManager::NetcodeLoadLoop) failed. NetcodePlugin is not loaded.";
constexpr const char* kReceiveFailure =
    "NetcodeManager function (NetcodeManager::ReceiveMessage) failed. NetcodePlugin is not loaded.";
constexpr const char* kSendFailure =
    "NetcodeManager function (NetcodeManager::SendNewMessage) failed. NetcodePlugin is not loaded.";
constexpr const char* kReceivedLine = "message received";
constexpr const char* kSentLine = "sent messages";
constexpr const char* kMissingVariable = "NetcodePlugin is loaded, but could not find cvar ";

bool HasPrefix(const std::string& text, const std::string& prefix) { return text.rfind(prefix, 0) == 0; }

// "(A: 1234)   text" to 'A' and "text"; false when the line does not begin with the client's prefix,
// and `malformed` when it begins like one but not in its form.
bool SplitPrefix(const std::string& line, char& prefix, std::string& text, bool& malformed) {
    malformed = false;
    if (!(HasPrefix(line, "(A: ") || HasPrefix(line, "(C: "))) return false;
    prefix = line[1];
    size_t at = 4;
    while (at < line.size() && std::isdigit(static_cast<unsigned char>(line[at]))) ++at;
    if (at == 4 || line.compare(at, 4, ")   ") != 0) {
        malformed = true;
        return true;
    }
    text = line.substr(at + 4);
    return true;
}

std::string ShownLine(char prefix, const std::string& text) {
    std::string shown = std::string("(") + prefix + ": …)   " + text;
    for (size_t at = shown.find('\n'); at != std::string::npos; at = shown.find('\n', at)) shown.replace(at, 1, "\\n");
    return "\"" + shown + "\"";
}

// The content the client hands on for a text the relay wrote, by the envelope's rules: the tag in
// brackets at the start, then a sender field in brackets right behind it, if any, then the
// content; nothing when the tag is not the plugin's.
std::optional<std::string> OwnContent(const std::string& text) {
    constexpr size_t none = std::string::npos;
    if (text.empty() || text[0] != '[') return std::nullopt;
    size_t end = text.find(']');
    if (end == none || text.substr(1, end - 1) != "Flitpost") return std::nullopt;
    if (end + 1 < text.size() && text[end + 1] == '[') end = text.find(']', end + 1);
    return end == none ? text : text.substr(end + 1);
}

// The players of a match are named as SimulatedMatch::JoinMatch names them.
std::string MatchPlayerName(int playerId) { return "Player " + std::to_string(playerId); }

// A game whose plugin cannot look the match up: the sender's name may read NULL there.
bool MatchContextMissing(const host::World& world) {
    return !world.HasMatch() || world.InMenus() || world.OnlineGameUnavailable();
}

int RelayLogLevel(host::Host& game) {
    const host::CVar* level = game.cvars().Find("NETCODE_Log_Level");
    return level != nullptr ? level->intValue() : 0;
}

}  // namespace

RelayConsoleCheck::Game& RelayConsoleCheck::At(int game) {
    if (games_.size() <= static_cast<size_t>(game)) games_.resize(static_cast<size_t>(game) + 1);
    return games_[static_cast<size_t>(game)];
}

void RelayConsoleCheck::OnCountdown(SimulatedMatch& match, int) {
    // What came before (the games' start, the last kickoff's end) is judged apart from the countdown.
    Look(match);
    for (int index = 0; index < match.GameCount(); ++index)
        if (!match.game(index).world().IsOnlineClient()) ++At(index).countdownsDue;
}

void RelayConsoleCheck::OnMessageWritten(const std::string& written, int senderGame) {
    // The client logs what its game handed it, before any carried contents take its place.
    if (senderGame < 0) return;
    At(senderGame).due.push_back({'C', 2, "Sending NetcodeManager message: " + written, ""});
}

void RelayConsoleCheck::OnDelivered(const DeliveredMessage& message) {
    Game& game = At(message.game);
    game.due.push_back({'C', 2, "Receiving message: " + message.relayed, "", true});
    const std::optional<std::string> content = OwnContent(message.relayed);
    if (!content) return;
    ++game.receivedDue;
    // The sender's name: the player whose handle the sender field holds, NULL for any other handle.
    const std::string block = "Parsed message:\nPluginClassName: Flitpost\nSender: ";
    const std::string name = message.senderPlayerId >= 0 && message.senderHandle != 0 ? MatchPlayerName(message.senderPlayerId) : "NULL";
    game.due.push_back({'C', 2, block + name + "\nMessageContent: " + *content,
                        name == "NULL" ? "" : block + "NULL\nMessageContent: " + *content, true});
}

void RelayConsoleCheck::AfterTick(SimulatedMatch& match) { Look(match); }

void RelayConsoleCheck::Look(SimulatedMatch& match) {
    for (int index = 0; index < match.GameCount(); ++index) {
        host::Host& host = match.game(index);
        Game& game = At(index);
        // Most ticks of most games log nothing and have nothing due: nothing to judge then. A client
        // that hooked up in such a tick logged nothing of it (its level silences the ready line), and
        // the next look that judges anything takes the hook-up as this one would have.
        if (!finishing_ && game.due.empty() && game.receivedDue == 0 && game.countdownsDue == 0 &&
            host.console().TotalLines() == game.linesSeen)
            continue;
        const host::CVar* in = host.cvars().Find("NETCODE_Message_In");
        const bool hookedUp = in != nullptr && in->ListenerCount() > 0;
        std::vector<RelayLine> due = std::move(game.due);
        game.due.clear();
        // A tick runs its timers (the search's attempts) before the relay delivers: a client hooked
        // up by the end of this look's tick was hooked up for its deliveries, else none reached it.
        const bool wasHookedUp = game.hookedUp;
        // A plugin object created again brings a client of its own, which hooks up in its turn.
        const std::uint64_t client = host.plugins().OwnerOf(kRelayClientPlugin);
        if (hookedUp && (!wasHookedUp || client != game.client)) {
            due.insert(due.begin(), {'A', 0, kReadyLine, "", false});
            ++game.hookUps;
        }
        game.hookedUp = hookedUp;
        if (hookedUp) game.client = client;
        const int receivedDue = hookedUp ? game.receivedDue : 0;
        const int countdownsDue = game.countdownsDue;
        game.receivedDue = 0;
        game.countdownsDue = 0;
        int received = 0;
        int sent = 0;
        int sendFailures = 0;

        const int level = RelayLogLevel(host);
        const bool nameMayBeNull = MatchContextMissing(host.world());
        std::vector<RelayLine> expected;
        for (RelayLine& line : due)
            if (level > line.above && (hookedUp || !line.delivered)) {
                if (!nameMayBeNull) line.otherwise.clear();
                expected.push_back(std::move(line));
            }

        const std::vector<std::string>& lines = host.console().Lines();
        const std::uint64_t total = host.console().TotalLines();
        const std::uint64_t fresh = total - game.linesSeen;
        game.linesSeen = total;
        const std::string who = "game " + std::to_string(index + 1) + " (NETCODE_Log_Level " + std::to_string(level) + ")";
        if (fresh > lines.size()) {
            Found(Violation::Kind::RelayConsole, who + ": " + std::to_string(fresh) +
                                                     " console lines in one tick, more than its console keeps to judge");
            continue;
        }
        std::vector<RelayLine> said;
        for (size_t at = lines.size() - static_cast<size_t>(fresh); at < lines.size(); ++at) {
            const std::string& line = lines[at];
            char prefix = 0;
            std::string text;
            bool malformed = false;
            if (SplitPrefix(line, prefix, text, malformed)) {
                if (malformed)
                    Found(Violation::Kind::RelayConsole,
                          who + " logs \"" + line + "\", not in the client's form \"(A: CLOCK)   \" or \"(C: CLOCK)   \"");
                else
                    said.push_back({prefix, 0, text, "", false});
            } else if (line == kLoadLoopFailure) {
                ++game.loadLoopFailures;
            } else if (line == kReceivedLine) {
                ++received;
            } else if (line == kSentLine) {
                ++sent;
            } else if (line == kSendFailure) {
                ++sendFailures;
            } else if (line == kReceiveFailure || HasPrefix(line, kMissingVariable)) {
                Found(Violation::Kind::RelayConsole, who + " logs \"" + line + "\", though its relay offers every variable and receives only once hooked up");
            }
        }

        if (received != receivedDue)
            Found(Violation::Kind::RelayConsole, who + " logs \"message received\" " + std::to_string(received) +
                                                     " times in a tick that delivered it " + std::to_string(receivedDue) +
                                                     " messages bearing the plugin's tag");
        if (sent != countdownsDue)
            Found(Violation::Kind::RelayConsole, who + " logs \"sent messages\" " + std::to_string(sent) + " times for " +
                                                     std::to_string(countdownsDue) + " kickoff countdowns outside an online game");
        if (wasHookedUp ? sendFailures > 0 : sendFailures < 4 * countdownsDue)
            Found(Violation::Kind::RelayConsole,
                  who + " logs the send's failure line " + std::to_string(sendFailures) + " times " +
                      (wasHookedUp ? "once hooked up to its relay, where every send goes out"
                                   : "for " + std::to_string(countdownsDue) +
                                         " countdowns before it hooked up, where each fails to send four messages"));

        size_t i = 0;
        while (i < said.size() && i < expected.size() && said[i].prefix == expected[i].prefix &&
               (said[i].text == expected[i].text || (!expected[i].otherwise.empty() && said[i].text == expected[i].otherwise)))
            ++i;
        if (i == said.size() && i == expected.size()) continue;
        std::string what = who + ": ";
        if (i < said.size() && i < expected.size())
            what += "the relay client logs " + ShownLine(said[i].prefix, said[i].text) + " where it must log " +
                    ShownLine(expected[i].prefix, expected[i].text);
        else if (i < expected.size())
            what += "the relay client does not log " + ShownLine(expected[i].prefix, expected[i].text);
        else
            what += "the relay client logs " + ShownLine(said[i].prefix, said[i].text) + ", which nothing that happened asks for at this level";
        what += " (" + std::to_string(said.size()) + " of its lines this tick where " + std::to_string(expected.size()) + " are due)";
        Found(Violation::Kind::RelayConsole, what);
    }
}

void RelayConsoleCheck::OnFinish(SimulatedMatch& match) {
    // The last look takes every game's hook-up, whether or not its tick logged anything.
    finishing_ = true;
    Look(match);
    for (int index = 0; index < match.GameCount(); ++index) {
        const RelaySearchTimeline& search = match.relaySearch(index);
        const int commands = static_cast<int>(search.commands.size());
        const Game& game = At(index);
        // Every attempt begins with the ready check: those that ran a command, each that found the
        // relay and hooked up (one for each plugin object created), and the one that gave up after
        // the last command.
        const bool gaveUp = !game.hookedUp && commands == kRelaySearchAttempts;
        const int attempts = commands + game.hookUps + (gaveUp ? 1 : 0);
        if (game.loadLoopFailures != attempts && !(gaveUp && game.loadLoopFailures == commands))
            Found(Violation::Kind::RelayConsole,
                  "game " + std::to_string(index + 1) + ": the relay search logs the load loop's failure line " +
                      std::to_string(game.loadLoopFailures) + " times for " + std::to_string(attempts) +
                      " attempts made before the relay was hooked up; each attempt logs it once");
    }
}

}  // namespace sim
