#include "app/helpwindow.h"

#include <QTextBrowser>
#include <QVBoxLayout>

#include "app/installedfiles.h"
#include "res/resources.h"

CHelpWindow::CHelpWindow()
{
    setWindowTitle(QStringLiteral("Skirma Help"));
    setWindowIcon(WindowIcon(QStringLiteral("skirma")));
    // Left open, it does not keep the program running once the main window has closed.
    setAttribute(Qt::WA_QuitOnClose, false);
    auto* browser = new QTextBrowser(this);
    browser->setObjectName(QStringLiteral("guide"));
    browser->setOpenExternalLinks(true);
    // The guide on disk where it is installed, else the copy built into the program (a
    // system may leave out the documentation folder).
    const QString guide = GuidePath();
    browser->setSource(guide.isEmpty() ? QUrl(QStringLiteral("qrc:/docs/guide.md"))
                                       : QUrl::fromLocalFile(guide),
                       QTextDocument::MarkdownResource);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(browser);
    resize(720, 760);
}

void CHelpWindow::ShowGuide()
{
    show();
    raise();
    activateWindow();
}
