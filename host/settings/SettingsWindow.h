#pragma once

namespace host {

class Host;

// The host's settings window, which shows each plugin's settings page with Dear ImGui.
class SettingsWindow {};

}  // namespace host
