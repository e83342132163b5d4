/*
 * Keeps one battle with its file, title and undo history, and runs the menu commands on it.
 * Commands that edit the forces go through EditForces, which records what an editor changed and
 * pushes it as one undo step. Fights compare the statistics with a copy taken beforehand and push
 * the difference through PushChange as well. Batches, sweeps and searches are only started here:
 * the driver calls back with the outcome, and the document passes it on by signal. The clean state
 * of the undo stack alone decides whether the document counts as modified, so opening and saving
 * must reset it.
 */
#include "app/skirmadoc.h"
#include "analysis/untilprecise.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>

#include "app/batchdriver.h"
#include "app/battlechange.h"
#include "app/battlecommands.h"
#include "app/figuretext.h"
#include "app/filedialogs.h"
#include "app/finddlg.h"
#include "app/forcesclipboard.h"
#include "app/goalanswertext.h"
#include "app/messageboxsink.h"
#include "app/simulationsdlg.h"
#include "app/sweepdlg.h"
#include "battle/battlecopy.h"
#include "battle/forceschanges.h"
#include "tables/forcestable.h"
#include "textio/combatlog.h"
#include "textio/reader.h"
#include "textio/writer.h"

CSkirmaDoc::CSkirmaDoc(QWidget* dialogParent, CMessageSink& messages, CBattleRandom& random,
                       CBatchDriver& batches)
    : battle(random), dialogParent_(dialogParent), messages_(messages), batches_(batches)
{
    // The stack reports clean and the signal reports modified, so the flag is turned round: a save
    // that makes the stack clean emits modifiedChanged(false).
    connect(&undoStack_, &QUndoStack::cleanChanged, this,
            [this](bool clean) { emit modifiedChanged(!clean); });
}

CSkirmaDoc::~CSkirmaDoc()
{
    // The stack tells of its clearing as it goes, to a document that is gone by then.
    disconnect(&undoStack_, nullptr, this, nullptr);
    // Batches were started with this battle and with callbacks that hold the document, so the
    // driver is told to forget the battle while both still exist.
    batches_.Forget(battle);
}

void CSkirmaDoc::SetTitle(const QString& title)
{
    title_ = title;
    emit titleChanged();
}

void CSkirmaDoc::SetPathName(const QString& path)
{
    // The path is stored first, so that whoever hears titleChanged or pathNameChanged already
    // finds the new one in PathName.
    pathName_ = path;
    SetTitle(QFileInfo(path).fileName());
    emit pathNameChanged(path);
}

QString CSkirmaDoc::PathBeside(const QString& suffix) const
{
    // completeBaseName takes off only the last extension: fleet.v2.txt with the suffix -sweep.csv
    // gives fleet.v2-sweep.csv in the same folder. With no path yet, the title is taken as a
    // relative file name.
    const QFileInfo battle(pathName_.isEmpty() ? title_ : pathName_);
    return QFileInfo(battle.dir(), battle.completeBaseName() + suffix).filePath();
}

void CSkirmaDoc::SetSaved()
{
    undoStack_.setClean();
}

bool CSkirmaDoc::SaveModified()
{
    if (!IsModified())
        return true;
    switch (ShowMessageBox(dialogParent_, QMessageBox::Warning, tr("Save changes to %1?").arg(title_),
                           QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel)) {
    // Save leads on to Save As when the document has no file. Cancelling that dialog or a failed
    // write returns false, which tells the caller not to close.
    case QMessageBox::Save:
        return OnFileSave();
    case QMessageBox::Discard:
        return true;
    default:
        return false;
    }
}

void CSkirmaDoc::PushChange(CBattleChanges changes, const CGroupSelection& selectionBefore,
                            const QString& text)
{
    // The stack takes ownership of the command and runs its redo at once, though the battle
    // already holds the change. The callback may hold this, since the stack is a member of the
    // document and its commands go with it.
    undoStack_.push(new CBattleChange(battle, selection, std::move(changes), selectionBefore, text,
                                      [this] { UpdateAllViews(); }));
}

