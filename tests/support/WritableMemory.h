#pragma once
// Whether the process may write at an address, as the system has mapped it: lets a test tell
// read-only data of a loaded library from data that load-time code could still fill in.
#include <cstdint>

#if defined(_WIN32)
#include <windows.h>
#else
#include <fstream>
#include <sstream>
#include <string>
#endif

inline bool IsWritableMemory(const void* address) {
#if defined(_WIN32)
    MEMORY_BASIC_INFORMATION region{};
    if (VirtualQuery(address, &region, sizeof region) == 0) return false;
    const DWORD writable =
        PAGE_READWRITE | PAGE_WRITECOPY | PAGE_EXECUTE_READWRITE | PAGE_EXECUTE_WRITECOPY;
    return (region.Protect & writable) != 0;
#else
    // Each line of /proc/self/maps: "start-end perms ...", addresses in hexadecimal.
    const auto at = reinterpret_cast<std::uintptr_t>(address);
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line)) {
        std::istringstream fields(line);
        std::uintptr_t start = 0;
        std::uintptr_t end = 0;
        char dash = 0;
        std::string perms;
        fields >> std::hex >> start >> dash >> end >> perms;
        if (at >= start && at < end) return perms.size() > 1 && perms[1] == 'w';
    }
    return false;
#endif
}
