#include "clerk.h"
#include "message_recorder.h"
#include "modal_driver.h"

#include <QApplication>
#include <gtest/gtest.h>

// Every test runs inside a QApplication on the offscreen platform, so real windows can be made
// and driven without a display, on a screen of 1 280 x 800 (the smallest the program is made for)
// and stacked as a window manager stacks them. A message box or modal window that no test
// expected fails the test at once instead of waiting for a click that never comes.
int main(int argc, char** argv) {
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (platform.isEmpty() || platform == "offscreen")
        qputenv("QT_QPA_PLATFORM",
                "offscreen:configfile=" KORVEX_SOURCE_DIR "/tests/support/screen.json");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    InstallMessageTrap();
    InstallModalTrap();
    InstallWindowStack();
    return RUN_ALL_TESTS();
}
