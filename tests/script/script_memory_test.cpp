// Running out of memory inside a script: each case runs in a child process (a fresh start of
// this program, so nothing the error path needs was made before) whose address space is limited
// a little above what it maps. An allocation that fails is the script's error 7, which On Error
// Resume Next catches like any run-time error; the engine then runs the next text.
#include "scriptengine.h"
#include "addresslimit.h"
#include "nametable.h"
#include "sanitized.h"

#include <gtest/gtest.h>
#include <pthread.h>
#include <sys/mman.h>
#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <utility>
#include <vector>

using script::ScriptEngine;
using script::Variant;

namespace {

// A text's outcome: "ERR n" when adding or running it fails, else Main()'s value as text when
// the text defines Main, else "OK".
QString Outcome(ScriptEngine& e, const char* code) {
    if (!e.addCode(QString::fromUtf8(code)))
        return QStringLiteral("ERR %1").arg(e.lastError().number);
    const ScriptEngine::Procedure main = e.procedure(QStringLiteral("Main"));
    if (!main.isValid())
        return QStringLiteral("OK");
    std::vector<Variant> none;
    Variant r;
    if (!e.call(main, none, &r))
        return QStringLiteral("ERR %1").arg(e.lastError().number);
    return r.toString();
}

struct MemoryCase {
    const char* name;
    const char* code;      // runs out of memory
    const char* expected;  // its outcome
    const char* next;      // then runs in the same engine
    const char* nextExpected;
};

// Filling the memory takes seconds on a loaded machine: the children's time limit, unless a case
// sets its own, only stops a run that would not end.
constexpr int kFillTimeoutMs = 120000;

// In a child: the case under an address space `extraMiB` larger than now (and a time limit per
// text). The exit code says whether both outcomes were the expected ones; stderr says what they were.
[[noreturn]] void RunOutOfMemory(const MemoryCase& c, size_t extraMiB, int timeoutMs = kFillTimeoutMs) {
    if (!testsupport::LimitAddressSpace(extraMiB << 20))
        std::_Exit(2);
    ScriptEngine e;
    e.setTimeout(timeoutMs);
    const QString first = Outcome(e, c.code);
    const QString after = Outcome(e, c.next);
    std::fprintf(stderr, "%s, then %s\n", qPrintable(first), qPrintable(after));
    std::_Exit(first == QString::fromUtf8(c.expected) && after == QString::fromUtf8(c.nextExpected) ? 0 : 1);
}

const char* kNextMain = "Function Main()\n  ReDim a(1000)\n  a(1000) = 5\n  Main = a(1000) + 1\nEnd Function\n";

const MemoryCase kCases[] = {
    {"strings in a function, not caught", R"VB(
Function Main()
  ReDim k(1000000)
  For i = 0 To 1000000
    k(i) = Space(100) & i
  Next
  Main = "filled"
End Function
)VB", "ERR 7", kNextMain, "6"},
    {"strings in a function, caught; the script frees what it filled", R"VB(
Function Main()
  On Error Resume Next
  ReDim k(1000000)
  For i = 0 To 1000000
    k(i) = Space(100) & i
    If Err.Number <> 0 Then Exit For
  Next
  n = Err.Number & " " & Err.Description & " " & (i < 1000000)
  Erase k
  Main = n & " " & Len(Space(1000) & "x")
End Function
)VB", "7 内存不够 True 1001", kNextMain, "6"},
    {"strings at module level, not caught; the next text frees them", R"VB(
ReDim k(1000000)
For i = 0 To 1000000
  k(i) = Space(100) & i
Next
)VB", "ERR 7", "Erase k\nFunction Main()\n  Main = 6\nEnd Function\n", "6"},
    {"objects in a function, not caught", R"VB(
Class C : End Class
Function Main()
  ReDim k(1000000)
  For i = 0 To 1000000
    Set k(i) = New C
  Next
  Main = "filled"
End Function
)VB", "ERR 7", kNextMain, "6"},
    {"objects with fields and a terminate in a function, caught", R"VB(
Dim gone
Class C
  Public v, w
  Private Sub Class_Terminate() : gone = gone + 1 : End Sub
End Class
Function Main()
  On Error Resume Next
  ReDim k(1000000)
  For i = 0 To 1000000
    Set k(i) = New C
    If Err.Number <> 0 Then Exit For
  Next
  n = Err.Number & " " & (i < 1000000)
  Erase k
  Main = n & " " & (gone >= i)
End Function
)VB", "7 True True", kNextMain, "6"},
    {"objects at module level, caught; the next text frees them", R"VB(
Class C : End Class
On Error Resume Next
ReDim k(1000000)
For i = 0 To 1000000
  Set k(i) = New C
  If Err.Number <> 0 Then Exit For
Next
r = Err.Number
)VB", "OK", "Erase k\nFunction Main()\n  Main = r\nEnd Function\n", "7"},
    // The caller's On Error Resume Next holds inside the text, so the text's loop leaves at the
    // error itself: a million more failing allocations would take the time limit's seconds.
    {"text run by Execute, caught inside it and seen where Execute stands", R"VB(
Function Main()
  On Error Resume Next
  Execute "ReDim k(1000000)" & vbLf & "For i = 0 To 1000000" & vbLf & "k(i) = Space(100) & i" & vbLf & _
    "If Err.Number <> 0 Then Exit For" & vbLf & "Next"
  n = Err.Number
  Erase k
  Main = n
End Function
)VB", "7", kNextMain, "6"},
    // Each text declares a module variable of its own: the module's table of names grows.
    {"module variables declared by ExecuteGlobal, not caught", R"VB(
For i = 0 To 10000000
  ExecuteGlobal "v" & i & " = 1"
Next
)VB", "ERR 7", kNextMain, "6"},
};

}  // namespace

