#pragma once

#include <QObject>
#include <QString>
#include <vector>

#include "model/battle.h"

class CSkirmaApp;
class CSkirmaSplitter;
class QWidget;

// One open battle: its model, its file and title, and the commands of the Battle and
// Forces menus. The document windows share it; it lives until the last one closes.
// It is never marked as changed, so nothing asks to save it.
class CSkirmaDoc : public QObject {
    Q_OBJECT
public:
    explicit CSkirmaDoc(CSkirmaApp& app);
    ~CSkirmaDoc() override;

    CBattle battle;

    CSkirmaApp& App() const { return app_; }
    const QString& Title() const { return title_; }
    const QString& PathName() const { return pathName_; }
    void SetTitle(const QString& title);
    // The path of the file and the file name as title; the path enters the recent files.
    void SetPathName(const QString& path);

    // Document life.
    void OnNewDocument();
    bool OnOpenDocument(const QString& path);
    bool OnSaveDocument(const QString& path);

    // The windows showing the document, in the order they were opened.
    const std::vector<CSkirmaSplitter*>& Windows() const { return windows_; }
    void AddWindow(CSkirmaSplitter* window);
    void RemoveWindow(CSkirmaSplitter* window);

    // Every pane of every window measures its extent again and repaints.
    void UpdateAllViews();

    // A double click on the forces pane edits the selected group.
    void OnForcesDoubleClick();

    // File commands.
    void OnFileSave();
    void OnFileSaveAs();
    void OnFileClose();

    // Battle and Forces commands.
    void OnClearStatistics();
    void OnFight();
    void OnDetailedFight();
    void OnRaces();
    void OnShips();
    void OnGroupsNew();
    void OnGroupsEdit();
    void OnGroupsDelete();

signals:
    void viewsUpdated();
    void titleChanged();

private:
    QWidget* DialogParent() const;
    bool DoSave(const QString& path);

    CSkirmaApp& app_;
    QString title_;
    QString pathName_;
    std::vector<CSkirmaSplitter*> windows_;
};
