// Entry point of the window tests: one QApplication, and the pictures' allocation limit the
// program sets at its start (window tests show pages).
#include "platform/ui/pageresources.h"
#include "testmain.h"

#include <QApplication>

int main(int argc, char** argv) {
    return testsupport::RunAllTests<QApplication>(argc, argv, [] { ui::SetPictureAllocationLimit(); });
}
