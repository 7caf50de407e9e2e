#pragma once
// The field as the game builds it. World units; the field is centred on the origin, its length along
// Y, Z is height from the floor.
namespace host::arena {

inline constexpr float kSideWallX = 4096.0f;   // side walls at X = ±4096
inline constexpr float kBackWallY = 5120.0f;   // back walls at Y = ±5120
inline constexpr float kCeilingZ = 2044.0f;    // the floor is Z = 0

// Each back wall has the game's own goal mouth: 1786 wide, 642 high, centred on X = 0, from the floor.
inline constexpr float kGoalMouthHalfWidth = 893.0f;
inline constexpr float kGoalMouthHeight = 642.0f;

inline constexpr float kBallRadius = 93.0f;
// The centre of a ball touching a back wall: the farthest it gets there outside the goal mouth.
inline constexpr float kBackWallContactY = kBackWallY - kBallRadius;
inline constexpr float kGravity = 650.0f;          // downward, units per second squared
inline constexpr float kBounceRestitution = 0.6f;  // share of the normal speed kept by a bounce
// Below this upward speed after touching the floor the ball rests instead of hopping.
inline constexpr float kRestSpeed = 20.0f;

// Where the ball waits for a kickoff.
inline constexpr float kKickoffBallZ = kBallRadius;

}  // namespace host::arena
