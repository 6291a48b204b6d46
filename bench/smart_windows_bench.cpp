// What the player waits in the smart windows, driven offscreen on the real 福彩3D history and the
// shipped scheme list home/3d/3d.xml (20 schemes): 确定 to the result line, and the 300-draw
// history verification to its "历史成绩验证完成！". Each is reported beside the routine's own
// figure (routine_ms): the calculator's computation, and the verification's run of workers.
// Best of the iterations: window_best_ms and routine_ms; the time column is the windows' mean.
// Run with taskset -c 0,1 for the 2-core figures.
#include "benchapp.h"
#include "benchdata.h"
#include "common/appstate.h"
#include "common/paths.h"
#include "common/workprogress.h"
#include "platform/ui/messagebox.h"
#include "smart/calculator.h"
#include "smart/windows/calculatorhost.h"
#include "smart/windows/historyverificationwindow.h"
#include "smart/killdigits.h"
#include "smart/schemerecords.h"
#include "smart/windows/smartsystemwindow.h"
// Present from the worker run on; the figures of the window alone can be taken before it.
#if __has_include("smart/verificationrun.h")
#include "smart/verificationrun.h"
#define SIFMORA_HAS_VERIFICATION_RUN 1
#endif

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QThread>

#include <benchmark/benchmark.h>

#include <optional>

using smart::HistoryVerificationWindow;
using smart::SmartSystemWindow;

namespace {

// The program folder with the real history and the shipped list; false (and the benchmark
// skipped) without them.
struct PlayerSetup {
    QTemporaryDir dir, config;
    common::AppState app;  // the run's state the smart windows are given
    bool ok = false;
    explicit PlayerSetup(benchmark::State& state) {
        qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
        qputenv("SIFMORA_DIR", dir.path().toUtf8());
        qunsetenv("SIFMORA_HOME_URL");
        ok = QFile::copy(QStringLiteral(SIFMORA_SHARED_DIR "/data/HAO.TXT"), dir.filePath(QStringLiteral("HAO.TXT"))) &&
             QDir().mkpath(dir.filePath(QStringLiteral("home/3d"))) &&
             QFile::copy(QStringLiteral(SIFMORA_SOURCE_DIR "/home/3d/3d.xml"), dir.filePath(QStringLiteral("home/3d/3d.xml")));
        if (!ok) {
            state.SkipWithError("shared HAO.TXT or home/3d/3d.xml not found");
            return;
        }
        app.selectLottery(false, common::DrawFilePathFor(false), RealHistory());
    }
};

// Presses the button of that objectName, as the player does.
void PressButton(QWidget& window, const char* name) {
    if (auto* button = window.findChild<QPushButton*>(QString::fromLatin1(name))) button->click();
}

QStringList ShippedSchemes() {
    return smart::FetchSchemeList(common::HomeUrl() + smart::SchemeListPath(false, false)).records;
}

double Ms(const QElapsedTimer& clock) { return double(clock.nsecsElapsed()) / 1e6; }

// One press of the player, to the end of what it runs; best keeps the fastest in ms.
template <class Press>
void TimedPress(Press press, double& best) {
    QElapsedTimer clock;
    clock.start();
    press();
    best = std::min(best, Ms(clock));
}

}  // namespace

