// The plugin bases' members. Compiled into every plugin library (which exports them with the class)
// and into the host library, so both sides agree on the classes' type information.
#include "PluginSettingsWindow.h"
#include "QuorvelPlugin.h"

namespace Quorvel::Plugin {

QuorvelPlugin::QuorvelPlugin() = default;
QuorvelPlugin::QuorvelPlugin(const QuorvelPlugin& other) = default;
QuorvelPlugin::QuorvelPlugin(QuorvelPlugin&& other) noexcept = default;
QuorvelPlugin& QuorvelPlugin::operator=(const QuorvelPlugin& other) = default;
QuorvelPlugin& QuorvelPlugin::operator=(QuorvelPlugin&& other) noexcept = default;

QuorvelPlugin::~QuorvelPlugin() {
    hostGame.reset();
    hostCvars.reset();
}

void QuorvelPlugin::onLoad() {}
void QuorvelPlugin::onUnload() {}

PluginSettingsWindow::~PluginSettingsWindow() = default;

}  // namespace Quorvel::Plugin
