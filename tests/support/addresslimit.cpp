#include "addresslimit.h"

#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace testsupport {

size_t StatusBytes(const char* field) {
    std::FILE* status = std::fopen("/proc/self/status", "r");
    if (!status)
        return 0;
    const size_t length = std::strlen(field);
    char line[256];
    size_t kib = 0;
    while (std::fgets(line, sizeof line, status))
        if (std::strncmp(line, field, length) == 0)
            kib = size_t(std::atol(line + length));
    std::fclose(status);
    return kib * 1024;
}

bool LimitAddressSpace(size_t extra) {
    const size_t now = AddressSpace();
    const rlimit limit{now + extra, now + extra};
    return now != 0 && setrlimit(RLIMIT_AS, &limit) == 0;
}

namespace {
constexpr char kStartedAgain[] = "SIFMORA_STARTED_AGAIN";
}

void StartAgainUnderLimits(rlim_t stackBytes, size_t extra) {
    std::FILE* cmdline = std::fopen("/proc/self/cmdline", "re");
    if (!cmdline)
        return;
    std::vector<std::string> args(1);
    for (int c; (c = std::fgetc(cmdline)) != EOF;)
        if (c == 0)
            args.emplace_back();
        else
            args.back() += char(c);
    std::fclose(cmdline);
    args.pop_back();  // after the last argument's end
    std::vector<char*> argv;
    for (std::string& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    rlimit stack{};
    if (args.empty() || getrlimit(RLIMIT_STACK, &stack) != 0)
        return;
    stack.rlim_cur = stackBytes;
    if (setrlimit(RLIMIT_STACK, &stack) != 0 || (extra != 0 && !LimitAddressSpace(extra)) ||
        setenv(kStartedAgain, "1", 1) != 0)
        return;
    execv("/proc/self/exe", argv.data());
}

bool StartedAgain() { return std::getenv(kStartedAgain) != nullptr; }

}  // namespace testsupport
