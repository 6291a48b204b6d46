#include "workbench/statsopeners.h"

#include "dialogs/workbenchapi.h"

namespace workbench {
namespace {

statistics::StatisticsWindow::WorkbenchInputs InputsOf(dialogs::WorkbenchApi& bench, bool compoundOpening) {
    statistics::StatisticsWindow::WorkbenchInputs in;
    in.numbers = bench.session().pool;
    for (int p = 0; p < 3; ++p)
        in.digitLists[p] = bench.model().input(pool::InputBox(int(pool::InputBox::PositionDigits1) + p));
    in.compoundOpening = compoundOpening;
    return in;
}

}  // namespace

void OpenStatistics(dialogs::WorkbenchApi& bench, statistics::StatisticsWindow::Opener opener) {
    statistics::StatisticsWindow::Open(bench.state(), opener, InputsOf(bench, false), bench.dialogParent());
}

void OpenCompoundStatistics(dialogs::WorkbenchApi& bench) {
    for (int p = 0; p < 3; ++p)
        if (bench.model().input(pool::InputBox(int(pool::InputBox::PositionDigits1) + p)).isEmpty()) return;
    statistics::StatisticsWindow::Open(bench.state(), statistics::StatisticsWindow::Opener::Compound, InputsOf(bench, true), bench.dialogParent());
}

}  // namespace workbench
