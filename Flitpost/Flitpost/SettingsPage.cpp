#include "Flitpost.h"

void Flitpost::RenderSettings() {}
std::string Flitpost::GetPluginTitle() { return "Flit Post"; }
void Flitpost::AttachImGuiContext(ImGuiContext*) {}
