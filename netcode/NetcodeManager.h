#pragma once
// The plugin's client of the relay plugin NetcodePlugin. The two plugins meet only through three
// settings variables of the host:
//   NETCODE_Log_Level    verbosity of the client's own log lines
//   NETCODE_Message_Out  every value the client sets is one outgoing message
//   NETCODE_Message_In   the relay sets every delivered message here
// Outgoing envelope: "[" tag "]" content. Incoming: "[" tag "][" sender "]" content, where the
// sender is the handle of the sending player in the receiving game. The tag is the owner plugin's
// class name, so several plugins can share one relay.
#include <functional>
#include <memory>
#include <string>

#include "MessageEnvelope.h"
#include "quorvel/Quorvel.h"

class NetcodeManager {
public:
    using MessageHandler = std::function<void(const std::string& content, PriWrapper sender)>;

    // Makes the first attempt to find the relay before it returns.
    NetcodeManager(std::shared_ptr<CVarManagerWrapper> cvarHost,
                   std::shared_ptr<GameWrapper> gameHost, PluginExportRecord pluginRecord,
                   MessageHandler messageHandler);
    // The host keeps the callables this manager registered; they check the liveness token and do
    // nothing once the manager is gone.
    ~NetcodeManager() = default;
    NetcodeManager(const NetcodeManager&) = delete;
    NetcodeManager& operator=(const NetcodeManager&) = delete;

    // Sends one message, or drops it (with a log line) while the relay is not connected.
    void SendNewMessage(const std::string& content);
    // One attempt of the relay search; the constructor makes the first, a timer every later one.
    void NetcodeLoadLoop(bool firstAttempt);
    // Change listener of NETCODE_Message_In.
    void ReceiveMessage();
    // True once connected; otherwise logs that `functionName` failed.
    bool CheckLoaded(const char* functionName);
    bool IsNetcodePluginInstalled();
    void ConnectToNetcodePlugin();
    void LogParsedMessage(ParsedMessage message);

private:
    struct Liveness {};

    int LogLevel() const { return logLevel ? *logLevel : 0; }
    // The own class name, which tags every message.
    const char* Tag() const { return pluginRecord.typeName ? pluginRecord.typeName : ""; }
    void LogWithPrefix(const char* prefix, const std::string& line);

    std::shared_ptr<int> logLevel;
    std::shared_ptr<CVarManagerWrapper> cvarHost;
    std::shared_ptr<GameWrapper> gameHost;
    PluginExportRecord pluginRecord;
    MessageHandler messageHandler;
    bool netcodeLoaded = false;
    // Lives exactly as long as the manager; the host-held callables keep only a weak reference.
    std::shared_ptr<Liveness> liveness = std::make_shared<Liveness>();
};
