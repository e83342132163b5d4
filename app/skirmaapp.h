#pragma once

#include <QFont>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <memory>
#include <vector>

#include "app/logicalfont.h"
#include "app/messageboxsink.h"
#include "app/recentfiles.h"
#include "app/settingsfile.h"

class CBattle;
class CMainFrame;
class CProgressDlg;
class CSkirmaDoc;

// The application: start-up and exit, the display font and the settings that keep it,
// the open documents, and the driver that fights batches of battles in idle time.
// Constructed after the QApplication, one for the run.
class CSkirmaApp : public QObject {
    Q_OBJECT
public:
    CSkirmaApp();
    ~CSkirmaApp() override;

    // Start-up: dialog colours, settings, font, main window. False when the main window
    // cannot be created.
    bool InitInstance();
    // Exit: writes back the font keys that changed and the recent-file list.
    void ExitInstance();

    CMainFrame* MainFrame() const { return mainFrame_.get(); }
    const QFont& DisplayFont() const { return displayFont_; }
    const CLogicalFont& FontDescription() const { return fontDescription_; }
    CMessageSink& Messages() { return messages_; }
    const CRecentFileList& RecentFiles() const { return recentFiles_; }
    QString SettingsPath() const;

    // Documents.
    CSkirmaDoc* FileNew();
    void FileOpen();
    // The document of the path: the open one brought to the front, or a new one read
    // from the file; null when the file cannot be read.
    CSkirmaDoc* OpenDocumentFile(const QString& path);
    void OpenRecentFile(int index);
    void AddToRecentFiles(const QString& path);
    const std::vector<CSkirmaDoc*>& Documents() const { return documents_; }

    // Commands of the application.
    void OnFont();
    void OnAbout();

    // The batch driver. A batch is pending from StartBatch to the first idle call,
    // running while battles remain, ending from the last battle (or Stop) to the next
    // idle call, which enables the main window and redraws the document's views.
    void StartBatch(int count, CBattle& battle, CSkirmaDoc& document);
    void StopBatch();
    bool BatchActive() const { return battlesRemaining_ > 0 || progress_ != nullptr; }
    int BattlesRemaining() const { return battlesRemaining_; }
    CProgressDlg* ProgressDialog() const { return progress_; }
    // One idle call: fights one battle, or ends the batch. True while more are wanted.
    bool OnIdle();

signals:
    // After each battle of a batch: the number of the battle and the size of the batch.
    void battleFought(int battle, int battles);
    void batchEnded();
    void recentFilesChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend class CSkirmaDoc;
    void AddDocument(CSkirmaDoc* document);
    void RemoveDocument(CSkirmaDoc* document);
    CSkirmaDoc* FindDocument(const QString& path) const;
    void SetDisplayFont(const CLogicalFont& description);

    std::unique_ptr<CSettingsFile> settings_;
    std::unique_ptr<CMainFrame> mainFrame_;
    CMessageBoxSink messages_;
    CRecentFileList recentFiles_;
    std::vector<CSkirmaDoc*> documents_;
    int untitledCount_ = 0;
    bool started_ = false;

    QFont displayFont_;
    CLogicalFont fontDescription_;
    CLogicalFont storedFontDescription_;

    // The batch.
    QTimer idleTimer_;
    CProgressDlg* progress_ = nullptr;
    int battlesRemaining_ = 0;
    int battlesInBatch_ = 0;
    CBattle* batchBattle_ = nullptr;
    CSkirmaDoc* batchDocument_ = nullptr;
};
