// --jobs' default: the cores this process may run on, as the affinity its user gave it says, not
// every core of the machine (std::thread::hardware_concurrency).
#include <gtest/gtest.h>

#if defined(_WIN32)
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#else
#include <sched.h>
#endif

#include <algorithm>
#include <thread>

#include "cli/CommandLine.h"

namespace {

// Narrows the process (on Linux: the calling thread, whose mask sched_getaffinity reads) to its
// first usable core for the test's length.
class OneCore {
public:
    OneCore() {
#if defined(_WIN32)
        DWORD_PTR system = 0;
        narrowed_ = ::GetProcessAffinityMask(::GetCurrentProcess(), &before_, &system) != 0 && before_ != 0 &&
                    ::SetProcessAffinityMask(::GetCurrentProcess(), before_ & (~before_ + 1)) != 0;
#else
        CPU_ZERO(&before_);
        if (::sched_getaffinity(0, sizeof before_, &before_) != 0) return;
        cpu_set_t one;
        CPU_ZERO(&one);
        for (int core = 0; core < CPU_SETSIZE; ++core)
            if (CPU_ISSET(core, &before_)) {
                CPU_SET(core, &one);
                break;
            }
        narrowed_ = ::sched_setaffinity(0, sizeof one, &one) == 0;
#endif
    }
    ~OneCore() {
        if (!narrowed_) return;
#if defined(_WIN32)
        ::SetProcessAffinityMask(::GetCurrentProcess(), before_);
#else
        ::sched_setaffinity(0, sizeof before_, &before_);
#endif
    }
    bool narrowed() const { return narrowed_; }

private:
    bool narrowed_ = false;
#if defined(_WIN32)
    DWORD_PTR before_ = 0;
#else
    cpu_set_t before_;
#endif
};

TEST(UsableCoresTest, AreTheAffinitysNotTheMachines) {
    const int all = sim::UsableCores();
    EXPECT_GE(all, 1);
    EXPECT_LE(all, static_cast<int>(std::max(1u, std::thread::hardware_concurrency())));
    {
        const OneCore one;
        if (!one.narrowed()) GTEST_SKIP() << "this system lets no process narrow its cores";
        EXPECT_EQ(sim::UsableCores(), 1) << "the machine has " << std::thread::hardware_concurrency();
    }
    EXPECT_EQ(sim::UsableCores(), all) << "the cores given back";
}

}  // namespace
