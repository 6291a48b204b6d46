// The stack a script may use on the running thread. The depth checks only compare the stack
// pointer with a limit, so the stack above the limit, and the reserve below it, must really be
// there when a script reaches it. A thread the C library starts has its whole stack mapped from
// the start. A process's first thread (the window thread) has not: the kernel grows its stack as
// it is reached, and growing takes address space, which a script that filled the memory may have
// used up; the thread would then die of a fault where the depth check raises error 28. So each
// program grows that stack once at its start, while memory is free (GrowFirstThreadStack), and
// the limit counts only the part of it that is mapped. The kernel keeps the stack one mapping
// with its guard gap below, and the C library goes on describing it as the limit allows.
#include "threadstack.h"

#include "interp.h"

#include <pthread.h>
#if defined(__linux__)
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace script {

namespace {

// Stack kept free below the limit for the engine's own work between two checks (one level of
// an expression, the compiler's, a release) and for raising the error. Calls, every level of
// an expression that evaluates another below it, and the compiler check against the limit:
// the tallest expression the compiler allows needs more than this reserve (a member chain over
// 300 KB), so its height alone must never be what keeps it inside.
constexpr size_t kStackReserve = 256 * 1024;
// Stack a script may use when the thread's own cannot be found.
constexpr size_t kFallbackBudget = 1024 * 1024;
// The most of the first thread's stack made real at the start: its whole limit up to this, and
// this much when the stack is unlimited.
constexpr size_t kFirstThreadBudget = size_t(64) << 20;
// The least growth worth trying.
constexpr size_t kLeastGrowth = 64 * 1024;

const char* FrameHere() { return static_cast<const char*>(__builtin_frame_address(0)); }

#if defined(__linux__)
bool OnFirstThread() { return syscall(SYS_gettid) == getpid(); }

const char* PageDown(const char* p) {
    const uintptr_t page = uintptr_t(sysconf(_SC_PAGESIZE));
    return reinterpret_cast<const char*>(reinterpret_cast<uintptr_t>(p) & ~(page - 1));
}

// The lowest address of the mapping that holds `p`, or nullptr when the map cannot be read.
const char* MappingStart(const char* p) {
    std::FILE* maps = std::fopen("/proc/self/maps", "re");
    if (!maps)
        return nullptr;
    const char* start = nullptr;
    char line[256];
    bool lineStart = true;  // a long line is read in pieces: only its first holds the range
    while (!start && std::fgets(line, sizeof line, maps)) {
        unsigned long from = 0, to = 0;
        if (lineStart && std::sscanf(line, "%lx-%lx", &from, &to) == 2 && from <= uintptr_t(p) && uintptr_t(p) < to)
            start = reinterpret_cast<const char*>(from);
        lineStart = std::strchr(line, '\n') != nullptr;
    }
    std::fclose(maps);
    return start;
}

// A sixteenth of the process's address-space limit, or SIZE_MAX when there is none.
size_t AddressSpaceShare() {
    rlimit limit{};
    if (getrlimit(RLIMIT_AS, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY)
        return SIZE_MAX;
    return size_t(limit.rlim_cur / 16);
}
#else
bool OnFirstThread() { return false; }
const char* MappingStart(const char*) { return nullptr; }
#endif

// The running thread's stack as the C library describes it: for a process's first thread, what
// its limit allows (up to the next mapping when it is unlimited), mapped or not.
struct StackRange {
    const char* low = nullptr;   // its lowest address; nullptr when it cannot be found
    const char* high = nullptr;  // the address above its top

    static StackRange described() {
        StackRange s;
        pthread_attr_t attr;
        if (pthread_getattr_np(pthread_self(), &attr) != 0)
            return s;
        void* addr = nullptr;
        size_t size = 0;
        if (pthread_attr_getstack(&attr, &addr, &size) == 0 && addr && size > 0) {
            s.low = static_cast<const char*>(addr);
            s.high = s.low + size;
        }
        pthread_attr_destroy(&attr);
        return s;
    }
};

// The first thread's stack as far as the program's start grew it (set there, once, before any
// other thread starts).
StackRange grownFirstThreadStack;

// The running thread's stack as far as script code may count on it: all of it on a thread the
// C library started, the mapped part on the first thread.
struct ThreadStack {
    StackRange range;  // range.low: the lowest mapped address; nullptr when it cannot be found
    bool firstThread = false;

    static ThreadStack find(const char* here) {
        if (!OnFirstThread())
            return {StackRange::described(), false};
        // What the start grew is known without reading the map, which takes memory.
        const StackRange& grown = grownFirstThreadStack;
        if (grown.low && here > grown.low && here <= grown.high)
            return {grown, true};
        ThreadStack s{StackRange::described(), true};
        if (s.range.low) {
            const char* const mapped = MappingStart(here);
            s.range.low = mapped ? std::max(s.range.low, mapped) : nullptr;
        }
        return s;
    }
};

}  // namespace

void GrowFirstThreadStack() {
#if defined(__linux__)
    const char* const here = FrameHere();
    const StackRange stack = StackRange::described();
    if (!OnFirstThread() || !stack.low)
        return;
    // Under an address-space limit the program keeps most of it for itself.
    size_t budget = std::min({size_t(stack.high - stack.low), kFirstThreadBudget, AddressSpaceShare()});
    // One word a sixteenth above the bottom of the budget (clear of a mapping the kernel keeps
    // its guard gap from) is written by a system call (getcpu writes where it is told): the
    // kernel grows the stack down to it as it would for a deeper call, or, when the limits or the
    // memory do not allow it, the call fails where a plain write would end the program. Then half
    // as much is tried.
    for (; budget >= kLeastGrowth; budget /= 2) {
        const uintptr_t at = reinterpret_cast<uintptr_t>(stack.high - budget + budget / 16) & ~uintptr_t(15);
        const char* const word = reinterpret_cast<const char*>(at);
        if (word >= here)
            return;
        if (syscall(SYS_getcpu, word, nullptr, nullptr) == 0) {
            grownFirstThreadStack = {PageDown(word), stack.high};
            return;
        }
    }
#endif
}

const char* StackLimitHere() {
    // The thread's stack does not move: look it up once per thread.
    const char* const here = FrameHere();
    thread_local ThreadStack stack = ThreadStack::find(here);
    // The first thread's stack grew past what was mapped when it was looked up.
    if (stack.firstThread && stack.range.low && here <= stack.range.low)
        stack = ThreadStack::find(here);
    const StackRange& mapped = stack.range;
    // Not on the thread's own stack (or it is unknown): a fixed budget from here.
    if (!mapped.low || here <= mapped.low || here > mapped.high)
        return here - std::min<uintptr_t>(kFallbackBudget, reinterpret_cast<uintptr_t>(here));
    // The engine's own work goes below the limit by up to the reserve, within what is mapped; a
    // frame near the end keeps half of what is left below it, so the limit never lies above it
    // and a text that needs little stack runs.
    return mapped.low + std::min(kStackReserve, size_t(here - mapped.low) / 2);
}

}  // namespace script