// Strings, objects and arrays that outgrow the address space, at several limits so that the
// failing allocation is sometimes the array, sometimes an element: error 7 every time, caught or
// ending the run, and the engine goes on with the next text.
TEST(ScriptMemory, RunningOutOfMemoryIsErrorSevenAndTheEngineGoesOn) {
#ifdef SIFMORA_SANITIZED
    GTEST_SKIP() << "a sanitizer's shadow memory does not fit under the limit";
#endif
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (const MemoryCase& c : kCases)
        for (const size_t extraMiB : {56, 96, 160})
            EXPECT_EXIT(RunOutOfMemory(c, extraMiB), testing::ExitedWithCode(0), "")
                << c.name << " under " << extraMiB << " MiB more";
}

// Growth under an address space 24 MB larger than now, where the arrays want about 40 MB: error 7,
// not a crash, whether a block grows in place, moves or is copied.
TEST(ScriptMemory, ArrayGrowthPastTheLimitIsErrorSeven) {
#ifdef SIFMORA_SANITIZED
    GTEST_SKIP() << "a sanitizer's shadow memory does not fit under the limit";
#endif
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const MemoryCase oneDimension{"one dimension", "Function Main()\n  ReDim a(-1)\n  For i = 0 To 1000000\n"
                                  "    ReDim Preserve a(i)\n    a(i) = i\n  Next\nEnd Function\n",
                                  "ERR 7", kNextMain, "6"};
    const MemoryCase twoDimensions{"two dimensions", "Function Main()\n  ReDim m(1, -1)\n  For i = 0 To 500000\n"
                                   "    ReDim Preserve m(1, i)\n    m(1, i) = i\n  Next\nEnd Function\n",
                                   "ERR 7", kNextMain, "6"};
    EXPECT_EXIT(RunOutOfMemory(oneDimension, 24), testing::ExitedWithCode(0), "ERR 7, then 6");
    EXPECT_EXIT(RunOutOfMemory(twoDimensions, 24), testing::ExitedWithCode(0), "ERR 7, then 6");
}

namespace {

// A recursion that allocates at every level and catches its errors: the memory runs out first,
// and then a level's call finds no room (7) or the stack ends (28). Main says which it met: 1
// for 7 alone, 3 for 28 too.
const char* kRecursionAllocating = R"VB(
Dim met
Function F(n)
  On Error Resume Next
  Dim s
  s = Space(100000)
  If Err.Number <> 0 Then met = met Or 1 : Err.Clear
  If n > 0 Then F = F(n - 1) + 1 Else F = 0
  If Err.Number = 28 Then met = met Or 2
End Function
Function Main()
  r = F(100000)
  Main = met & " " & TypeName(r) & " " & (r < 100000)
End Function
)VB";

