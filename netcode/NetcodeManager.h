#pragma once
#include <functional>
#include <memory>
#include <string>

#include "quorvel/Quorvel.h"

// The plugin's client of the relay plugin NetcodePlugin.
class NetcodeManager {
public:
    using MessageHandler = std::function<void(const std::string& content, PriWrapper sender)>;

    NetcodeManager(std::shared_ptr<CVarManagerWrapper> cvarHost,
                   std::shared_ptr<GameWrapper> gameHost, PluginExportRecord pluginRecord,
                   MessageHandler messageHandler);

    void SendNewMessage(const std::string& content);

private:
    std::shared_ptr<int> logLevel;
    std::shared_ptr<CVarManagerWrapper> cvarHost;
    std::shared_ptr<GameWrapper> gameHost;
    PluginExportRecord pluginRecord;
    MessageHandler messageHandler;
    bool netcodeLoaded = false;
};
