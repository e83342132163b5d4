/*
 * Ties the program together: it owns the settings, the batch driver, the main window and the help
 * window, and carries out the commands that the main window signals. At the start the settings are
 * read, then the main window is built and shown with them; SaveSettings writes back what differs.
 * Documents are made by NewDocument and handed to the main window, whose windows keep them alive.
 * A document's change of path goes to the recent files list, and from there to the main window.
 */
#include "app/skirmaapp.h"

#include <QCoreApplication>

#include <QApplication>
#include <QCommandLineParser>
#include <QDialog>
#include <QFileInfo>
#include <QFontDialog>
#include <QPalette>

#include "app/aboutdlg.h"
#include "app/batchdriver.h"
#include "app/filedialogs.h"
#include "app/helpwindow.h"
#include "app/installedfiles.h"
#include "app/mainframe.h"
#include "app/skirmadoc.h"
#include "app/splitter.h"
#include "res/resources.h"

namespace {

// The settings of batches, in a section of their own.
const QString kSimulationsSection = QStringLiteral("Simulations");
const QString kAllCoresKey = QStringLiteral("UseAllCores");

} // namespace

// Both callbacks look up the main window when they are called: it does not exist yet here, and the
// batch driver is needed to build it.
CSkirmaApp::CSkirmaApp()
    : batches_(std::make_unique<CBatchDriver>([this] { return static_cast<QWidget*>(mainFrame_.get()); })),
      messages_([this] { return static_cast<QWidget*>(mainFrame_.get()); })
{
    InitSkirmaResources();
    // Every dialog and message box of the program is light grey with black text.
    qApp->installEventFilter(this);
    RestoreSettings();
    mainFrame_ = std::make_unique<CMainFrame>(*batches_);
    mainFrame_->SetDisplayFont(displayFont_);
    mainFrame_->SetRecentFiles(recentFiles_.Paths());
    connect(mainFrame_.get(), &CMainFrame::newRequested, this, [this] { FileNew(); });
    connect(mainFrame_.get(), &CMainFrame::openRequested, this, &CSkirmaApp::FileOpen);
    connect(mainFrame_.get(), &CMainFrame::recentFileRequested, this, &CSkirmaApp::OpenRecentFile);
    connect(mainFrame_.get(), &CMainFrame::filesDropped, this, &CSkirmaApp::OpenFiles);
    connect(mainFrame_.get(), &CMainFrame::fontRequested, this, &CSkirmaApp::OnFont);
    connect(mainFrame_.get(), &CMainFrame::aboutRequested, this, &CSkirmaApp::OnAbout);
    connect(mainFrame_.get(), &CMainFrame::helpRequested, this, &CSkirmaApp::OnHelpContents);
    connect(batches_.get(), &CBatchDriver::batchEnded, mainFrame_.get(), &CMainFrame::RefreshCommands);
    ShowMainWindow();
}

CSkirmaApp::~CSkirmaApp()
{
    // This body runs before the members are destroyed, so the windows and documents go while the
    // batch driver and the messages they were given still exist.
    qApp->removeEventFilter(this);
    // The document windows go with the main window, and the documents with their windows.
    mainFrame_.reset();
    help_.reset();
}

void CSkirmaApp::RestoreSettings()
{
    settings_ = std::make_unique<CSettingsFile>(CSettingsFile::DefaultPath());
    recentFiles_.Read(*settings_);
    fontDescription_ = CLogicalFont::Read(*settings_);
    // What the file holds, for SaveSettings to compare with.
    storedFontDescription_ = fontDescription_;
    displayFont_ = fontDescription_.ToQFont();
    // Set before the connection below is made, so that restoring the value does not write it back
    // to the file.
    batches_->SetAllCores(settings_->GetInt(kSimulationsSection, kAllCoresKey, 0) != 0);
    connect(batches_.get(), &CBatchDriver::allCoresChanged, this, [this](bool allCores) {
        settings_->WriteInt(kSimulationsSection, kAllCoresKey, allCores ? 1 : 0);
    });
    storedPlacement_ = CWindowPlacement::Read(*settings_);
}

