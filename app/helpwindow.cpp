#include "app/helpwindow.h"

#include <QTextBrowser>
#include <QVBoxLayout>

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
    browser->setSource(QUrl(QStringLiteral("qrc:/docs/guide.md")), QTextDocument::MarkdownResource);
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
