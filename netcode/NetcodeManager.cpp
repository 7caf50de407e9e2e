#include "NetcodeManager.h"

#include <ctime>
#include <filesystem>
#include <system_error>
#include <utility>

namespace {

constexpr const char* kRelayClassName = "NetcodePlugin";
constexpr const char* kLogLevelVar = "NETCODE_Log_Level";
constexpr const char* kMessageInVar = "NETCODE_Message_In";
constexpr const char* kMessageOutVar = "NETCODE_Message_Out";
constexpr const char* kMissingVarLine = "NetcodePlugin is loaded, but could not find cvar ";

constexpr int kGiveUpAttempt = 20;  // this attempt only logs; 19 attempts do work
constexpr float kRetrySeconds = 2.0f;

// Numbers the relay search's attempts. It belongs to the library, not to one manager.
int loadAttempts = 0;

// The sender handle is the relay's word for another player's game, and a host's handles may be
// addresses: before anything is called on it, it must be found, by value, among the players of
// the match this game is in.
bool IsLivePlayerOfMatch(const GameWrapper& game, const PriWrapper& sender) {
    if (sender.memory_address == 0) return false;
    const ServerWrapper match =
        game.IsInOnlineGame() ? game.GetOnlineGame() : game.GetGameEventAsServer();
    if (!match) return false;
    const ArrayWrapper<PriWrapper> players = match.GetPRIs();
    const int count = players.Count();
    for (int i = 0; i < count; ++i)
        if (players.Get(i).memory_address == sender.memory_address) return true;
    return false;
}

}  // namespace

NetcodeManager::NetcodeManager(std::shared_ptr<CVarManagerWrapper> cvarHost_,
                               std::shared_ptr<GameWrapper> gameHost_,
                               PluginExportRecord pluginRecord_, MessageHandler messageHandler_)
    : cvarHost(std::move(cvarHost_)),
      gameHost(std::move(gameHost_)),
      pluginRecord(pluginRecord_),
      messageHandler(std::move(messageHandler_)) {
    NetcodeLoadLoop(true);
}

void NetcodeManager::LogWithPrefix(const char* prefix, const std::string& line) {
    cvarHost->log(std::string(prefix) + std::to_string(std::clock()) + ")   " + line);
}

bool NetcodeManager::CheckLoaded(const char* functionName) {
    if (netcodeLoaded) return true;
    cvarHost->log(std::string("NetcodeManager function (") + functionName +
                  ") failed. NetcodePlugin is not loaded.");
    return false;
}

void NetcodeManager::NetcodeLoadLoop(bool firstAttempt) {
    if (CheckLoaded("NetcodeManager::NetcodeLoadLoop")) return;

    loadAttempts = firstAttempt ? 1 : loadAttempts + 1;
    if (loadAttempts >= kGiveUpAttempt) return;

    const PluginManagerWrapper pluginManager = gameHost->GetPluginManager();
    if (!pluginManager.IsNull()) {
        if (const auto* loaded = pluginManager.GetLoadedPlugins()) {
            for (const auto& plugin : *loaded) {
                if (!plugin || plugin->exportRecord == nullptr ||
                    plugin->exportRecord->typeName == nullptr)
                    continue;
                if (std::string(plugin->exportRecord->typeName) == kRelayClassName) {
                    ConnectToNetcodePlugin();
                    return;
                }
            }
        }
    }

    cvarHost->executeCommand(
        IsNetcodePluginInstalled() ? "plugin load NetcodePlugin" : "qpm_install 166", false);

    // The host cannot withdraw the timer, so it checks that this manager still exists.
    NetcodeManager* self = this;
    std::weak_ptr<Liveness> alive = liveness;
    gameHost->SetTimeout(
        [self, alive](GameWrapper*) {
            if (alive.expired()) return;
            self->NetcodeLoadLoop(false);
        },
        kRetrySeconds);
}

bool NetcodeManager::IsNetcodePluginInstalled() {
    const std::filesystem::path file = gameHost->GetQuorvelPath() / "plugins" / "NetcodePlugin.dll";
    // Any failure of the test (access denied, a link loop, ...) counts as "not there".
    std::error_code error;
    const bool exists = std::filesystem::exists(file, error);
    return exists && !error;
}

void NetcodeManager::ConnectToNetcodePlugin() {
    CVarWrapper logLevelVar = cvarHost->getCvar(kLogLevelVar);
    if (logLevelVar.IsNull()) {
        cvarHost->log(std::string(kMissingVarLine) + kLogLevelVar);
        return;
    }
    logLevel = std::make_shared<int>(1);
    logLevelVar.bindTo(logLevel);

    CVarWrapper messageIn = cvarHost->getCvar(kMessageInVar);
    CVarWrapper messageOut = cvarHost->getCvar(kMessageOutVar);
    if (messageIn.IsNull()) {
        if (LogLevel() > 0) LogWithPrefix("(A: ", std::string(kMissingVarLine) + kMessageInVar);
        return;
    }
    if (messageOut.IsNull()) {
        if (LogLevel() > 0) LogWithPrefix("(A: ", std::string(kMissingVarLine) + kMessageOutVar);
        return;
    }

    // The host cannot withdraw the listener, so it checks that this manager still exists.
    NetcodeManager* self = this;
    std::weak_ptr<Liveness> alive = liveness;
    messageIn.addOnValueChanged([self, alive](std::string, CVarWrapper) {
        if (alive.expired()) return;
        self->ReceiveMessage();
    });
    netcodeLoaded = true;
    if (LogLevel() > 0)
        LogWithPrefix("(A: ",
                      "NetcodeManager has successfully detected that NetcodePlugin is loaded. "
                      "Ready to go.");
}

void NetcodeManager::SendNewMessage(const std::string& content) {
    if (!CheckLoaded("NetcodeManager::SendNewMessage")) return;
    const std::string envelope = std::string("[") + Tag() + "]" + content;
    if (LogLevel() > 2) LogWithPrefix("(C: ", "Sending NetcodeManager message: " + envelope);
    cvarHost->getCvar(kMessageOutVar).setValue(envelope);
}

void NetcodeManager::ReceiveMessage() {
    if (!CheckLoaded("NetcodeManager::ReceiveMessage")) return;
    const std::string text = cvarHost->getCvar(kMessageInVar).getStringValue();
    if (LogLevel() > 2) LogWithPrefix("(C: ", "Receiving message: " + text);

    ParsedMessage message = ParseMessage(text);
    if (message.pluginClassName != Tag()) return;
    LogParsedMessage(message);
    if (messageHandler) messageHandler(message.messageContent, message.sender);
}

void NetcodeManager::LogParsedMessage(ParsedMessage message) {
    // Building the block costs more than the rest of a receive; skip it when nobody sees it.
    if (LogLevel() <= 2) return;
    std::string name = "NULL";
    if (IsLivePlayerOfMatch(*gameHost, message.sender) && !message.sender.IsNull()) {
        const GameStringWrapper playerName = message.sender.GetPlayerName();
        if (!playerName.IsNull()) name = playerName.ToString();
    }
    LogWithPrefix("(C: ", "Parsed message:\nPluginClassName: " + message.pluginClassName +
                              "\nSender: " + name + "\nMessageContent: " + message.messageContent);
}