void CSkirmaApp::ShowMainWindow()
{
    // Where the window was at the end of the last run, and as large.
    if (storedPlacement_)
        storedPlacement_->ApplyTo(*mainFrame_);
    if (storedPlacement_ && storedPlacement_->maximized)
        mainFrame_->showMaximized();
    else
        mainFrame_->show();
    mainFrame_->repaint();
}

COutcome<void> CSkirmaApp::SaveSettings()
{
    // Only what changed is written, so that a file written by hand keeps its keys.
    fontDescription_.WriteChanges(*settings_, storedFontDescription_);
    storedFontDescription_ = fontDescription_;
    recentFiles_.Write(*settings_);
    if (const CWindowPlacement placement = CWindowPlacement::Of(*mainFrame_); placement != storedPlacement_) {
        placement.Write(*settings_);
        // Remembered, so that a second save with the window unmoved does not write the placement
        // again.
        storedPlacement_ = placement;
    }
    return settings_->LastSave();
}

QString CSkirmaApp::SettingsPath() const
{
    return settings_->Path();
}

bool CSkirmaApp::eventFilter(QObject* watched, QEvent* event)
{
    // Polish reaches a widget before it is first shown, so the colours are in place when the
    // dialog appears. The base class returns false, and the event goes on to the dialog.
    if (event->type() == QEvent::Polish) {
        if (auto* dialog = qobject_cast<QDialog*>(watched)) {
            QPalette palette = dialog->palette();
            palette.setColor(QPalette::Window, QColor(192, 192, 192));
            palette.setColor(QPalette::WindowText, Qt::black);
            dialog->setPalette(palette);
        }
    }
    return QObject::eventFilter(watched, event);
}

// Documents.

std::vector<CSkirmaDoc*> CSkirmaApp::Documents() const
{
    return mainFrame_ != nullptr ? mainFrame_->Documents() : std::vector<CSkirmaDoc*>();
}

// The caller holds the only owner until a window takes the document: if opening fails, dropping
// the pointer destroys it. The path signal is connected here, before the caller sets a path, so
// that the first path can reach the recent files as well.
std::shared_ptr<CSkirmaDoc> CSkirmaApp::NewDocument()
{
    auto document = std::make_shared<CSkirmaDoc>(mainFrame_.get(), messages_, random_, *batches_);
    connect(document.get(), &CSkirmaDoc::pathNameChanged, this, &CSkirmaApp::AddToRecentFiles);
    return document;
}

CSkirmaDoc* CSkirmaApp::FindDocument(const QString& path) const
{
    const QFileInfo wanted(path);
    for (CSkirmaDoc* document : Documents()) {
        if (document->PathName().isEmpty())
            continue;
        const QFileInfo open(document->PathName());
        // The canonical path follows links, so a file and a link to it count as one document. It
        // is empty for a file that does not exist, and two missing files would then look the same,
        // so the absolute path is compared instead.
        const bool same = wanted.exists() && open.exists()
                              ? wanted.canonicalFilePath() == open.canonicalFilePath()
                              : wanted.absoluteFilePath() == open.absoluteFilePath();
        if (same)
            return document;
    }
    return nullptr;
}

CSkirmaDoc* CSkirmaApp::FileNew()
{
    std::shared_ptr<CSkirmaDoc> document = NewDocument();
    // Counted up for each new document and not taken back, so a number is not used twice in one
    // run.
    document->SetTitle(QStringLiteral("Skirma%1").arg(++untitledCount_));
    document->OnNewDocument();
    mainFrame_->CreateDocumentWindow(document);
    return document.get();
}