bool CSkirmaDoc::EditForces(const QString& text, const std::function<bool()>& edit)
{
    // Copied before the edit, since an editor may move the selection itself, as OnGroupsNew does,
    // and the undo step is given the one from before.
    const CGroupSelection selectionBefore = selection;
    // The recorder has to exist before the editor runs and finish after it. When it finds no
    // difference no step is pushed, so a dialog that changed nothing leaves the document
    // unmodified.
    CBattleRecorder recorder(battle);
    const bool redraw = edit();
    CBattleChanges changes = recorder.Finish();
    const bool changed = !changes.empty();
    if (changed)
        PushChange(std::move(changes), selectionBefore, text);
    // Redrawing and recording are separate answers: an editor may ask for a redraw without a
    // change, and a change is recorded even when it asks for none.
    if (redraw)
        UpdateAllViews();
    return changed;
}

void CSkirmaDoc::UpdateAllViews()
{
    emit viewsUpdated();
}

// Document life.

void CSkirmaDoc::OnNewDocument()
{
    // An import that changes the battle is an undo step like any other edit, so the new document
    // then counts as modified.
    EditForces(tr("Import Ship Designs"), [this] {
        PromptShipImport(battle, messages_, dialogParent_);
        return false;
    });
}

bool CSkirmaDoc::OnOpenDocument(const QString& path)
{
    // The old battle, selection and undo steps go before the reading starts, so a failed read does
    // not bring them back. Clearing the stack also leaves it clean, which makes the document
    // unmodified without SetSaved. The path and title are not set here.
    battle.Clear();
    selection.Clear();
    undoStack_.clear();
    const COutcome<ReadResult> read =
        ReadBattleFile(battle, QFile::encodeName(path).toStdString(), messages_);
    if (read == ReadResult::Read)
        return true;
    // A file that holds no battle has been reported by the reader.
    if (!read)
        ShowFileFailure(dialogParent_, tr("The battle file %1 cannot be read"), path, read.Failure().error);
    return false;
}

bool CSkirmaDoc::OnSaveDocument(const QString& path)
{
    const COutcome<void> saved = WriteBattleFile(battle, QFile::encodeName(path).toStdString());
    if (saved)
        return true;
    ShowFileFailure(dialogParent_, tr("The battle file %1 cannot be saved"), path, saved.Failure().error);
    return false;
}

bool CSkirmaDoc::DoSave(const QString& path)
{
    if (!OnSaveDocument(path))
        return false; // the document keeps its path, title and changes
    // Only a written file makes the present state the clean one. Undoing past this point makes the
    // document modified again.
    SetSaved();
    SetPathName(path);
    emit statusMessage(tr("Saved %1").arg(QDir::toNativeSeparators(path)));
    return true;
}

bool CSkirmaDoc::OnFileSave()
{
    return pathName_.isEmpty() ? OnFileSaveAs() : DoSave(pathName_);
}

bool CSkirmaDoc::OnFileSaveAs()
{
    // A battle not saved yet is proposed as a text file of its title.
    const QString proposed = pathName_.isEmpty() ? title_ + QStringLiteral(".txt") : pathName_;
    // A name typed as it is: a battle file may have no extension, or be a device.
    const QString path =
        RunFileDialog(dialogParent_, FileDialogMode::Save, tr("Save As"), BattleFileFilters(), {}, proposed);
    // An empty path, as from a cancelled dialog, counts as not saved.
    return !path.isEmpty() && DoSave(path);
}

void CSkirmaDoc::OnForcesDoubleClick()
{
    OnGroupsEdit();
}

// Battle and Forces commands.

void CSkirmaDoc::OnClearStatistics()
{
    EditForces(tr("Clear Statistics"), [this] {
        battle.ClearStatistics();
        return true;
    });
    // Told whatever EditForces returned, so also when the statistics were already clear.
    emit statusMessage(tr("Statistics cleared"));
}

