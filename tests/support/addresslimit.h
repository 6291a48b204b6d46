#pragma once
// Address-space limits for tests that run a child out of memory (fork, then limit, then work):
// setrlimit(RLIMIT_AS) counts every mapping, so the limit is set relative to what the process
// already maps. Limits the kernel reads only when a program starts (the first thread's stack)
// take a new start of the child.
#include <sys/resource.h>

#include <cstddef>

namespace testsupport {

// A size line of /proc/self/status ("VmSize:", "VmRSS:") in bytes, or 0 when it cannot be read.
size_t StatusBytes(const char* field);

// The process's address space in bytes (VmSize), or 0 when it cannot be read.
inline size_t AddressSpace() { return StatusBytes("VmSize:"); }

// Limits this process's address space to `extra` bytes more than it maps now; false when the
// size cannot be read or the limit not set.
bool LimitAddressSpace(size_t extra);

// Starts this program again in this process (its own file and arguments) with the stack limit
// `stackBytes` (RLIM_INFINITY: unlimited) and, unless `extra` is 0, an address space `extra`
// bytes larger than this process maps now, both in force from the new start on. In a death test
// the new start runs the same test up to the same statement, where StartedAgain() is then true.
// Returns only when the new start could not be made.
void StartAgainUnderLimits(rlim_t stackBytes, size_t extra);
bool StartedAgain();

}  // namespace testsupport
