// Entry point of every benchmark program: the benchmark library's own, after the first thread's
// stack is made real as the program's main makes it (scripts run on this thread).
#include "threadstack.h"

#include <benchmark/benchmark.h>

int main(int argc, char** argv) {
    script::GrowFirstThreadStack();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
