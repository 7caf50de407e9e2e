#pragma once
// The running process's id, for names of temporary folders that must not clash between processes.
#if defined(_WIN32)
#include <process.h>
#else
#include <unistd.h>
#endif

namespace host::platform {

inline long long ProcessId() {
#if defined(_WIN32)
    return _getpid();
#else
    return getpid();
#endif
}

}  // namespace host::platform
