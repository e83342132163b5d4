#include "app/skirmadoc.h"

#include <QFileInfo>
#include <algorithm>
#include <cerrno>

#include "app/batchdriver.h"
#include "app/battlecommands.h"
#include "app/figuretext.h"
#include "app/filedialogs.h"
#include "app/finddlg.h"
#include "app/messageboxsink.h"
#include "app/simulationsdlg.h"
#include "app/sweepdlg.h"
#include "dialogs/editors.h"
#include "textio/combatlog.h"
#include "textio/reader.h"
#include "textio/writer.h"

CSkirmaDoc::CSkirmaDoc(QWidget* dialogParent, CMessageSink& messages, CBattleRandom& random,
                       CBatchDriver& batches)
    : battle(random), dialogParent_(dialogParent), batches_(batches)
{
    battle.messages = &messages;
}

CSkirmaDoc::~CSkirmaDoc()
{
    batches_.Forget(battle);
}

void CSkirmaDoc::SetTitle(const QString& title)
{
    title_ = title;
    emit titleChanged();
}

void CSkirmaDoc::SetPathName(const QString& path)
{
    pathName_ = path;
    SetTitle(QFileInfo(path).fileName());
    emit pathNameChanged(path);
}

void CSkirmaDoc::SetModified(bool modified)
{
    if (modified == modified_)
        return;
    modified_ = modified;
    emit modifiedChanged(modified);
}

bool CSkirmaDoc::SaveModified()
{
    if (!modified_)
        return true;
    switch (ShowMessageBox(dialogParent_, QMessageBox::Warning,
                           QStringLiteral("Save changes to %1?").arg(title_),
                           QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel)) {
    case QMessageBox::Save:
        return OnFileSave();
    case QMessageBox::Discard:
        return true;
    default:
        return false;
    }
}

bool CSkirmaDoc::EditForces(const std::function<bool()>& edit)
{
    const std::uint64_t before = battle.Revision();
    const bool redraw = edit();
    const bool changed = battle.Revision() != before;
    if (changed)
        SetModified(true);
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
    PromptShipImport(battle, dialogParent_);
}

bool CSkirmaDoc::OnOpenDocument(const QString& path)
{
    battle.Clear();
    SetModified(false);
    const ReadResult read = ReadBattleFile(battle, QFile::encodeName(path).toStdString());
    if (read == ReadResult::Read)
        return true;
    // A file that holds no battle has been reported by the reader.
    if (read == ReadResult::Unreadable)
        ShowFileFailure(dialogParent_, QStringLiteral("The battle file %1 cannot be read"), path, errno);
    return false;
}

bool CSkirmaDoc::OnSaveDocument(const QString& path)
{
    if (WriteBattleFile(battle, QFile::encodeName(path).toStdString()) == 0)
        return true;
    ShowFileFailure(dialogParent_, QStringLiteral("The battle file %1 cannot be saved"), path, errno);
    return false;
}

bool CSkirmaDoc::DoSave(const QString& path)
{
    if (!OnSaveDocument(path))
        return false; // the document keeps its path, title and changes
    SetModified(false);
    SetPathName(path);
    return true;
}

bool CSkirmaDoc::OnFileSave()
{
    return pathName_.isEmpty() ? OnFileSaveAs() : DoSave(pathName_);
}

bool CSkirmaDoc::OnFileSaveAs()
{
    const QString proposed = pathName_.isEmpty() ? title_ : pathName_;
    const QString path = RunFileDialog(dialogParent_, FileDialogMode::Save, QStringLiteral("Save As"),
                                       AllFilesFilter(), {}, proposed);
    return !path.isEmpty() && DoSave(path);
}

void CSkirmaDoc::OnForcesDoubleClick()
{
    OnGroupsEdit();
}

// Battle and Forces commands.

void CSkirmaDoc::OnClearStatistics()
{
    EditForces([this] {
        battle.ClearStatistics();
        return true;
    });
}

void CSkirmaDoc::OnFight()
{
    CSimulationsDlg dialog(dialogParent_, batches_.AllCores());
    if (dialog.exec() != QDialog::Accepted)
        return;
    batches_.SetAllCores(dialog.AllCores());
    const auto ended = [this] {
        SetModified(true);
        UpdateAllViews();
    };
    // A batch fights at least one battle, however early it is stopped.
    if (const std::optional<double> width = dialog.UntilPrecise())
        batches_.StartUntil(*width, dialog.Simulations(), battle, ended);
    else
        batches_.Start(dialog.Simulations(), battle, ended);
}

bool CSkirmaDoc::HasGroupFor(const QString& command)
{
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
    CSweepDlg dialog(battle, dialogParent_);
    if (dialog.exec() != QDialog::Accepted)
        return;
    CSweepResult result;
    result.sweep = dialog.Sweep();
    result.battlesPerValue = dialog.BattlesPerValue();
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
    CFindDlg dialog(battle, dialogParent_);
    if (dialog.exec() != QDialog::Accepted)
        return;
    CFindResult result;
    result.goal = dialog.Goal();
    result.groupName = GroupText(*table.races[dialog.Settings().target.race], dialog.Settings().target.group);
    batches_.StartFind(battle, result.goal, dialog.Settings(),
                       [this, result](const CGoalSearch& search) mutable {
                           result.settings = search.Settings();
                           result.values = search.Values();
                           result.answer = search.Answer();
                           result.answerText = QString::fromStdString(GoalAnswerText(battle, search));
                           if (!result.values.empty())
                               emit findFinished(result);
                       });
}

void CSkirmaDoc::OnDetailedFight()
{
    const QString path = RunFileDialog(dialogParent_, FileDialogMode::Save, QStringLiteral("Save As"),
                                       TextFileFilters(), QStringLiteral("txt"), {});
    if (path.isEmpty())
        return;
    const FightResult fought = Fight(battle, true, QFile::encodeName(path).toStdString());
    if (fought == FightResult::LogNotCreated) {
        ShowFileFailure(dialogParent_, QStringLiteral("The combat log %1 cannot be created"), path, errno);
        return;
    }
    // The panes show the battle at once, as after a batch.
    const int error = errno;
    SetModified(true);
    UpdateAllViews();
    if (fought == FightResult::LogIncomplete) {
        ShowFileFailure(dialogParent_,
                        QStringLiteral("The battle was fought and counts in the statistics, but its combat "
                                       "log %1 could not be written"),
                        path, error);
        return;
    }
    ShowMessageBox(dialogParent_, QMessageBox::Information, QStringLiteral("Battle simulation complete."));
}

void CSkirmaDoc::OnRaces()
{
    EditForces([this] {
        EditRaces(battle, dialogParent_);
        return true;
    });
}

void CSkirmaDoc::OnShips()
{
    // A changed design shows in its groups' rows at once.
    const bool changed = EditForces([this] {
        EditShipDesign(battle, dialogParent_);
        return false;
    });
    if (changed)
        UpdateAllViews();
}

void CSkirmaDoc::OnGroupsNew()
{
    EditForces([this] { return EditGroup(battle, true, 0, 0, dialogParent_); });
}

void CSkirmaDoc::OnGroupsEdit()
{
    EditForces([this] { return EditSelectedGroup(battle, dialogParent_); });
}

void CSkirmaDoc::OnGroupsDelete()
{
    EditForces([this] {
        battle.DeleteSelectedGroup();
        return true;
    });
}
