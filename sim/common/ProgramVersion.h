#pragma once
// The version this program writes into the header of its events files, and the one a recording
// must carry to be replayed. The build gives it (FLITPOST_VERSION, from the project's version).
namespace sim {

#ifdef FLITPOST_VERSION
inline constexpr const char* kProgramVersion = FLITPOST_VERSION;
#else
inline constexpr const char* kProgramVersion = "unknown";
#endif

}  // namespace sim