void CSkirmaDoc::OnFight()
{
    CSimulationsDlg dialog(dialogParent_, batches_.LastCount(), batches_.AllCores());
    if (dialog.exec() != QDialog::Accepted || !dialog.Result())
        return;
    const CBatchAsked asked = *dialog.Result();
    // Both choices are kept on the driver, which the documents share, so the next dialog opens
    // with them whichever document asks.
    batches_.SetAllCores(asked.allCores);
    batches_.SetLastCount(asked.simulations);
    // The battles fought are a step that can be undone; a batch stopped in its first
    // battle has fought none and changed nothing.
    auto before = std::make_shared<CBattleStatistics>(battle.Statistics());
    const CGroupSelection selectionBefore = selection;
    // What the batch fought, and, until precise, whether the precision was reached.
    const auto ended = [this, before, selectionBefore](const QString& precision) {
        // A difference, so it covers this batch only: 1000 battles before and 1500 after give 500.
        // It must be taken before the old statistics are moved into the undo step, and after that
        // move the callback cannot serve a second time.
        const std::int64_t fought = battle.Statistics().battleCount - before->battleCount;
        if (fought > 0)
            PushChange(StatisticsChangedFrom(std::move(*before)), selectionBefore, tr("Fight"));
        UpdateAllViews();
        // Not "Battles fought", which the status bar keeps for the battles of the statistics.
        const QString batch =
            fought == 1 ? tr("The batch fought 1 battle") : tr("The batch fought %1 battles").arg(fought);
        emit statusMessage(precision.isEmpty() ? batch : tr("%1: %2").arg(batch, precision));
    };
    if (const std::optional<double> width = asked.untilPrecise) {
        // The width is a fraction and is shown in per cent: 0.01 gives 1.
        const QString points = QString::number(*width * 100);
        batches_.StartUntil(
            *width, asked.simulations, battle, [ended, points](const CUntilPreciseRunner& runner) {
                // Precision is asked first, so a batch that is both precise and stopped is told as
                // precise.
                if (runner.Precise())
                    ended(tr("precise to \u00b1%1 %").arg(points));
                else if (runner.Stopped())
                    ended(tr("stopped before precise to \u00b1%1 %").arg(points));
                else
                    ended(tr("not yet precise to \u00b1%1 % at the most battles asked").arg(points));
            });
    } else {
        batches_.Start(asked.simulations, battle, [ended] { ended(QString()); });
    }
}

bool CSkirmaDoc::HasGroupFor(const QString& command)
{
    // One race with a groupCount above 0 is enough.
    const CRaceTable& table = battle.Races();
    if (std::any_of(table.races.begin(), table.races.end(),
                    [](const auto& race) { return race->groupCount > 0; }))
        return true;
    ShowMessageBox(
        dialogParent_, QMessageBox::Information,
        tr("The battle has no group to %1. Add one with Forces > Groups > New first.").arg(command));
    return false;
}

void CSkirmaDoc::OnSweep()
{
    const CRaceTable& table = battle.Races();
    if (!HasGroupFor(tr("sweep")))
        return;
    CSweepDlg dialog(battle, selection, dialogParent_);
    if (dialog.exec() != QDialog::Accepted || !dialog.Result())
        return;
    CSweepResult result;
    result.sweep = dialog.Result()->sweep;
    result.battlesPerValue = dialog.Result()->battlesPerValue;
    // The group's name is taken when the sweep starts. The callback holds its own copy of the
    // result and is mutable so that it can add the points to it.
    result.groupName = GroupText(*table.races[result.sweep.race], result.sweep.group);
    batches_.StartSweep(battle, result.sweep, result.battlesPerValue,
                        [this, result](const CSweepRunner& sweep) mutable {
                            result.points = sweep.Points();
                            if (!result.points.empty())
                                emit sweepFinished(result);
                        });
}

void CSkirmaDoc::OnFind()
{
    const CRaceTable& table = battle.Races();
    if (!HasGroupFor(tr("search")))
        return;
    CFindDlg dialog(battle, selection, dialogParent_);
    if (dialog.exec() != QDialog::Accepted || !dialog.Result())
        return;
    const CGoalSearchSettings& settings = dialog.Result()->settings;
    CFindResult result;
    result.goal = dialog.Result()->goal;
    result.groupName = GroupText(*table.races[settings.target.race], settings.target.group);
    batches_.StartFind(battle, result.goal, settings,
                       [this, result](const CGoalSearch& search) mutable {
                           result.settings = search.Settings();
                           result.values = search.Values();
                           result.answer = search.Answer();
                           // This text is built from the battle as it stands when the search ends,
                           // while the group's name dates from its start.
                           result.answerText = GoalAnswerWindowText(battle, search);
                           if (!result.values.empty())
                               emit findFinished(result);
                       });
}

