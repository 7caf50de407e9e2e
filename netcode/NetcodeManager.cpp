#include "NetcodeManager.h"

NetcodeManager::NetcodeManager(std::shared_ptr<CVarManagerWrapper> cvarHost_,
                               std::shared_ptr<GameWrapper> gameHost_,
                               PluginExportRecord pluginRecord_, MessageHandler messageHandler_)
    : cvarHost(std::move(cvarHost_)),
      gameHost(std::move(gameHost_)),
      pluginRecord(pluginRecord_),
      messageHandler(std::move(messageHandler_)) {}

void NetcodeManager::SendNewMessage(const std::string&) {}
