#include "app/helpwindow.h"

#include <QFontMetrics>
#include <QKeySequence>
#include <QScrollBar>
#include <QShortcut>
#include <QTextBrowser>
#include <QVBoxLayout>

#include "app/installedfiles.h"
#include "dialogs/screenfit.h"
#include "res/resources.h"

CHelpWindow::CHelpWindow()
{
    setWindowTitle(tr("Skirma Help"));
    setWindowIcon(WindowIcon(QStringLiteral("skirma")));
    // Left open, it does not keep the program running once the main window has closed.
    setAttribute(Qt::WA_QuitOnClose, false);
    browser_ = new QTextBrowser(this);
    browser_->setObjectName(QStringLiteral("guide"));
    browser_->setOpenExternalLinks(true);
    // The guide on disk where it is installed, else the copy built into the program (a
    // system may leave out the documentation folder).
    const QString guide = GuidePath();
    browser_->setSource(guide.isEmpty() ? QUrl(QStringLiteral("qrc:/docs/guide.md"))
                                        : QUrl::fromLocalFile(guide),
                        QTextDocument::MarkdownResource);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(browser_);
    // Escape closes the guide, as it closes a dialog.
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(escape, &QShortcut::activated, this, &QWidget::close);
    FitToScreenWhenShown(*this);
}

QSize CHelpWindow::sizeHint() const
{
    // Lines of the guide as long as a reader takes in at a glance, and a page of them.
    constexpr int kLetters = 80;
    constexpr int kLines = 45;
    const QFontMetrics metrics(browser_->font());
    const int frame =
        2 * browser_->frameWidth() + 2 * static_cast<int>(browser_->document()->documentMargin());
    return QSize(kLetters * metrics.averageCharWidth() + frame +
                     browser_->verticalScrollBar()->sizeHint().width(),
                 kLines * metrics.lineSpacing() + frame);
}

void CHelpWindow::ShowGuide()
{
    show();
    raise();
    activateWindow();
}
