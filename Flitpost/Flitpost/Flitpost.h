#pragma once
// The plugin class: one object per loaded library, created by getPlugin.
//
// Where its members live:
//   PluginEntry.cpp    registration record, getPlugin, deleteMe
//   LoadSequence.cpp   onLoad: settings variables, hooks, draw callback
//   MatchContext.cpp   GetMatchServer, PickGoalSpot
//   BallRule.cpp       CheckBallAtGoals
//   GoalSync.cpp       the goal-sync senders and OnNetcodeMessage
//   SettingsPage.cpp   the settings page
//   ../Overlay/        DrawGoalOverlay and the view geometry behind it
#include <memory>
#include <random>
#include <string>

#include "quorvel/Quorvel.h"

class NetcodeManager;

class Flitpost : public Quorvel::Plugin::QuorvelPlugin,
                 public Quorvel::Plugin::PluginSettingsWindow {
public:
    void onLoad() override;

    // Settings page.
    void RenderSettings() override;
    std::string GetPluginTitle() override;
    void AttachImGuiContext(ImGuiContext* context) override;

    // The match the plugin acts on: a local match, or an online match of the plugin's playlist;
    // never a replay. Null otherwise.
    ServerWrapper GetMatchServer();
    // One random goal spot on the back wall (Y = backWallLocation).
    Vector PickGoalSpot();

    // After every car-input update: score through a relocated goal, or send the ball back.
    void CheckBallAtGoals(CarWrapper car);

    // Goal sync.
    void OnKickoffCountdown(const std::string& eventName);
    void OnBlueSwitchChanged(const std::string& oldValue, CVarWrapper cvar);
    void OnOrangeSwitchChanged(const std::string& oldValue, CVarWrapper cvar);
    void OnNetcodeMessage(const std::string& content, PriWrapper sender);

    // Once per frame: the outlines of the switched-on relocated goals.
    void DrawGoalOverlay(CanvasWrapper canvas);

    std::shared_ptr<NetcodeManager> netcode;
    std::shared_ptr<std::mt19937> randomEngine;
};
