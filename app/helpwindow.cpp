#include "app/helpwindow.h"

#include <QKeySequence>
#include <QShortcut>
#include <QTextBrowser>
#include <QVBoxLayout>

#include "app/installedfiles.h"
#include "res/resources.h"

CHelpWindow::CHelpWindow()
{
    setWindowTitle(tr("Skirma Help"));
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
    // Escape closes the guide, as it closes a dialog.
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(escape, &QShortcut::activated, this, &QWidget::close);
    resize(720, 760);
}

void CHelpWindow::ShowGuide()
{
    show();
    raise();
    activateWindow();
}
