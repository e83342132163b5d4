#pragma once

#include <QFont>
#include <QObject>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <vector>

#include "app/logicalfont.h"
#include "app/messageboxsink.h"
#include "app/recentfiles.h"
#include "app/settingsfile.h"
#include "app/windowplacement.h"
#include "base/outcome.h"
#include "random/battlerandom.h"

class CBatchDriver;
class CHelpWindow;
class CMainFrame;
class CSkirmaDoc;

// The application: the display font and the settings that keep it, the recent files,
// the opening of documents, and the batch driver and the classic generator they share.
// Constructed after the QApplication, one for the run: construction restores the
// settings of the last run and shows the main window.
class CSkirmaApp : public QObject {
    Q_OBJECT
public:
    CSkirmaApp();
    ~CSkirmaApp() override;

    // Writes back the font keys that changed, the recent-file list and the main window's
    // place; the failure when the settings file could not be written.
    COutcome<void> SaveSettings();

    CMainFrame* MainFrame() const { return mainFrame_.get(); }
    CBatchDriver& Batches() const { return *batches_; }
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
    // Each file as a document, in order; one that cannot be read is reported and skipped.
    void OpenFiles(const QStringList& paths);
    // The files named on the program's command line. After --help, --version or an
    // unknown option the program ends, as a command does.
    static QStringList FilesOnCommandLine(const QStringList& arguments);
    void AddToRecentFiles(const QString& path);
    // The open documents, in the order of their first windows.
    std::vector<CSkirmaDoc*> Documents() const;

    // Commands of the application.
    void OnFont();
    void OnAbout();
    void OnHelpContents();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The settings of the last run: recent files, font, batches, the main window's place.
    void RestoreSettings();
    void ShowMainWindow();
    std::shared_ptr<CSkirmaDoc> NewDocument();
    CSkirmaDoc* FindDocument(const QString& path) const;
    void SetDisplayFont(const CLogicalFont& description);
    void RecentFilesChanged();

    // One stream for the whole run, shared by every document; it outlives them all.
    CBattleRandom random_;
    std::unique_ptr<CSettingsFile> settings_;
    std::unique_ptr<CBatchDriver> batches_;
    std::unique_ptr<CMainFrame> mainFrame_;
    std::unique_ptr<CHelpWindow> help_;
    CMessageBoxSink messages_;
    CRecentFileList recentFiles_;
    int untitledCount_ = 0;

    QFont displayFont_;
    CLogicalFont fontDescription_;
    CLogicalFont storedFontDescription_;
    std::optional<CWindowPlacement> storedPlacement_;
};
