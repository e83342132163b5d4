// Entry of the GUI test programs: the program's application object on the offscreen platform, with
// its settings in a folder of the run so that no user's settings are read or written.
#include <QApplication>
#include <QTemporaryDir>
#include <clocale>
#include <gtest/gtest.h>

#include "app/guardedapplication.h"

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    CGuardedApplication app(argc, argv);
    // The tests close the main window without an event loop of the application, which
    // would otherwise end every event loop after it, the modal dialogs' included.
    QApplication::setQuitOnLastWindowClosed(false);
    // The core formats and reads numbers with the C library, always with a decimal point.
    std::setlocale(LC_NUMERIC, "C");
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
