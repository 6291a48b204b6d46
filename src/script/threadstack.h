#pragma once
// The stack of a process's first thread, made real once at the start of a program that runs
// scripts on that thread (the window thread): see threadstack.cpp.

namespace script {

// Grows the calling thread's stack, when it is the process's first thread, down to a bounded
// budget within its stack limit, so that the stack a script's depth check counts on is there
// even after a script has filled the memory. A program's main calls it first, while memory is
// free and before any other thread starts; elsewhere it does nothing.
void GrowFirstThreadStack();

}  // namespace script
