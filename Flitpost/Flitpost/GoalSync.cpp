// Goal sync: the match host sends the goal spots and switches as messages through the relay, and
// every game (the host's included) applies them only when they come back. No game applies its own
// outgoing values directly.
#include <string>

#include "Flitpost.h"
#include "GoalMessage.h"
#include "ModuleState.h"
#include "netcode/NetcodeManager.h"

namespace {

std::string SpotMessage(const char* prefix, const Vector& spot) {
    return prefix + std::to_string(static_cast<std::int32_t>(spot.X)) + "z" +
           std::to_string(static_cast<std::int32_t>(spot.Z));
}

// The sender handle comes from another player's game: trust it only when it names a live player of
// the match this game acts on.
bool IsPlayerOfMatch(const ServerWrapper& match, const PriWrapper& sender) {
    const ArrayWrapper<PriWrapper> players = match.GetPRIs();
    const int count = players.Count();
    for (int i = 0; i < count; ++i)
        if (players.Get(i).memory_address == sender.memory_address) return true;
    return false;
}

}  // namespace

void Flitpost::OnKickoffCountdown(const std::string&) {
    if (hostGame->IsInOnlineGame() || !netcode) return;
    const Vector blueSpot = PickGoalSpot();
    const Vector orangeSpot = PickGoalSpot();
    netcode->SendNewMessage(SpotMessage("bgoalx", blueSpot));
    netcode->SendNewMessage(SpotMessage("ogoalx", orangeSpot));
    netcode->SendNewMessage("benable" + hostCvars->getCvar("flit_post_blue").getStringValue());
    netcode->SendNewMessage("oenable" + hostCvars->getCvar("flit_post_orange").getStringValue());
    hostCvars->log("sent messages");
}

void Flitpost::OnBlueSwitchChanged(const std::string&, CVarWrapper cvar) {
    if (hostGame->IsInOnlineGame() || !netcode) return;
    netcode->SendNewMessage("benable" + cvar.getStringValue());
}

void Flitpost::OnOrangeSwitchChanged(const std::string&, CVarWrapper cvar) {
    if (hostGame->IsInOnlineGame() || !netcode) return;
    netcode->SendNewMessage("oenable" + cvar.getStringValue());
}

void Flitpost::OnNetcodeMessage(const std::string& content, PriWrapper sender) {
    using namespace plugin_state;
    using goal_message::Kind;
    using goal_message::Team;

    hostCvars->log("message received");
    if (sender.IsNull()) return;
    const ServerWrapper match = GetMatchServer();
    if (!match) return;
    if (!IsPlayerOfMatch(match, sender)) return;
    // The match host's game decides scoring: only its own player may move or switch its goals. Its
    // own messages come back through the relay with that player as sender.
    if (!hostGame->IsInOnlineGame() &&
        hostGame->GetLocalPlayerPri().memory_address != sender.memory_address)
        return;
    if (content.empty()) return;

    const goal_message::GoalMessage message = goal_message::ReadGoalMessage(content);
    switch (message.kind) {
        case Kind::Ignored:
            return;
        case Kind::InvalidTeam:
            hostCvars->log("error in receving (invalid team) on message: " + content);
            return;
        case Kind::InvalidEnable:
            hostCvars->log("error in receving enabled (invalid number) on message: " + content);
            return;
        case Kind::InvalidGoal:
            hostCvars->log("error in receving new goal (invalid number) on message: " + content);
            return;
        case Kind::MissingZ:
            hostCvars->log("error in receving new goal (no z value) on message: " + content);
            return;
        case Kind::Enable:
            (message.team == Team::Blue ? orangeGoalEnabled : blueGoalEnabled) = message.enabled;
            return;
        case Kind::Goal:
            (message.team == Team::Blue ? blueGoalLocation : orangeGoalLocation) =
                Vector(static_cast<float>(message.x), static_cast<float>(backWallLocation),
                       static_cast<float>(message.z));
            return;
    }
}
