#pragma once
#include <string>

#include "../SdkExport.h"

struct ImGuiContext;

namespace Quorvel::Plugin {

// A plugin that has a settings page. The host attaches its Dear ImGui context before the first
// RenderSettings and calls RenderSettings between its own begin and end of the page's window.
class QUORVEL_SDK_API PluginSettingsWindow {
public:
    virtual ~PluginSettingsWindow();
    virtual void RenderSettings() = 0;
    virtual std::string GetPluginTitle() = 0;
    virtual void AttachImGuiContext(ImGuiContext* context) = 0;
};

}  // namespace Quorvel::Plugin