// Fills the memory at module level and does not catch the error: the memory stays full.
const char* kFillAtModuleLevel = R"VB(
ReDim k(1000000)
For i = 0 To 1000000
  k(i) = Space(100) & i
Next
)VB";

// A recursion that allocates nothing of its own, deeper than any stack.
const char* kRecursionPlain = R"VB(
Function G(n)
  If n > 0 Then G = G(n - 1) + 1 Else G = 0
End Function
Function Main()
  Main = G(100000)
End Function
)VB";

const char* kFreeThenRecurse = "Erase k\nFunction Main()\n  Main = G(5000)\nEnd Function\n";

struct TextStep {
    const char* code;
    std::vector<const char*> expected;  // any of these outcomes
};

// How a child starts: as this program did, or again with another stack limit (unlimited, say)
// and perhaps an address-space limit already in force when it starts.
struct StartLimits {
    const char* name;
    bool again = false;
    rlim_t stack = RLIM_INFINITY;
    size_t beforeStartMiB = 0;  // address space more than the child maps before its new start
};
const StartLimits kAsStarted{"as started"};
const StartLimits kUnlimitedStack{"unlimited stack", true};

// The running thread's stack as the C library describes it, in KB.
size_t DescribedStackKiB() {
    pthread_attr_t attr;
    void* addr = nullptr;
    size_t size = 0;
    if (pthread_getattr_np(pthread_self(), &attr) == 0) {
        pthread_attr_getstack(&attr, &addr, &size);
        pthread_attr_destroy(&attr);
    }
    return size >> 10;
}

// In a child started under `start`: the texts one after another in one engine under an address
// space `extraMiB` larger than it maps then (0: no limit). The exit code says whether every
// outcome was one expected and whether the C library still describes the thread's stack as its
// limit allows, up to 1 GB (an unlimited one reaches down to the next mapping, which may grow);
// stderr lists them.
[[noreturn]] void RunTexts(const std::vector<TextStep>& steps, size_t extraMiB, const StartLimits& start = kAsStarted) {
    if (start.again && !testsupport::StartedAgain()) {
        testsupport::StartAgainUnderLimits(start.stack, start.beforeStartMiB << 20);
        std::_Exit(2);
    }
    if (extraMiB != 0 && !testsupport::LimitAddressSpace(extraMiB << 20))
        std::_Exit(2);
    const size_t described = DescribedStackKiB();
    ScriptEngine e;
    e.setTimeout(kFillTimeoutMs);
    bool ok = true;
    for (const TextStep& step : steps) {
        const QString outcome = Outcome(e, step.code);
        std::fprintf(stderr, "%s; ", qPrintable(outcome));
        ok = ok && std::any_of(step.expected.begin(), step.expected.end(),
                               [&](const char* x) { return outcome == QString::fromUtf8(x); });
    }
    std::fprintf(stderr, "stack %zu KB, then %zu KB\n", described, DescribedStackKiB());
    std::_Exit(ok && DescribedStackKiB() >= std::min<size_t>(described, 1 << 20) ? 0 : 1);
}

}  // namespace

// Recursion that meets a full address space: the window thread's stack grows as it is reached,
// and with the memory gone it cannot, so the depth check must count only on stack that is there,
// under the stack limit the tests started with and under none. A recursion that allocates at
// each level meets error 7 (and perhaps 28), caught; one that follows a text that filled the
// memory stops with 28 (or 7); either way the engine goes on.
TEST(ScriptMemory, RecursionIntoAFullAddressSpaceIsErrorTwentyEight) {
#ifdef SIFMORA_SANITIZED
    GTEST_SKIP() << "a sanitizer's shadow memory does not fit under the limit";
#endif
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const std::vector<TextStep> allocating{{kRecursionAllocating, {"1 Integer True", "3 Integer True"}}, {kNextMain, {"6"}}};
    const std::vector<TextStep> afterFilling{{kFillAtModuleLevel, {"ERR 7"}},
                                             {kRecursionPlain, {"ERR 28", "ERR 7"}},
                                             {kFreeThenRecurse, {"5000"}},
                                             {kRecursionPlain, {"ERR 28"}}};
    for (const StartLimits& start : {kAsStarted, kUnlimitedStack}) {
        for (const size_t extraMiB : {96, 128, 256})
            EXPECT_EXIT(RunTexts(allocating, extraMiB, start), testing::ExitedWithCode(0), "")
                << "allocating, " << extraMiB << " MiB, " << start.name;
        for (const size_t extraMiB : {128, 200, 256})
            EXPECT_EXIT(RunTexts(afterFilling, extraMiB, start), testing::ExitedWithCode(0), "")
                << "after filling, " << extraMiB << " MiB, " << start.name;
    }
}

