#pragma once
// The program's exit statuses: every way it ends says which of these it is.

namespace sim {

inline constexpr int kExitHeld = 0;         // every check held
inline constexpr int kExitBroken = 1;       // a check broke
inline constexpr int kExitUsageOrIo = 2;    // bad usage, or an input or output failed
inline constexpr int kExitSignalBase = 128; // + the signal's number: stopped by it, after cleaning up
inline constexpr int kExitInterrupted = kExitSignalBase + 2;  // SIGINT; SIGTERM gives 143

}  // namespace sim
