// Script engine speed with objects: method calls and property reads on class instances,
// Scripting.Dictionary lookups and removals, as formula writers use them for tables of their
// own, and RegExp collections, many matches found and a few thousand read.
#include "scriptengine.h"

#include <benchmark/benchmark.h>

using script::ScriptEngine;
using script::Variant;

namespace {

const QString kObjects = QStringLiteral(R"VB(
Class Counter
  Private n
  Public Sub Add(k)
    n = n + k
  End Sub
  Public Property Get Value()
    Value = n
  End Property
End Class
Function Calls(times)
  Dim c, i
  Set c = New Counter
  For i = 1 To times
    c.Add i Mod 7
  Next
  Calls = c.Value
End Function
Function Lookups(times)
  Dim d, i, s
  Set d = CreateObject("Scripting.Dictionary")
  For i = 0 To 99
    d.Add CStr(i), i
  Next
  For i = 1 To times
    s = s + d(CStr(i Mod 100))
  Next
  Lookups = s
End Function
Function RemoveHalf(times)
  Dim d, i
  Set d = CreateObject("Scripting.Dictionary")
  For i = 1 To times
    d.Add i, i
  Next
  For i = 1 To times Step 2
    d.Remove i
  Next
  RemoveHalf = d.Count
End Function
Function RemoveAllOneByOne(times)
  Dim d, i
  Set d = CreateObject("Scripting.Dictionary")
  For i = 1 To times
    d.Add "k" & i, i
  Next
  For i = 1 To times
    d.Remove "k" & i
  Next
  RemoveAllOneByOne = d.Count
End Function
Function Collect(times)
  Dim re, ms
  Set re = New RegExp
  re.Global = True
  re.Pattern = "a"
  Set ms = re.Execute(String(times, "a"))
  Collect = ms.Count
End Function
Function ReadMatches(times)
  Dim re, m, s
  Set re = New RegExp
  re.Global = True
  re.Pattern = "(\d)(\d)"
  For Each m In re.Execute(String(times, "7"))
    s = s + m.FirstIndex + Len(m.Value) + m.SubMatches(1)
  Next
  ReadMatches = s
End Function
)VB");

void run(benchmark::State& state, const QString& name, int times = 10000) {
    ScriptEngine e;
    e.setTimeout(0);
    if (!e.addCode(kObjects)) {
        state.SkipWithError("compile failed");
        return;
    }
    for (auto _ : state) {
        Variant r;
        if (!e.run(name, {Variant(times)}, &r)) {
            state.SkipWithError("run failed");
            return;
        }
        benchmark::DoNotOptimize(r);
    }
}

}  // namespace

// 10,000 method calls on one instance.
static void BM_ObjectMethodCalls10000(benchmark::State& state) { run(state, QStringLiteral("Calls")); }
BENCHMARK(BM_ObjectMethodCalls10000)->Unit(benchmark::kMillisecond);

// 10,000 Dictionary reads by text key.
static void BM_DictionaryLookups10000(benchmark::State& state) { run(state, QStringLiteral("Lookups")); }
BENCHMARK(BM_DictionaryLookups10000)->Unit(benchmark::kMillisecond);

// 100,000 number keys added, every other one removed again.
static void BM_DictionaryRemoveHalfOf100000(benchmark::State& state) {
    run(state, QStringLiteral("RemoveHalf"), 100000);
}
BENCHMARK(BM_DictionaryRemoveHalfOf100000)->Unit(benchmark::kMillisecond);

// 20,000 text keys added, then removed one by one, the oldest first.
static void BM_DictionaryRemove20000OneByOne(benchmark::State& state) {
    run(state, QStringLiteral("RemoveAllOneByOne"), 20000);
}
BENCHMARK(BM_DictionaryRemove20000OneByOne)->Unit(benchmark::kMillisecond);

// Execute over a text of 300,000 one-character matches: the collection, its count read.
static void BM_RegExpExecute300000(benchmark::State& state) { run(state, QStringLiteral("Collect"), 300000); }
BENCHMARK(BM_RegExpExecute300000)->Unit(benchmark::kMillisecond);

// Execute over 5,000 two-group matches, each read by For Each: position, value and a group.
static void BM_RegExpReadMatches5000(benchmark::State& state) { run(state, QStringLiteral("ReadMatches"), 10000); }
BENCHMARK(BM_RegExpReadMatches5000)->Unit(benchmark::kMillisecond);