// The first thread under the usual, an unlimited and a small stack limit, with an address-space
// limit set after the start or already in force at the start (where little of the stack may be
// had): a small text runs, a recursion deeper than any stack is 28 and a shallow one still runs.
TEST(ScriptMemory, TheFirstThreadRunsTextsUnderEveryStackLimit) {
#ifdef SIFMORA_SANITIZED
    GTEST_SKIP() << "a sanitizer's shadow memory does not fit under the limit";
#endif
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const std::vector<TextStep> steps{{"x = 1 + 1", {"OK"}},
                                      {kRecursionPlain, {"ERR 28"}},
                                      {"Function Main()\n  Main = G(50)\nEnd Function\n", {"50"}}};
    const StartLimits eightMiB{"8 MB stack", true, rlim_t(8) << 20};
    const StartLimits starts[] = {
        eightMiB,
        kUnlimitedStack,
        {"256 KB stack", true, rlim_t(256) << 10},
        {"8 MB stack, 4 MB more address space from the start", true, rlim_t(8) << 20, 4},
        {"unlimited stack, 4 MB more address space from the start", true, RLIM_INFINITY, 4},
    };
    for (const StartLimits& start : starts)
        EXPECT_EXIT(RunTexts(steps, 0, start), testing::ExitedWithCode(0), "") << start.name;
    for (const StartLimits& start : {eightMiB, kUnlimitedStack})
        for (const size_t extraMiB : {56, 160, 300})
            EXPECT_EXIT(RunTexts(steps, extraMiB, start), testing::ExitedWithCode(0), "")
                << start.name << ", " << extraMiB << " MiB more address space";
}

