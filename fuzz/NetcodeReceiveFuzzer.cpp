// Feeds arbitrary bytes as values the relay delivered on NETCODE_Message_In, through the whole
// receive path (NetcodeManager's change listener, ReceiveMessage, ParseMessage, OnNetcodeMessage),
// and holds every delivery to the goal-state model: the goal spots and switches change only for a
// message from an accepted sender, exactly as the message says, and the plugin's plain console
// lines are the ones the model expects.
//
// Input: one selector byte, then the text. The selector picks the receiving game (match host,
// online client, client of another playlist, match host showing a replay) and a sender for the
// well-formed delivery (the game's own player, another live player, a player who left, a car, the
// ball, a player of another game, "0", no sender field). The text is delivered twice: as it stands,
// and behind the tag "Flitpost" and that sender.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "Flitpost/Flitpost.h"
#include "Flitpost/ModuleState.h"
#include "GoalStateModel.h"
#include "host/Host.h"
#include "support/TempFolder.h"

namespace {

enum class GameMode { MatchHost, OnlineClient, ClientOfOtherPlaylist, HostShowingReplay };
constexpr GameMode kGameModes[] = {GameMode::MatchHost, GameMode::OnlineClient,
                                   GameMode::ClientOfOtherPlaylist, GameMode::HostShowingReplay};
constexpr const char* kGameModeNames[] = {"match host", "online client",
                                          "client of another playlist", "host showing a replay"};
constexpr std::size_t kGameModeCount = std::size(kGameModes);

// The sender of the well-formed delivery. NoField stays last: it counts the senders.
enum class Sender { OwnPlayer, OtherPlayer, PlayerWhoLeft, OwnCar, Ball, PlayerOfAnotherGame, Zero, NoField };
constexpr std::size_t kSenderCount = static_cast<std::size_t>(Sender::NoField) + 1;

// A playlist the plugin does not act in online.
constexpr int kOtherPlaylist = 6;

reference::GoalState CurrentGoalState() {
    using namespace plugin_state;
    return {blueGoalEnabled, orangeGoalEnabled, blueGoalLocation, orangeGoalLocation};
}

std::string Printable(const std::string& text) {
    std::string out;
    for (const unsigned char c : text) {
        if (c >= 0x20 && c < 0x7F && c != '\\') {
            out += static_cast<char>(c);
        } else {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", c);
            out += escaped;
        }
    }
    return out;
}

void PrintState(const char* label, const reference::GoalState& s) {
    std::fprintf(stderr, "  %s: blue end %s at (%.9g, %.9g, %.9g), orange end %s at (%.9g, %.9g, %.9g)\n", label,
                 s.blueEnabled ? "on" : "off", s.blueLocation.X, s.blueLocation.Y, s.blueLocation.Z,
                 s.orangeEnabled ? "on" : "off", s.orangeLocation.X, s.orangeLocation.Y,
                 s.orangeLocation.Z);
}

void PrintLines(const char* label, const std::vector<std::string>& lines) {
    std::fprintf(stderr, "  %s:\n", label);
    for (const std::string& line : lines) std::fprintf(stderr, "    \"%s\"\n", Printable(line).c_str());
}

// Lines the manager writes at its log levels carry a clock prefix; the plugin's own lines do not.
bool IsPluginLine(const std::string& line) {
    return line.rfind("(A: ", 0) != 0 && line.rfind("(C: ", 0) != 0;
}

// A stand-in game in one mode, with the relay stand-in loaded and the plugin compiled in. Players
// 1 (this game's own) and 2 are in the match; player 3 joined and left.
class ReceivingGame {
public:
    explicit ReceivingGame(GameMode mode) : mode_(mode), game_({folder_.path(), "fuzz"}) {
        game_.InstallPluginFile(NETCODE_MODULE_PATH, "NetcodePlugin");
        if (!game_.LoadPlugin("NetcodePlugin")) std::abort();
        host::World& world = game_.world();
        if (mode == GameMode::MatchHost || mode == GameMode::HostShowingReplay) {
            world.StartLocalMatch();
        } else {
            world.JoinOnlineMatch();
        }
        if (mode == GameMode::ClientOfOtherPlaylist) world.SetPlaylistId(kOtherPlaylist);
        if (mode == GameMode::HostShowingReplay) world.SetInReplay(true);
        world.AddPlayer(1, "Own", host::Team::Blue);
        world.AddPlayer(2, "Other", host::Team::Orange);
        world.AddPlayer(3, "Leaver", host::Team::Orange);
        world.SetLocalPlayer(1);
        leaver_ = world.PlayerHandle(3);
        world.RemovePlayer(3);

        roster_.pluginHasMatch = mode == GameMode::MatchHost || mode == GameMode::OnlineClient;
        roster_.runsMatch = mode == GameMode::MatchHost;
        roster_.ownPlayer = world.PlayerHandle(1);
        roster_.livePlayers = {world.PlayerHandle(1), world.PlayerHandle(2)};

        // Every log line of the receive path is built.
        game_.cvars().Find("NETCODE_Log_Level")->SetText("3");
        plugin_->hostCvars = game_.MakeCvarManager(owner_);
        plugin_->hostGame = game_.MakeGameWrapper(owner_);
        plugin_->onLoad();
        messageIn_ = game_.cvars().Find("NETCODE_Message_In");
        backWall_ = game_.cvars().Find("flit_post_back");
        if (messageIn_ == nullptr || backWall_ == nullptr) std::abort();
        game_.console().ClearLines();
    }
    ~ReceivingGame() { game_.DropOwner(owner_); }

