#pragma once

#include <QFont>
#include <QObject>
#include <QString>
#include <memory>
#include <vector>

#include "app/logicalfont.h"
#include "app/messageboxsink.h"
#include "app/recentfiles.h"
#include "app/settingsfile.h"

class CBatchDriver;
class CMainFrame;
class CSkirmaDoc;

// The application: start-up and exit, the display font and the settings that keep it,
// the recent files, the opening of documents, and the batch driver they share.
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
    void AddToRecentFiles(const QString& path);
    // The open documents, in the order of their first windows.
    std::vector<CSkirmaDoc*> Documents() const;

    // Commands of the application.
    void OnFont();
    void OnAbout();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::shared_ptr<CSkirmaDoc> NewDocument();
    CSkirmaDoc* FindDocument(const QString& path) const;
    void SetDisplayFont(const CLogicalFont& description);
    void RecentFilesChanged();

    std::unique_ptr<CSettingsFile> settings_;
    std::unique_ptr<CBatchDriver> batches_;
    std::unique_ptr<CMainFrame> mainFrame_;
    CMessageBoxSink messages_;
    CRecentFileList recentFiles_;
    int untitledCount_ = 0;
    bool started_ = false;

    QFont displayFont_;
    CLogicalFont fontDescription_;
    CLogicalFont storedFontDescription_;
};