namespace {

// Takes all the address space left, in blocks of 1 MB, and gives `keepMiB` of them back.
struct AddressSpaceFiller {
    std::vector<void*> blocks;
    void fill(size_t keepMiB) {
        for (;;) {
            void* p = mmap(nullptr, 1 << 20, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
            if (p == MAP_FAILED)
                break;
            blocks.push_back(p);
        }
        for (; keepMiB > 0 && !blocks.empty(); --keepMiB) {
            munmap(blocks.back(), 1 << 20);
            blocks.pop_back();
        }
    }
    void release() {
        for (void* p : blocks)
            munmap(p, 1 << 20);
        blocks.clear();
    }
};

// In a child: the engine's first text runs when the memory is already gone but for a few MB, too
// little for the stack to grow any further; then the memory comes back.
[[noreturn]] void RecurseFirstWhenTheMemoryIsGone() {
    if (!testsupport::LimitAddressSpace(size_t(64) << 20))
        std::_Exit(2);
    ScriptEngine e;
    AddressSpaceFiller filler;
    filler.blocks.reserve(1024);
    filler.fill(3);
    const QString full = Outcome(e, kRecursionPlain);
    filler.release();
    const QString again = Outcome(e, kRecursionPlain);
    const QString shallow = Outcome(e, "Function Main()\n  Main = G(5000)\nEnd Function\n");
    std::fprintf(stderr, "%s, %s, %s\n", qPrintable(full), qPrintable(again), qPrintable(shallow));
    const bool ok = (full == QStringLiteral("ERR 28") || full == QStringLiteral("ERR 7")) &&
                    again == QStringLiteral("ERR 28") && shallow == QStringLiteral("5000");
    std::_Exit(ok ? 0 : 1);
}

}  // namespace

// When a thread's first script runs with the memory gone, only the stack that is mapped (what the
// start grew) is counted on: error 28 (or 7) rather than a fault. Once the memory is back the
// next text recurses as deep as ever.
TEST(ScriptMemory, AStackThatCannotBeMappedIsNotCountedOn) {
#ifdef SIFMORA_SANITIZED
    GTEST_SKIP() << "a sanitizer's shadow memory does not fit under the limit";
#endif
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(RecurseFirstWhenTheMemoryIsGone(), testing::ExitedWithCode(0), "");
}

// Execute over a text of 300,000 matches in a loop that keeps every collection: under a short
// time limit the loop ends with the time limit's error, neither minutes later nor out of the
// memory the collections would take, and the engine runs the next text.
TEST(ScriptMemory, KeptMatchCollectionsEndAtTheTimeLimit) {
#ifdef SIFMORA_SANITIZED
    GTEST_SKIP() << "a sanitizer's shadow memory does not fit under the limit";
#endif
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const MemoryCase loop{"Execute in a loop, every collection kept", R"VB(
Set re = New RegExp
re.Global = True
re.Pattern = "a"
Dim k(1000)
For i = 0 To 1000
  Set k(i) = re.Execute(String(300000, "a"))
Next
)VB", "ERR 9001", kNextMain, "6"};
    EXPECT_EXIT(RunOutOfMemory(loop, 256, 300), testing::ExitedWithCode(0), "ERR 9001, then 6");
}

namespace {

// A dictionary filled until memory runs out, by Add with number keys and by assignment with
// text keys; the failing allocation is a key's text, the table that finds the keys or the
// lists of keys and items, depending on the limit.
const MemoryCase kDictionaryCases[] = {
    {"number keys by Add in a function, not caught", R"VB(
Function Main()
  Set d = CreateObject("Scripting.Dictionary")
  For i = 0 To 10000000
    d.Add i, i
  Next
  Main = "filled"
End Function
)VB", "ERR 7", kNextMain, "6"},
    {"text keys by assignment at module level, not caught; the next text frees them", R"VB(
Set d = CreateObject("Scripting.Dictionary")
For i = 0 To 10000000
  d("k" & i) = i
Next
)VB", "ERR 7", "Set d = Nothing\nFunction Main()\n  Main = 6\nEnd Function\n", "6"},
};

// The same, caught: the add that ran out of memory added nothing, so Count is the number of
// adds that succeeded and the failed key is not there.
const MemoryCase kFailedAddCases[] = {
    {"number keys by Add", R"VB(
Function Main()
  On Error Resume Next
  Set d = CreateObject("Scripting.Dictionary")
  For i = 0 To 10000000
    d.Add i, i
    If Err.Number <> 0 Then Exit For
  Next
  n = Err.Number & " " & (d.Count = i) & " " & d.Exists(i)
  d.RemoveAll
  Main = n
End Function
)VB", "7 True False", kNextMain, "6"},
    {"text keys by assignment", R"VB(
Function Main()
  On Error Resume Next
  Set d = CreateObject("Scripting.Dictionary")
  For i = 0 To 10000000
    d("k" & i) = i
    If Err.Number <> 0 Then Exit For
  Next
  n = Err.Number & " " & (d.Count = i) & " " & d.Exists("k" & i)
  d.RemoveAll
  Main = n
End Function
)VB", "7 True False", kNextMain, "6"},
};

// Limits (MiB more than the child maps) where the failing allocation is the growth of the
// table that finds the keys (44, 82) or of the lists of keys and items (21, 38, 74).
const size_t kTableGrowthLimitsMiB[] = {44, 82};
const size_t kDictionaryLimitsMiB[] = {21, 38, 44, 74, 82};

}  // namespace

// A Dictionary that outgrows the address space is error 7 like any other allocation (its key
// table grows by an allocation that may fail), and the engine runs the next text.
TEST(ScriptMemory, ADictionaryGrowingPastTheLimitIsErrorSeven) {
#ifdef SIFMORA_SANITIZED
    GTEST_SKIP() << "a sanitizer's shadow memory does not fit under the limit";
#endif
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (const MemoryCase& c : kDictionaryCases)
        for (const size_t extraMiB : kTableGrowthLimitsMiB)
            EXPECT_EXIT(RunOutOfMemory(c, extraMiB), testing::ExitedWithCode(0), "ERR 7, then 6")
                << c.name << " under " << extraMiB << " MiB more";
}

TEST(ScriptMemory, ADictionaryAddThatRunsOutOfMemoryAddsNothing) {
#ifdef SIFMORA_SANITIZED
    GTEST_SKIP() << "a sanitizer's shadow memory does not fit under the limit";
#endif
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (const MemoryCase& c : kFailedAddCases)
        for (const size_t extraMiB : kDictionaryLimitsMiB)
            EXPECT_EXIT(RunOutOfMemory(c, extraMiB), testing::ExitedWithCode(0), "7 True False, then 6")
                << c.name << " under " << extraMiB << " MiB more";
}

namespace {

// Address space the host maps for itself (untouched, so it costs no memory), as large pieces as
// will fit. Kept in a fixed table: with the address space full, the host cannot allocate either.
class HostMappings {
public:
    ~HostMappings() { release(); }
    // Maps all that is left, the largest pieces first.
    void takeAll() {
        for (size_t size = size_t(64) << 20; size >= 4096; size /= 2)
            while (count_ < kMaxPieces)
                if (void* p = map(size))
                    pieces_[count_++] = {p, size};
                else
                    break;
    }
    // Unmaps `bytes` of the largest piece; false when it is smaller.
    bool giveBack(size_t bytes) {
        if (count_ == 0 || pieces_[0].second < bytes)
            return false;
        munmap(pieces_[0].first, bytes);
        pieces_[0] = {static_cast<char*>(pieces_[0].first) + bytes, pieces_[0].second - bytes};
        return true;
    }
    void release() {
        for (size_t i = 0; i < count_; ++i)
            if (pieces_[i].second)
                munmap(pieces_[i].first, pieces_[i].second);
        count_ = 0;
    }
    static bool hasRoomFor(size_t bytes) {
        void* p = map(bytes);
        if (p)
            munmap(p, bytes);
        return p != nullptr;
    }

private:
    static constexpr size_t kMaxPieces = 64;
    std::pair<void*, size_t> pieces_[kMaxPieces];
    size_t count_ = 0;
    static void* map(size_t size) {
        void* p = mmap(nullptr, size, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
        return p == MAP_FAILED ? nullptr : p;
    }
};

// The address space the engine holds back and gives up when memory runs out.
constexpr size_t kEngineReserve = size_t(4) << 20;

const char* kEraseText = "Erase k\nFunction Main()\n  Main = 6\nEnd Function\n";

// In a child under a limit: a module-level text fills the memory (error 7, not caught), the host
// uses all the room but what the engine gave back and makes a small call of its own; it must
// still have room afterwards, and the next text frees what the first filled. Then, with memory
// there again, the same happens once more.
[[noreturn]] void RunHostCallBetweenTexts() {
    if (!testsupport::LimitAddressSpace(size_t(96) << 20))
        std::_Exit(2);
    ScriptEngine e;
    e.setTimeout(kFillTimeoutMs);
    const QString defined = Outcome(e, "Function G()\n  G = 1\nEnd Function\n");
    HostMappings host;
    QString steps;
    bool ok = defined == QLatin1String("OK");
    for (int round = 0; round < 2; ++round) {
        const QString filled = Outcome(e, kFillAtModuleLevel);
        host.takeAll();
        const bool gaveBack = host.giveBack(kEngineReserve);
        std::vector<Variant> none;
        Variant g;
        const bool called = e.run(QStringLiteral("G"), none, &g);
        const bool room = HostMappings::hasRoomFor(size_t(1) << 20);
        const QString erased = Outcome(e, kEraseText);
        host.release();
        steps += QStringLiteral("%1, G %2, room %3, %4; ").arg(filled, called ? g.toString() : QStringLiteral("failed"))
                     .arg(int(room)).arg(erased);
        ok = ok && filled == QLatin1String("ERR 7") && gaveBack && called && g.toLong() == 1 && room &&
             erased == QLatin1String("6");
    }
    std::fprintf(stderr, "%s\n", qPrintable(steps));
    std::_Exit(ok ? 0 : 1);
}

}  // namespace

// The engine takes its reserve back only when memory is there again: a host call between
// texts while memory is short leaves the room the reserve gave, to the host and to the next
// text, which frees what filled it.
TEST(ScriptMemory, TheReserveComesBackOnlyWhenMemoryIsThereAgain) {
#ifdef SIFMORA_SANITIZED
    GTEST_SKIP() << "a sanitizer's shadow memory does not fit under the limit";
#endif
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(RunHostCallBetweenTexts(), testing::ExitedWithCode(0), "ERR 7, G 1, room 1, 6; ERR 7, G 1, room 1, 6");
}

namespace {

// The engine's limits in these rows: low ones where the text's tokens or the first tables run
// out, high ones where the tables have grown large.
const size_t kTableLimitsMiB[] = {96, 128, 256, 384};

// The next text declares a class and a procedure of its own: with the memory still full, the
// class table and the module's names each take one more entry.
const char* kNextClass = "Class Z : Public v : End Class\nFunction Main()\n  Set z = New Z\n  z.v = 5\n"
                         "  Main = z.v + 1\nEnd Function\n";

// Tables that texts run in a loop grow: the module's names, the class table, each class's
// members, each procedure's names of locals and of undeclared names.
const MemoryCase kGrownByLoops[] = {
    {"module variables declared by ExecuteGlobal, not caught", R"VB(
For i = 0 To 10000000
  ExecuteGlobal "v" & i & " = 1"
Next
)VB", "ERR 7", kNextClass, "6"},
    {"classes declared by ExecuteGlobal, not caught", R"VB(
For i = 0 To 10000000
  ExecuteGlobal "Class K" & i & " : Public a" & i & " : End Class"
Next
)VB", "ERR 7", kNextClass, "6"},
    {"classes declared by ExecuteGlobal, caught; the script frees nothing and goes on", R"VB(
Function Main()
  On Error Resume Next
  For i = 0 To 10000000
    ExecuteGlobal "Class K" & i & " : Public a" & i & " : End Class"
    If Err.Number <> 0 Then Exit For
  Next
  Main = Err.Number & " " & (i < 10000000)
End Function
)VB", "7 True", kNextClass, "6"},
    {"procedures with a local each, by ExecuteGlobal", R"VB(
For i = 0 To 10000000
  ExecuteGlobal "Sub P" & i & " : Dim a : End Sub"
Next
)VB", "ERR 7", kNextMain, "6"},
    {"procedures with an undeclared name each, by ExecuteGlobal", R"VB(
For i = 0 To 10000000
  ExecuteGlobal "Sub P" & i & " : a = 1 : End Sub"
Next
)VB", "ERR 7", kNextMain, "6"},
};

// One host text of many names, each kind filling one of the compiler's tables: `item` is
// repeated, its number for %1 and `padding` capitals for %2, joined by `separator`, between
// `head` and `tail`. The capitals make the compiler keep a lower-case copy of each name, so
// that after the tokens are read the tables' growth is much of what the memory still takes;
// the number of names grows with the limit (`perMiB`) or is fixed (`count`).
struct ManyNames {
    const char* table;
    const char* head;
    const char* item;
    const char* separator;
    const char* tail;
    int padding;
    int perMiB;
    int count;
};

const ManyNames kHostTexts[] = {
    {"classes", "", "Class K%1%2 : Public a : End Class", "\n", "\n", 0, 0, 200000},
    {"members of one class", "Class K\nPublic ", "A%1%2", ", ", "\nEnd Class\n", 60, 2000, 0},
    {"module variables", "Dim ", "V%1%2", ", ", "\n", 60, 2000, 0},
    {"local variables", "Sub S\nDim ", "V%1%2", ", ", "\nEnd Sub\n", 60, 2000, 0},
    {"module constants", "Const ", "C%1%2 = 0", ", ", "\n", 200, 700, 0},
    {"local constants", "Sub S\nConst ", "C%1%2 = 0", ", ", "\nEnd Sub\n", 200, 700, 0},
};

QString HostText(const ManyNames& t, size_t extraMiB) {
    const int count = t.count > 0 ? t.count : t.perMiB * int(extraMiB);
    const QString padding(t.padding, QLatin1Char('X'));
    const QString item = QString::fromUtf8(t.item);
    const QString separator = QString::fromUtf8(t.separator);
    QString text = QString::fromUtf8(t.head);
    for (int i = 0; i < count; ++i) {
        if (i > 0)
            text += separator;
        text += item.arg(QString::number(i), padding);
    }
    return text + QString::fromUtf8(t.tail);
}

// In a child: the host's text, made before the limit, under an address space `extraMiB` larger
// than now; then the next text in the same engine.
[[noreturn]] void AddHostTextOutOfMemory(const ManyNames& t, size_t extraMiB) {
    const QString text = HostText(t, extraMiB);
    if (!testsupport::LimitAddressSpace(extraMiB << 20))
        std::_Exit(2);
    ScriptEngine e;
    e.setTimeout(kFillTimeoutMs);
    const QString first = e.addCode(text) ? QStringLiteral("OK") : QStringLiteral("ERR %1").arg(e.lastError().number);
    const QString after = Outcome(e, kNextMain);
    std::fprintf(stderr, "%s, then %s\n", qPrintable(first), qPrintable(after));
    // A fixed number of names may fit under the higher limits: then the text simply runs.
    const bool firstOk = first == QLatin1String("ERR 7") || (t.count > 0 && first == QLatin1String("OK"));
    std::_Exit(firstOk && after == QLatin1String("6") ? 0 : 1);
}

}  // namespace

// Classes and procedures declared by texts run in a loop until the memory is gone: the growth
// of their tables is error 7 like any allocation, and the engine runs the next text.
TEST(ScriptMemory, DeclarationsInALoopPastTheLimitAreErrorSeven) {
#ifdef SIFMORA_SANITIZED
    GTEST_SKIP() << "a sanitizer's shadow memory does not fit under the limit";
#endif
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (const MemoryCase& c : kGrownByLoops)
        for (const size_t extraMiB : kTableLimitsMiB)
            EXPECT_EXIT(RunOutOfMemory(c, extraMiB), testing::ExitedWithCode(0), "")
                << c.name << " under " << extraMiB << " MiB more";
}

// A host text that declares more names than the memory holds, in each of the compiler's
// tables of names: error 7 (200,000 classes fit under the highest limits), and the engine runs
// the next text.
TEST(ScriptMemory, AHostTextOfMoreNamesThanTheMemoryHoldsIsErrorSeven) {
#ifdef SIFMORA_SANITIZED
    GTEST_SKIP() << "a sanitizer's shadow memory does not fit under the limit";
#endif
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (const ManyNames& t : kHostTexts)
        for (const size_t extraMiB : kTableLimitsMiB)
            EXPECT_EXIT(AddHostTextOutOfMemory(t, extraMiB), testing::ExitedWithCode(0), ", then 6")
                << t.table << " under " << extraMiB << " MiB more";
}

namespace {

// In a child: a table of names that lives from text to text, at the point where its next entry
// needs a larger bucket array (megabytes), with all the address space taken but 1 MB: the
// entries still go in, and the table finds them and every one before.
[[noreturn]] void EnterNamesWithTheMemoryFull() {
    script::NameTable<int> table;
    for (int n = 0;; ++n) {
        const bool growing = float(table.size() + 1) > float(table.bucket_count()) * table.max_load_factor();
        if (table.size() >= 500000 && growing)
            break;
        table.emplace(QString::number(n), n);
    }
    const int before = int(table.size());
    const QString names[] = {QStringLiteral("main"), QStringLiteral("z")};
    if (!testsupport::LimitAddressSpace(size_t(64) << 20))
        std::_Exit(2);
    AddressSpaceFiller filler;
    filler.blocks.reserve(1024);
    filler.fill(1);
    bool entered = true;
    for (const QString& name : names) {
        try {
            entered = script::EnterName(table, name, before).second && entered;
        } catch (const std::bad_alloc&) {
            entered = false;
        }
    }
    bool found = entered && table.size() == size_t(before) + 2;
    for (int n = 0; found && n < before; n += 997)
        found = script::FindName(table, QString::number(n), -1) == n;
    for (const QString& name : names)
        found = found && script::FindName(table, name, -1) == before;
    filler.release();
    std::fprintf(stderr, "entered %d, found %d\n", int(entered), int(found));
    std::_Exit(found ? 0 : 1);
}

}  // namespace

// A text that declares a name after the memory filled up needs only the name's own entry in the
// module's tables, not a larger bucket array: the text that frees the memory can run.
TEST(ScriptMemory, ANameEntersAFullTableWithoutALargerBucketArray) {
#ifdef SIFMORA_SANITIZED
    GTEST_SKIP() << "a sanitizer's shadow memory does not fit under the limit";
#endif
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(EnterNamesWithTheMemoryFull(), testing::ExitedWithCode(0), "entered 1, found 1");
}
