#pragma once

#include <QObject>
#include <QString>

#include "app/sweepresult.h"
#include "model/battle.h"

class CBatchDriver;
class CMessageSink;
class QWidget;

// One open battle: its model, its file and title, and the commands of the Battle and
// Forces menus. The document windows share it; it lives until the last one closes.
// It is never marked as changed, so nothing asks to save it.
class CSkirmaDoc : public QObject {
    Q_OBJECT
public:
    // Dialogs and messages of the document open over the dialog parent; batches run on
    // the driver.
    CSkirmaDoc(QWidget* dialogParent, CMessageSink& messages, CBatchDriver& batches);
    ~CSkirmaDoc() override;

    CBattle battle;

    const QString& Title() const { return title_; }
    const QString& PathName() const { return pathName_; }
    void SetTitle(const QString& title);
    // The path of the file, and the file name as title.
    void SetPathName(const QString& path);

    // Document life.
    void OnNewDocument();
    bool OnOpenDocument(const QString& path);
    bool OnSaveDocument(const QString& path);

    // Every pane of every window measures its extent again and repaints.
    void UpdateAllViews();

    // A double click on the forces pane edits the selected group.
    void OnForcesDoubleClick();

    // File commands.
    void OnFileSave();
    void OnFileSaveAs();

    // Battle and Forces commands.
    void OnClearStatistics();
    void OnFight();
    void OnDetailedFight();
    // The sweep dialog, then the sweep as a batch; sweepFinished tells its result.
    void OnSweep();
    void OnRaces();
    void OnShips();
    void OnGroupsNew();
    void OnGroupsEdit();
    void OnGroupsDelete();

signals:
    void viewsUpdated();
    void titleChanged();
    // A sweep has ended with at least one value fought to the end.
    void sweepFinished(const CSweepResult& result);
    // The document has been given a file, by opening or by saving.
    void pathNameChanged(const QString& path);

private:
    bool DoSave(const QString& path);

    QWidget* dialogParent_;
    CBatchDriver& batches_;
    QString title_;
    QString pathName_;
};
