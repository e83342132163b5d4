#include <QApplication>
#include <algorithm>
#include <clocale>
#include <csignal>
#include <cstring>
#include <iterator>

#include "app/guardedapplication.h"
#include "app/mainframe.h"
#include "app/messageboxsink.h"
#include "app/skirmaapp.h"
#include "base/version.h"

namespace {

// Whether the command line asks only for a text that the program shows before it ends:
// --help or --version, and no option of the window system such as -platform.
bool AsksOnlyForHelpOrVersion(int argc, char** argv)
{
    bool asks = false;
    for (int i = 1; i < argc; ++i) {
        const char* const texts[] = {"-h", "--help", "--help-all", "-v", "--version"};
        const bool text = std::any_of(std::begin(texts), std::end(texts),
                                      [&](const char* option) { return std::strcmp(argv[i], option) == 0; });
        if (!text && argv[i][0] == '-')
            return false;
        asks = asks || text;
    }
    return asks;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication::setApplicationVersion(QString::fromLatin1(kSkirmaVersion));
    // Answered without the window system, so that they work where there is no display.
    if (AsksOnlyForHelpOrVersion(argc, argv)) {
        const QCoreApplication textOnly(argc, argv);
        CSkirmaApp::FilesOnCommandLine(QCoreApplication::arguments());
    }
    CGuardedApplication qtApp(argc, argv);
    // Qt takes the locale from the environment; the core reads and writes numbers with
    // the C library, which must keep using a decimal point.
    std::setlocale(LC_NUMERIC, "C");
    // A FIFO whose reader went away makes a save fail with its reason, not end the program.
    std::signal(SIGPIPE, SIG_IGN);
    const QStringList files = CSkirmaApp::FilesOnCommandLine(QApplication::arguments());
    CSkirmaApp app;
    // Each file named on the command line opens as a document.
    app.OpenFiles(files);
    const int status = QApplication::exec();
    if (const COutcome<void> saved = app.SaveSettings(); !saved)
        ShowFileFailure(app.MainFrame(),
                        QCoreApplication::translate("CSkirmaApp", "The settings file %1 cannot be written"),
                        app.SettingsPath(), saved.Failure().error);
    return status;
}
