// The one main() of every test binary: headless by default, with a real QApplication so that
// windows, timers and the event loop work as in the program. Built a second time for the tests
// of windows, where it first installs the frame as the program's main() does.
#include "tests/support/TestEnv.h"

#include <QApplication>
#include <gtest/gtest.h>
#include <cstdlib>

#ifdef TARV_TEST_INSTALLS_FRAME
#include "frame/frmMain.h"
#endif

int main(int argc, char **argv)
{
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
#ifdef TARV_TEST_INSTALLS_FRAME
    frmMain::InstallAsFrame();
#endif
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    // Started again by one of its own tests as the other end of a cross-process test.
    if (int code = 0; testenv::RunChildEntry(argc, argv, &code))
        return code;
    return RUN_ALL_TESTS();
}