// 确定 → 是 to the result line "福彩3D第…期  方案一杀码…", in a window opened afresh for each
// iteration: the time column and first_press_ms are a fresh window's first 确定 (the program's
// very first in program_first_press_ms), later_press_ms a second 确定 in the same window, and
// open_ms the window's opening (the program's first in program_first_open_ms), so that work
// moved from the press to the opening still shows. Before the program's first press the window
// is left open for a player's glance (kGlanceMs, far less than reading it and reaching 确定
// takes), so work the opening starts in the background counts only where a player would wait
// for it; the later fresh windows are pressed at once.
// routine_ms: the calculator's computation of the same list for the newest draw and the four
// schemes' kill digits.
static void BM_WindowSmartRunToResultLine(benchmark::State& state) {
    Application();
    PlayerSetup setup(state);
    if (!setup.ok) return;
    const QStringList schemes = ShippedSchemes();
    // The program's one calculator of the smart windows, across the windows opened afresh.
    smart::SmartCalculator calculator;
    double routine = 1e300, first = 1e300, later = 1e300, open = 1e300, programFirst = 0, programOpen = 0;
    const auto resultShown = [](SmartSystemWindow& w) {
        return w.findChild<QLabel*>(QStringLiteral("Label14"))->text().contains(QStringLiteral("方案四杀码"));
    };
    for (auto _ : state) {
        state.PauseTiming();
        std::optional<SmartSystemWindow> w;
        TimedPress([&] { w.emplace(smart::SmartContext{&setup.app, {}, &calculator}); }, open);
        if (programOpen == 0) {
            programOpen = open;
            constexpr int kGlanceMs = 200;
            QElapsedTimer glance;
            glance.start();
            while (glance.elapsed() < kGlanceMs) {
                QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
                QThread::msleep(2);
            }
        }
        ui::MessageRecorder messages(ui::Answer::Yes);
        state.ResumeTiming();
        TimedPress([&] { PressButton(*w, "Command2"); }, first);
        state.PauseTiming();
        if (programFirst == 0) programFirst = first;
        if (!resultShown(*w)) {
            state.SkipWithError("no result line");
            break;
        }
        TimedPress([&] { PressButton(*w, "Command2"); }, later);
        QElapsedTimer clock;
        clock.start();
        smart::SchemeCalculator calc;
        smart::HandInDrawFile(calc, false);  // its owner hands it the draw file
        calc.setSchemes(schemes);
        calc.runBacktests();
        for (int k = 0; k < 4; ++k) {
            pool::NumberPool made;
            QString log;
            benchmark::DoNotOptimize(smart::ComputeKillDigits(RealHistory(), RealHistory().count(),
                                                              {k, 0, 0, 1}, calc.killDigits(), made, log));
        }
        routine = std::min(routine, Ms(clock));
        w.reset();
        state.ResumeTiming();
    }
    state.counters["routine_ms"] = routine;
    state.counters["first_press_ms"] = first;
    state.counters["program_first_press_ms"] = programFirst;
    state.counters["later_press_ms"] = later;
    state.counters["open_ms"] = open;
    state.counters["program_first_open_ms"] = programOpen;
}
BENCHMARK(BM_WindowSmartRunToResultLine)->Unit(benchmark::kMillisecond)->Iterations(5);

// 历史成绩验证 over 300 draws, 开始验证 → 是 to "历史成绩验证完成！"; routine_ms: the
// verification's run of workers alone over the same draws.
static void BM_WindowVerification300(benchmark::State& state) {
    Application();
    PlayerSetup setup(state);
    if (!setup.ok) return;
    smart::SmartCalculator calculator;
    SmartSystemWindow smartWindow(smart::SmartContext{&setup.app, {}, &calculator});
    [[maybe_unused]] const QStringList schemes = ShippedSchemes();
    [[maybe_unused]] const common::DrawHistory& history = RealHistory();
    double routine = 1e300, window = 1e300;
    for (auto _ : state) {
        HistoryVerificationWindow w(&smartWindow);
        w.findChild<QComboBox*>(QStringLiteral("Combo1"))->setCurrentIndex(299);
        ui::MessageRecorder messages(ui::Answer::Yes);
        TimedPress([&] { PressButton(w, "Command2"); }, window);
        state.PauseTiming();
        if (messages.lastText() != QStringLiteral("历史成绩验证完成！")) {
            state.SkipWithError("the verification did not end");
            break;
        }
#if SIFMORA_HAS_VERIFICATION_RUN
        QElapsedTimer clock;
        clock.start();
        smart::VerificationRun run({history, false, schemes, smart::SmartSettings{}, history.count() - 299, history.count()},
                                   common::WorkerCount());
        while (!run.allTaken()) benchmark::DoNotOptimize(run.next(100));
        routine = std::min(routine, Ms(clock));
#endif
        state.ResumeTiming();
    }
    state.counters["routine_ms"] = routine;
    state.counters["window_best_ms"] = window;
#if SIFMORA_HAS_VERIFICATION_RUN
    state.counters["workers"] = common::WorkerCount();
#endif
}
BENCHMARK(BM_WindowVerification300)->Unit(benchmark::kMillisecond)->Iterations(3);
