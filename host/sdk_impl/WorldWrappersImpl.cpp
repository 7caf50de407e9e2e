// The game world's plugin-facing calls. No world exists yet: every object reads as null.
#include "HostLookup.h"
#include "quorvel/Quorvel.h"

bool ActorWrapper::IsNull() const { return true; }
Vector ActorWrapper::GetLocation() const { return {}; }
Vector ActorWrapper::GetVelocity() const { return {}; }
void ActorWrapper::SetVelocity(Vector) {}

bool GameStringWrapper::IsNull() const { return true; }
std::string GameStringWrapper::ToString() const { return {}; }

GameStringWrapper PlayerReplicationInfoWrapper::GetPlayerName() const { return GameStringWrapper(); }
PriWrapper CarWrapper::GetPRI() const { return PriWrapper(); }

bool GoalWrapper::IsNull() const { return true; }
void BallWrapper::eventOnHitGoal(GoalWrapper, Vector&) {}

bool GameSettingPlaylistWrapper::IsNull() const { return true; }
int GameSettingPlaylistWrapper::GetPlaylistId() const { return 0; }

GameSettingPlaylistWrapper GameEventWrapper::GetPlaylist() const { return GameSettingPlaylistWrapper(); }
BallWrapper ServerWrapper::GetBall() const { return BallWrapper(); }

namespace quorvel_sdk_detail {
int ArrayCount(std::uintptr_t, ArrayKind) { return 0; }
std::uintptr_t ArrayGet(std::uintptr_t, ArrayKind, int) { return 0; }
}  // namespace quorvel_sdk_detail

bool GameWrapper::IsInOnlineGame() const { return false; }
bool GameWrapper::IsInReplay() const { return false; }
ServerWrapper GameWrapper::GetOnlineGame() const { return ServerWrapper(); }
ServerWrapper GameWrapper::GetGameEventAsServer() const { return ServerWrapper(); }
PriWrapper GameWrapper::GetLocalPlayerPri() const { return PriWrapper(); }
