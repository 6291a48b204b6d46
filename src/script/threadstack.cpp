// The stack a script may use on the running thread. The depth checks only compare the stack
// pointer with a limit, so the stack above the limit, and the reserve below it, must really be
// there when a script reaches it. A thread the C library starts has its whole stack mapped from
// the start; a process's first thread (the window thread) has not: its stack grows as it is
// reached, and growing takes address space, which a script that filled the memory may have used
// up. The thread would then die of a fault where the depth check raises error 28. So the first
// time script code runs on a thread, the part of its stack that is not mapped yet is mapped at
// once, right below the part that is; when the memory for it is gone already, only what is
// mapped counts, and the next call tries again. Only address space is taken (8 MB for a usual
// first thread): the pages come as the stack reaches them, as they would have.
// (The C library, asked afterwards, describes that thread's stack as ending where the new
// mapping begins: each thread is looked up once, before.)
#include "interp.h"

#include <pthread.h>
#if defined(__linux__)
#include <sys/mman.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <cstdint>

namespace script {

namespace {

// Stack kept free below the limit for the engine's own work between two checks (one level of
// an expression, the compiler's, a release) and for raising the error. Calls, every level of
// an expression that evaluates another below it, and the compiler check against the limit:
// the tallest expression the compiler allows needs more than this reserve (a member chain over
// 300 KB), so its height alone must never be what keeps it inside.
constexpr size_t kStackReserve = 256 * 1024;
// Stack a script may use when the thread's own cannot be found, or is unlimited.
constexpr size_t kFallbackBudget = 1024 * 1024;
constexpr size_t kMaxBudget = 256 * 1024 * 1024;

// The running thread's stack as the C library describes it, and how much of it is mapped.
struct ThreadStack {
    const char* low = nullptr;   // its lowest address; nullptr when it cannot be found
    const char* high = nullptr;  // the address above its top
    size_t reserve = 0;
    const char* mappedFrom = nullptr;  // [mappedFrom, high) is mapped

    static ThreadStack find() {
        ThreadStack s;
        pthread_attr_t attr;
        if (pthread_getattr_np(pthread_self(), &attr) != 0)
            return s;
        void* addr = nullptr;
        size_t size = 0;
        if (pthread_attr_getstack(&attr, &addr, &size) == 0 && addr && size > 0) {
            s.low = static_cast<const char*>(addr);
            s.high = s.low + size;
            s.reserve = std::min(kStackReserve, size / 2);
            s.mappedFrom = s.high;
        }
        pthread_attr_destroy(&attr);
        return s;
    }
};

#if defined(__linux__)
uintptr_t PageSize() {
    static const uintptr_t size = uintptr_t(sysconf(_SC_PAGESIZE));
    return size;
}

const char* PageDown(const char* p) {
    return reinterpret_cast<const char*>(reinterpret_cast<uintptr_t>(p) & ~(PageSize() - 1));
}

// Whether every page of [from, to) is mapped (both on page boundaries).
bool Mapped(const char* from, const char* to) {
    unsigned char pages[512];
    const size_t piece = sizeof pages * PageSize();
    for (const char* p = from; p < to; p += std::min(piece, size_t(to - p)))
        if (mincore(const_cast<char*>(p), std::min(piece, size_t(to - p)), pages) != 0)
            return false;
    return true;
}

// The lowest address from which the stack is mapped up to the frame at `here`, and no lower
// than `bottom` (a page boundary at or below it). Whether [x, here) has a gap changes only once
// as x rises, so halving finds where.
const char* MappedFrom(const char* bottom, const char* here) {
    bottom = PageDown(bottom);
    const char* const top = PageDown(here);
    if (Mapped(bottom, top))
        return bottom;
    size_t gap = 0;  // pages above bottom where a range with a gap starts
    size_t whole = size_t(top - bottom) / PageSize();  // ... and where a range without one does
    while (whole - gap > 1) {
        const size_t middle = gap + (whole - gap) / 2;
        if (Mapped(bottom + middle * PageSize(), bottom + whole * PageSize()))
            whole = middle;
        else
            gap = middle;
    }
    return bottom + whole * PageSize();
}

// Maps what is missing of the stack from `bottom` up to the frame at `here`, right below what is
// there. Returns the lowest address from which the stack is now mapped: at or below `bottom`, or
// above it when the memory is not to be had (or a mapping of someone else's stands in the way).
const char* CommitStack(const char* bottom, const char* here) {
    bottom = PageDown(bottom);
    const char* from = MappedFrom(bottom, here);
    if (from <= bottom)
        return bottom;
    const size_t size = size_t(from - bottom);
    void* p = mmap(const_cast<char*>(bottom), size, PROT_READ | PROT_WRITE,
                   MAP_PRIVATE | MAP_ANONYMOUS | MAP_STACK | MAP_FIXED_NOREPLACE, -1, 0);
    if (p == bottom)
        return bottom;
    if (p != MAP_FAILED)  // a system that does not know the flag put it elsewhere
        munmap(p, size);
    return from;
}
#else
const char* CommitStack(const char* bottom, const char*) {
    return bottom;
}
#endif

}  // namespace

const char* StackLimitHere() {
    // The thread's stack does not move: look it up once per thread.
    thread_local ThreadStack stack = ThreadStack::find();
    const char* here = static_cast<const char*>(__builtin_frame_address(0));
    // Not on the thread's own stack (or it is unknown): a fixed budget from here.
    if (!stack.low || here <= stack.low + stack.reserve || here > stack.high)
        return here - std::min<uintptr_t>(kFallbackBudget, reinterpret_cast<uintptr_t>(here));
    const char* const low = stack.low + stack.reserve;
    // An unlimited stack still ends somewhere: past a generous budget the recursion is a fault.
    const char* const limit = size_t(here - low) > kMaxBudget ? here - kMaxBudget : low;
    // The engine's own work goes below the limit by up to the reserve: that part must be there too.
    if (limit - stack.reserve < stack.mappedFrom)
        stack.mappedFrom = CommitStack(limit - stack.reserve, here);
    return std::max(limit, stack.mappedFrom + stack.reserve);
}

}  // namespace script
