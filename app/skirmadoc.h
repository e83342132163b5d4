#pragma once

#include <QObject>
#include <QString>
#include <QUndoStack>
#include <functional>
#include <memory>
#include <string>

#include "app/findresult.h"
#include "app/sweepresult.h"
#include "battle/battle.h"
#include "battle/groupselection.h"

class CBatchDriver;
class CMessageSink;
class QWidget;

// One open battle: its model, its file and title, and the commands of the Battle and
// Forces menus. The document windows share it; it lives until the last one closes.
// Every edit of the forces, Clear Statistics and every batch fought is a step of its
// undo stack; the document is modified while the stack is away from the state last
// opened or saved, so that closing it then asks to save.
class CSkirmaDoc : public QObject {
    Q_OBJECT
public:
    // Dialogs and messages of the document open over the dialog parent; its battles draw
    // from the classic generator given and run on the driver.
    CSkirmaDoc(QWidget* dialogParent, CMessageSink& messages, CBattleRandom& random, CBatchDriver& batches);
    ~CSkirmaDoc() override;

    CBattle battle;
    // The group selected in the forces pane, which every window of the document shares.
    CGroupSelection selection;

    const QString& Title() const { return title_; }
    const QString& PathName() const { return pathName_; }
    void SetTitle(const QString& title);
    // The path of the file, and the file name as title.
    void SetPathName(const QString& path);
    // A file beside the battle file, named after it with the suffix ("-sweep.csv"); in
    // the current folder while the battle has no file.
    QString PathBeside(const QString& suffix) const;

    bool IsModified() const { return !undoStack_.isClean(); }
    // The battle is as its file holds it: opened or saved.
    void SetSaved();
    QUndoStack& UndoStack() { return undoStack_; }
    // Asks whether to save the changes of a modified document, and saves them when the
    // user says so. True when the document may close: unmodified, saved, or its changes
    // discarded; false when the user cancels or the save fails.
    bool SaveModified();

    // Document life.
    void OnNewDocument();
    bool OnOpenDocument(const QString& path);
    bool OnSaveDocument(const QString& path);

    // Every pane of every window measures its extent again and repaints.
    void UpdateAllViews();

    // A double click on the forces pane edits the selected group.
    void OnForcesDoubleClick();

    // File commands; true when the document was saved.
    bool OnFileSave();
    bool OnFileSaveAs();

    // Battle and Forces commands.
    void OnClearStatistics();
    void OnFight();
    void OnDetailedFight();
    // The sweep dialog, then the sweep as a batch; sweepFinished tells its result.
    void OnSweep();
    // The goal search dialog, then the search as a batch; findFinished tells its result.
    void OnFind();
    void OnRaces();
    void OnShips();
    void OnGroupsNew();
    void OnGroupsEdit();
    void OnGroupsDelete();
    // Edit > Paste: tables of a turn report or forces copied, read as a battle file
    // would be, added to the forces.
    void OnPaste(const std::string& text);
    // Edit > Cut: the selected group on the Clipboard, as Copy puts forces there, and
    // out of the forces.
    void OnCut();

signals:
    void viewsUpdated();
    void titleChanged();
    void modifiedChanged(bool modified);
    // A sweep has ended with at least one value fought to the end.
    void sweepFinished(const CSweepResult& result);
    // A goal search has ended with at least one value fought to its end.
    void findFinished(const CFindResult& result);
    // The document has been given a file, by opening or by saving.
    void pathNameChanged(const QString& path);
    // A line for the status bar, telling what a command did.
    void statusMessage(const QString& text);

private:
    bool DoSave(const QString& path);
    // Whether the battle has a group; otherwise says why the command needs one.
    bool HasGroupFor(const QString& command);
    // Runs an editor of the forces, which returns whether the views must be redrawn.
    // When what the document would save has changed, the change is a step of the undo
    // stack under the text; true then.
    bool EditForces(const QString& text, const std::function<bool()>& edit);
    // The changes made, a step of the undo stack under the text.
    void PushChange(CBattleChanges changes, const CGroupSelection& selectionBefore, const QString& text);

    QWidget* dialogParent_;
    CMessageSink& messages_;
    CBatchDriver& batches_;
    QString title_;
    QString pathName_;
    QUndoStack undoStack_;
};