    std::uintptr_t OwnPlayer() const { return roster_.ownPlayer; }

    // Removes the game's host folder, the relay library's copy in it included, leaving the game
    // itself as it is: for the end of the process, where the game is never destroyed.
    void RemoveFolder() const {
        std::error_code ignored;
        std::filesystem::remove_all(folder_.path(), ignored);
    }

    // The sender field's text for `sender`; `anotherGame` is another game's own player.
    std::string SenderText(Sender sender, std::uintptr_t anotherGame) {
        host::World& world = game_.world();
        switch (sender) {
            case Sender::OwnPlayer: return std::to_string(roster_.ownPlayer);
            case Sender::OtherPlayer: return std::to_string(world.PlayerHandle(2));
            case Sender::PlayerWhoLeft: return std::to_string(leaver_);
            case Sender::OwnCar: return std::to_string(world.CarHandle(1));
            case Sender::Ball: return std::to_string(world.BallHandle());
            case Sender::PlayerOfAnotherGame: return std::to_string(anotherGame);
            case Sender::Zero: return "0";
            case Sender::NoField: break;
        }
        return {};
    }

    // Delivers `text` and checks the goal state and the plugin's lines against the model.
    void Deliver(const std::string& text) {
        const reference::GoalState before = CurrentGoalState();
        reference::GoalState expected = before;
        std::vector<std::string> expectedLines;
        reference::ExpectDelivery(text, roster_, static_cast<float>(backWall_->intValue()), expected,
                                  expectedLines);

        messageIn_->SetText(text);

        const reference::GoalState actual = CurrentGoalState();
        std::vector<std::string> actualLines;
        for (const std::string& line : game_.console().Lines())
            if (IsPluginLine(line)) actualLines.push_back(line);
        // Freed at once: an input that leaves more allocations than frees makes libFuzzer run a
        // full leak scan after it.
        game_.console().ClearLines();
        if (actual == expected && actualLines == expectedLines) return;

        std::fprintf(stderr, "\nThe goal-state model disagrees: \"%s\" delivered in the %s's game\n",
                     Printable(text).c_str(), kGameModeNames[static_cast<int>(mode_)]);
        PrintState("before", before);
        PrintState("expected", expected);
        PrintState("actual", actual);
        PrintLines("expected lines", expectedLines);
        PrintLines("actual lines", actualLines);
        std::abort();
    }

private:
    GameMode mode_;
    TempFolder folder_{"fuzz"};
    host::Host game_;
    std::uint64_t owner_ = host::PluginLoader::NewOwnerId();
    std::shared_ptr<Flitpost> plugin_ = std::make_shared<Flitpost>();
    host::CVar* messageIn_ = nullptr;
    host::CVar* backWall_ = nullptr;
    std::uintptr_t leaver_ = 0;
    reference::Roster roster_;
};

// One game of each mode. They share the plugin's module state, as plugin objects made from one
// library do, so the model predicts from the state each delivery finds.
struct Games {
    Games() {
        for (const GameMode mode : kGameModes) games.push_back(std::make_unique<ReceivingGame>(mode));
    }
    std::vector<std::unique_ptr<ReceivingGame>> games;
};

// The games, made at the first input. Never destroyed at exit: by then the relay library's own
// statics may already be gone. Their host folders go at exit all the same (nothing writes in them
// by then), so that a fuzz run leaves nothing in the temporary folder.
Games* TheGames() {
    static Games* games = nullptr;
    if (games == nullptr) {
        games = new Games();
        std::atexit([] {
            for (const std::unique_ptr<ReceivingGame>& game : games->games) game->RemoveFolder();
        });
    }
    return games;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Games* games = TheGames();
    if (size == 0) return 0;
    const std::size_t gameIndex = data[0] % kGameModeCount;
    const auto sender = static_cast<Sender>(data[0] / kGameModeCount % kSenderCount);
    ReceivingGame& game = *games->games[gameIndex];
    const std::uintptr_t anotherGame =
        games->games[(gameIndex + 1) % kGameModeCount]->OwnPlayer();

    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    game.Deliver(text);
    const std::string senderField =
        sender == Sender::NoField ? "" : "[" + game.SenderText(sender, anotherGame) + "]";
    game.Deliver("[" + std::string(sim::kFlitpostTag) + "]" + senderField + text);
    return 0;
}
