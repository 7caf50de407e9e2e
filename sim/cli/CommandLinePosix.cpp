// POSIX systems hand a program its arguments as bytes, which are UTF-8 here; Linux keeps the cores
// a process may run on in its affinity mask, which std::thread::hardware_concurrency does not read.
#include "cli/CommandLine.h"

#if defined(__linux__)
#include <sched.h>
#endif

#include <cerrno>
#include <cstddef>
#include <thread>

namespace sim {

std::vector<std::string> Utf8Arguments(int argc, char** argv) { return std::vector<std::string>(argv, argv + argc); }

int UsableCores() {
    const unsigned machine = std::thread::hardware_concurrency();
#if defined(__linux__)
    // A mask as large as the kernel's: cpu_set_t holds 1,024 cores only, and a smaller mask than
    // the kernel's is refused with EINVAL.
    for (size_t cores = machine > 1024 ? machine : 1024; cores <= (size_t{1} << 20); cores *= 2) {
        cpu_set_t* mask = CPU_ALLOC(cores);
        if (mask == nullptr) break;
        const size_t size = CPU_ALLOC_SIZE(cores);
        CPU_ZERO_S(size, mask);
        const bool read = ::sched_getaffinity(0, size, mask) == 0;
        const int error = errno;
        const int count = read ? CPU_COUNT_S(size, mask) : 0;
        CPU_FREE(mask);
        if (read) return count > 0 ? count : 1;
        if (error != EINVAL) break;
    }
#endif
    return machine > 0 ? static_cast<int>(machine) : 1;
}

}  // namespace sim
