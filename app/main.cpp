#include <QApplication>
#include <clocale>
#include <csignal>

#include "app/guardedapplication.h"
#include "app/skirmaapp.h"

int main(int argc, char** argv)
{
    CGuardedApplication qtApp(argc, argv);
    // Qt takes the locale from the environment; the core reads and writes numbers with
    // the C library, which must keep using a decimal point.
    std::setlocale(LC_NUMERIC, "C");
    // A FIFO whose reader went away makes a save fail with its reason, not end the program.
    std::signal(SIGPIPE, SIG_IGN);
    QApplication::setApplicationVersion(QStringLiteral("1.0"));
    const QStringList files = CSkirmaApp::FilesOnCommandLine(QApplication::arguments());
    CSkirmaApp app;
    if (!app.InitInstance())
        return 1;
    // Each file named on the command line opens as a document.
    app.OpenFiles(files);
    const int status = QApplication::exec();
    app.ExitInstance();
    return status;
}