void CSkirmaApp::FileOpen()
{
    // The dialog starts beside the file opened last, and among the examples until a file
    // has been opened.
    const QStringList& recent = recentFiles_.Paths();
    const QString startFolder =
        recent.isEmpty() ? ExamplesFolder() : QFileInfo(recent.first()).absolutePath();
    const QString path = RunFileDialog(mainFrame_.get(), FileDialogMode::Open, tr("Open"),
                                       BattleFileFilters(), {}, {}, startFolder);
    if (!path.isEmpty())
        OpenDocumentFile(path);
}

CSkirmaDoc* CSkirmaApp::OpenDocumentFile(const QString& path)
{
    // Made absolute once, so that the stored path does not depend on the working directory later.
    const QString fullPath = QFileInfo(path).absoluteFilePath();
    if (CSkirmaDoc* open = FindDocument(fullPath)) {
        mainFrame_->ActivateWindow(mainFrame_->WindowsOf(*open).front());
        return open;
    }
    std::shared_ptr<CSkirmaDoc> document = NewDocument();
    if (!document->OnOpenDocument(fullPath))
        return nullptr;
    document->SetPathName(fullPath);
    mainFrame_->CreateDocumentWindow(document);
    // A battle file holds the figures of its last batch as text only: a reader of the
    // file opened would otherwise take the empty panes for a battle never saved fought.
    emit document->statusMessage(tr("Saved figures are not read back: fight to see them"));
    return document.get();
}

void CSkirmaApp::OpenFiles(const QStringList& paths)
{
    for (const QString& path : paths)
        OpenDocumentFile(path);
}

QStringList CSkirmaApp::FilesOnCommandLine(const QStringList& arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QCoreApplication::translate("CSkirmaApp", "Orvane Battle Simulator"));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addPositionalArgument(QStringLiteral("files"), QStringLiteral("Battle files to open."),
                                 QStringLiteral("[file...]"));
    // process() ends the program itself after --help, --version or an unknown option, so code
    // after this call may not run. It takes the first argument as the program's name and skips it.
    parser.process(arguments);
    return parser.positionalArguments();
}

void CSkirmaApp::OpenRecentFile(int index)
{
    if (index < 0 || index >= recentFiles_.Paths().size())
        return;
    // Copied, since opening a file can reorder the list; for the same reason a path that failed is
    // looked up again below and not removed by the index given.
    const QString path = recentFiles_.Paths()[index];
    if (OpenDocumentFile(path) == nullptr) {
        // A file that is gone or unreadable leaves the list.
        recentFiles_.Remove(recentFiles_.Paths().indexOf(path));
        RecentFilesChanged();
    }
}

void CSkirmaApp::AddToRecentFiles(const QString& path)
{
    recentFiles_.Add(path);
    RecentFilesChanged();
}

void CSkirmaApp::RecentFilesChanged()
{
    mainFrame_->SetRecentFiles(recentFiles_.Paths());
}

// The font.

void CSkirmaApp::SetDisplayFont(const CLogicalFont& description)
{
    // Kept in two forms: the description is what SaveSettings compares and writes, the QFont is
    // what the main window and the font dialog use.
    fontDescription_ = description;
    displayFont_ = description.ToQFont();
    mainFrame_->SetDisplayFont(displayFont_);
}

void CSkirmaApp::OnFont()
{
    QFontDialog dialog(displayFont_, mainFrame_.get());
    dialog.setOption(QFontDialog::DontUseNativeDialog);
    if (dialog.exec() != QDialog::Accepted)
        return;
    SetDisplayFont(CLogicalFont::FromQFont(dialog.selectedFont()));
}

void CSkirmaApp::OnAbout()
{
    CAboutDlg dialog(mainFrame_.get());
    dialog.exec();
}

void CSkirmaApp::OnHelpContents()
{
    // Made at the first call and kept, so later calls show the same window again.
    if (help_ == nullptr)
        help_ = std::make_unique<CHelpWindow>();
    help_->ShowGuide();
}
