#include "Flitpost.h"
#include "ModuleState.h"
#include "netcode/NetcodeManager.h"

void Flitpost::OnKickoffCountdown(const std::string&) {}
void Flitpost::OnBlueSwitchChanged(const std::string&, CVarWrapper) {}
void Flitpost::OnOrangeSwitchChanged(const std::string&, CVarWrapper) {}
void Flitpost::OnNetcodeMessage(const std::string&, PriWrapper) {}
