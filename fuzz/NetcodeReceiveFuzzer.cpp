// Feeds arbitrary bytes as a value the relay delivered on NETCODE_Message_In, through the whole
// receive path: NetcodeManager's change listener, ReceiveMessage, ParseMessage, OnNetcodeMessage.
// Each input goes in twice: as it stands, and behind a well-formed tag and sender (the match host's
// own player), so the goal-message reading is reached as often as the envelope reading.
// It also holds both number readers to their reference behaviour on the same bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <memory>
#include <optional>
#include <sstream>
#include <string>

#include "Flitpost/Flitpost.h"
#include "Flitpost/GoalMessage.h"
#include "host/Host.h"
#include "netcode/MessageEnvelope.h"
#include "support/TempFolder.h"

namespace {

// A stand-in game running a local match, with the relay stand-in loaded and the plugin compiled in.
class ReceivingGame {
public:
    ReceivingGame() : game_({folder_.path(), "fuzz"}) {
        game_.InstallPluginFile(NETCODE_MODULE_PATH, "NetcodePlugin");
        if (!game_.LoadPlugin("NetcodePlugin")) std::abort();
        host::World& world = game_.world();
        world.StartLocalMatch();
        world.AddPlayer(1, "Host", host::Team::Blue);
        world.AddPlayer(2, "Other", host::Team::Orange);
        world.SetLocalPlayer(1);
        // Every log line of the receive path is built.
        game_.cvars().Find("NETCODE_Log_Level")->SetText("3");
        plugin_->hostCvars = game_.MakeCvarManager(owner_);
        plugin_->hostGame = game_.MakeGameWrapper(owner_);
        plugin_->onLoad();
        messageIn_ = game_.cvars().Find("NETCODE_Message_In");
        if (messageIn_ == nullptr) std::abort();
        ownPrefix_ = "[Flitpost][" + std::to_string(world.PlayerHandle(1)) + "]";
    }
    ~ReceivingGame() { game_.DropOwner(owner_); }

    void Receive(const std::string& value) {
        messageIn_->SetText(value);
        messageIn_->SetText(ownPrefix_ + value);
    }

private:
    TempFolder folder_{"fuzz"};
    host::Host game_;
    std::uint64_t owner_ = host::PluginLoader::NewOwnerId();
    std::shared_ptr<Flitpost> plugin_ = std::make_shared<Flitpost>();
    host::CVar* messageIn_ = nullptr;
    std::string ownPrefix_;
};

std::uint64_t StreamRead(const std::string& text) {
    std::istringstream stream(text);
    std::uint64_t value = 0;
    stream >> value;
    return value;
}

std::optional<std::int32_t> ReferenceNumber(const std::string& text) {
    const std::string untilNul = text.c_str();
    const char* begin = untilNul.c_str();
    char* end = nullptr;
    const long long value = std::strtoll(begin, &end, 10);
    if (end == begin) return std::nullopt;
    if (value < std::numeric_limits<std::int32_t>::min() ||
        value > std::numeric_limits<std::int32_t>::max())
        return std::nullopt;
    return static_cast<std::int32_t>(value);
}

// The console keeps every line: start afresh now and then so memory stays flat over long runs.
constexpr int kInputsPerGame = 20000;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Never destroyed at exit: by then the relay library's own statics may already be gone.
    static ReceivingGame* game = nullptr;
    static int inputs = 0;
    if (game == nullptr || ++inputs % kInputsPerGame == 0) {
        delete game;
        game = new ReceivingGame();
    }
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    game->Receive(bytes);

    if (ReadSenderHandle(bytes) != StreamRead(bytes)) std::abort();
    if (goal_message::ReadNumber(bytes) != ReferenceNumber(bytes)) std::abort();
    return 0;
}
