#include "app/skirmaapp.h"

#include <QApplication>
#include <QDialog>
#include <QFileInfo>
#include <QFontDialog>
#include <QPalette>

#include "app/aboutdlg.h"
#include "app/filedialogs.h"
#include "app/mainframe.h"
#include "app/progressdlg.h"
#include "app/skirmadoc.h"
#include "app/splitter.h"
#include "res/resources.h"

CSkirmaApp::CSkirmaApp() : messages_([this] { return static_cast<QWidget*>(mainFrame_.get()); })
{
    // Zero interval: a tick whenever no event is waiting, one battle per tick.
    idleTimer_.setInterval(0);
    connect(&idleTimer_, &QTimer::timeout, this, [this] {
        if (!OnIdle())
            idleTimer_.stop();
    });
}

CSkirmaApp::~CSkirmaApp()
{
    ExitInstance();
    delete progress_;
    // The document windows go with the main window, and the documents with their windows.
    mainFrame_.reset();
}

bool CSkirmaApp::InitInstance()
{
    InitSkirmaResources();
    // Every dialog and message box of the program is light grey with black text.
    qApp->installEventFilter(this);

    settings_ = std::make_unique<CSettingsFile>(CSettingsFile::DefaultPath());
    recentFiles_.Read(*settings_);
    fontDescription_ = CLogicalFont::Read(*settings_);
    storedFontDescription_ = fontDescription_;
    displayFont_ = fontDescription_.ToQFont();

    mainFrame_ = std::make_unique<CMainFrame>(*this);
    mainFrame_->show();
    mainFrame_->repaint();

    battlesRemaining_ = 0;
    battlesInBatch_ = 0;
    batchBattle_ = nullptr;
    batchDocument_ = nullptr;
    started_ = true;
    return true;
}

void CSkirmaApp::ExitInstance()
{
    if (!started_)
        return;
    started_ = false;
    fontDescription_.WriteChanges(*settings_, storedFontDescription_);
    storedFontDescription_ = fontDescription_;
    recentFiles_.Write(*settings_);
    qApp->removeEventFilter(this);
}

QString CSkirmaApp::SettingsPath() const
{
    return settings_ != nullptr ? settings_->Path() : CSettingsFile::DefaultPath();
}

bool CSkirmaApp::eventFilter(QObject* watched, QEvent* event)
{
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

void CSkirmaApp::AddDocument(CSkirmaDoc* document)
{
    documents_.push_back(document);
}

void CSkirmaApp::RemoveDocument(CSkirmaDoc* document)
{
    std::erase(documents_, document);
    if (document == batchDocument_) {
        // Cannot happen while the windows are disabled; never leave the driver a dead model.
        battlesRemaining_ = 0;
        batchBattle_ = nullptr;
        batchDocument_ = nullptr;
    }
}

CSkirmaDoc* CSkirmaApp::FindDocument(const QString& path) const
{
    const QFileInfo wanted(path);
    for (CSkirmaDoc* document : documents_) {
        if (document->PathName().isEmpty() || document->Windows().empty())
            continue;
        const QFileInfo open(document->PathName());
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
    auto document = std::make_shared<CSkirmaDoc>(*this);
    document->SetTitle(QStringLiteral("Skirma%1").arg(++untitledCount_));
    document->OnNewDocument();
    mainFrame_->CreateDocumentWindow(document);
    return document.get();
}

void CSkirmaApp::FileOpen()
{
    const QString path = RunFileDialog(mainFrame_.get(), FileDialogMode::Open, QStringLiteral("Open"),
                                       AllFilesFilter(), {}, {});
    if (!path.isEmpty())
        OpenDocumentFile(path);
}

CSkirmaDoc* CSkirmaApp::OpenDocumentFile(const QString& path)
{
    const QString fullPath = QFileInfo(path).absoluteFilePath();
    if (CSkirmaDoc* open = FindDocument(fullPath)) {
        mainFrame_->ActivateWindow(open->Windows().front());
        return open;
    }
    auto document = std::make_shared<CSkirmaDoc>(*this);
    if (!document->OnOpenDocument(fullPath))
        return nullptr;
    document->SetPathName(fullPath);
    mainFrame_->CreateDocumentWindow(document);
    return document.get();
}

void CSkirmaApp::OpenRecentFile(int index)
{
    if (index < 0 || index >= recentFiles_.Paths().size())
        return;
    const QString path = recentFiles_.Paths()[index];
    if (OpenDocumentFile(path) == nullptr) {
        // A file that is gone or unreadable leaves the list.
        recentFiles_.Remove(recentFiles_.Paths().indexOf(path));
        emit recentFilesChanged();
    }
}

void CSkirmaApp::AddToRecentFiles(const QString& path)
{
    recentFiles_.Add(path);
    emit recentFilesChanged();
}

// The font.

void CSkirmaApp::SetDisplayFont(const CLogicalFont& description)
{
    fontDescription_ = description;
    displayFont_ = description.ToQFont();
    // Every pane repaints with the new font at once; their extents follow at the next update.
    for (QWidget* widget : mainFrame_->findChildren<QWidget*>())
        widget->update();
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

// The batch driver.

void CSkirmaApp::StartBatch(int count, CBattle& battle, CSkirmaDoc& document)
{
    battlesRemaining_ = count;
    batchBattle_ = &battle;
    batchDocument_ = &document;
    idleTimer_.start();
}

void CSkirmaApp::StopBatch()
{
    battlesRemaining_ = 0;
}

bool CSkirmaApp::OnIdle()
{
    if (battlesRemaining_ > 0 && batchBattle_ != nullptr) {
        if (progress_ == nullptr) {
            mainFrame_->setEnabled(false);
            battlesInBatch_ = battlesRemaining_;
            progress_ = new CProgressDlg;
            connect(progress_, &CProgressDlg::stopClicked, this, &CSkirmaApp::StopBatch);
            progress_->ShowOver(mainFrame_.get());
            progress_->SetBattles(battlesInBatch_);
            progress_->repaint();
        }
        --battlesRemaining_;
        const int battle = battlesInBatch_ - battlesRemaining_;
        progress_->SetBattle(battle, battle == 1 || battlesRemaining_ == 0);
        batchBattle_->Fight();
        emit battleFought(battle, battlesInBatch_);
        return true;
    }
    if (progress_ != nullptr) {
        mainFrame_->setEnabled(true);
        delete progress_;
        progress_ = nullptr;
        battlesRemaining_ = 0;
        if (batchDocument_ != nullptr)
            batchDocument_->UpdateAllViews();
        mainFrame_->RefreshCommands();
        emit batchEnded();
    }
    return false;
}
