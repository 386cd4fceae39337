#include "message_recorder.h"
#include "modal_driver.h"

#include <QApplication>
#include <gtest/gtest.h>

// Every test runs inside a QApplication on the offscreen platform, so real windows can be made
// and driven without a display. A message box or modal window that no test expected fails the
// test at once instead of waiting for a click that never comes.
int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    InstallMessageTrap();
    InstallModalTrap();
    return RUN_ALL_TESTS();
}