void CSkirmaDoc::OnDetailedFight()
{
    const QString path = RunFileDialog(dialogParent_, FileDialogMode::Save, tr("Save Combat Log As"),
                                       CombatLogFilters(), QStringLiteral("txt"), {});
    if (path.isEmpty())
        return;
    // The fight adds to the statistics in place, so the undo step needs a copy from before it.
    CBattleStatistics before = battle.Statistics();
    const CGroupSelection selectionBefore = selection;
    const CLoggedFight fought = Fight(battle, true, QFile::encodeName(path).toStdString());
    // Ends before PushChange, so without a log there is no undo step and no redraw.
    if (fought.result == FightResult::LogNotCreated) {
        ShowFileFailure(dialogParent_, tr("The combat log %1 cannot be created"), path, fought.failure.error);
        return;
    }
    // The panes show the battle at once, as after a batch.
    PushChange(StatisticsChangedFrom(std::move(before)), selectionBefore, tr("Detailed Fight"));
    UpdateAllViews();
    // Comes after PushChange because the battle counts even when its log is incomplete, and can
    // still be undone.
    if (fought.result == FightResult::LogIncomplete) {
        ShowFileFailure(dialogParent_,
                        tr("The battle was fought and counts in the statistics, but its combat log %1 could "
                           "not be written"),
                        path, fought.failure.error);
        return;
    }
    ShowMessageBox(dialogParent_, QMessageBox::Information,
                   tr("Battle simulation complete. Every shot of it is in the combat log %1.")
                       .arg(QDir::toNativeSeparators(path)));
}

void CSkirmaDoc::OnRaces()
{
    EditForces(tr("Races"), [this] {
        EditRaces(battle, selection, messages_, dialogParent_);
        return true;
    });
}

// HasSelection is asked before the selection serves as indices into the races and groups. Without
// a selected group the editor is given a null design.
void CSkirmaDoc::OnShips()
{
    // A changed design shows in its groups' rows at once.
    const bool changed = EditForces(tr("Ship Design"), [this] {
        // On the design of the selected group, which is the one to look at or change.
        EditShipDesign(battle, dialogParent_,
                       HasSelection(battle, selection)
                           ? battle.Races().races[selection.race]->groups[selection.group]->type
                           : nullptr);
        // No redraw is asked for here. The result of EditForces decides it below, so a dialog that
        // changed nothing repaints nothing.
        return false;
    });
    if (changed)
        UpdateAllViews();
}

void CSkirmaDoc::OnGroupsNew()
{
    EditForces(tr("New Group"), [this] {
        // The group added is the one selected, as if clicked.
        const std::optional<CGroupSelection> added = EditGroup(battle, true, 0, 0, messages_, dialogParent_);
        // With no group added, the old selection stays and no redraw is asked for.
        if (added)
            selection = *added;
        return added.has_value();
    });
}

void CSkirmaDoc::OnGroupsEdit()
{
    EditForces(tr("Edit Group"),
               [this] { return EditSelectedGroup(battle, selection, messages_, dialogParent_); });
}

void CSkirmaDoc::OnGroupsDelete()
{
    EditForces(tr("Delete Group"), [this] {
        DeleteSelectedGroup(battle, selection);
        return true;
    });
}

void CSkirmaDoc::OnCut()
{
    // With nothing selected, the Clipboard keeps what it holds and no undo step is made.
    if (!HasSelection(battle, selection))
        return;
    // The group is copied into a battle of its own, so that the Clipboard gets this one group,
    // both as forces and as a tab-separated table. This must come before the deletion, while the
    // selection still points at the group.
    CBattle group(battle.Random());
    CopyGroup(battle, selection, group);
    CGroupSelection none;
    PutForcesOnClipboard(group, QString::fromStdString(CForcesTable(group, none).TabSeparatedText()));
    // Only the deletion is an undo step: undoing a cut leaves the Clipboard as it is.
    EditForces(tr("Cut"), [this] {
        DeleteSelectedGroup(battle, selection);
        return true;
    });
}

void CSkirmaDoc::OnPaste(const std::string& text)
{
    // The text may be captured by reference because EditForces runs the editor before it returns.
    EditForces(tr("Paste"), [this, &text] {
        PasteForces(battle, text, messages_, dialogParent_);
        return true;
    });
}
