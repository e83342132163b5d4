#include "app/skirmadoc.h"

#include <QFileInfo>
#include <cerrno>

#include "app/battlecommands.h"
#include "app/filedialogs.h"
#include "app/mainframe.h"
#include "app/messageboxsink.h"
#include "app/simulationsdlg.h"
#include "app/skirmaapp.h"
#include "app/splitter.h"
#include "app/tableview.h"
#include "dialogs/editors.h"
#include "textio/combatlog.h"
#include "textio/reader.h"
#include "textio/writer.h"

CSkirmaDoc::CSkirmaDoc(CSkirmaApp& app) : app_(app)
{
    battle.messages = &app.Messages();
    app_.AddDocument(this);
}

CSkirmaDoc::~CSkirmaDoc()
{
    app_.RemoveDocument(this);
}

QWidget* CSkirmaDoc::DialogParent() const
{
    return app_.MainFrame();
}

void CSkirmaDoc::SetTitle(const QString& title)
{
    title_ = title;
    for (std::size_t i = 0; i < windows_.size(); ++i)
        windows_[i]->SetNumber(windows_.size() > 1 ? static_cast<int>(i) + 1 : 0);
    emit titleChanged();
}

void CSkirmaDoc::SetPathName(const QString& path)
{
    pathName_ = path;
    SetTitle(QFileInfo(path).fileName());
    app_.AddToRecentFiles(path);
}

void CSkirmaDoc::AddWindow(CSkirmaSplitter* window)
{
    windows_.push_back(window);
    SetTitle(title_);
}

void CSkirmaDoc::RemoveWindow(CSkirmaSplitter* window)
{
    if (std::erase(windows_, window) > 0)
        SetTitle(title_);
}

void CSkirmaDoc::UpdateAllViews()
{
    for (CSkirmaSplitter* window : windows_) {
        window->ForcesView()->OnUpdate();
        window->ResultView()->OnUpdate();
    }
    emit viewsUpdated();
}

// Document life.

void CSkirmaDoc::OnNewDocument()
{
    PromptShipImport(battle, DialogParent());
}

bool CSkirmaDoc::OnOpenDocument(const QString& path)
{
    battle.Clear();
    const int read = ReadBattleFile(battle, QFile::encodeName(path).toStdString());
    if (read == 0)
        return true;
    // A file that holds no battle has been reported by the reader.
    if (read < 0)
        ShowFileFailure(DialogParent(), QStringLiteral("The battle file %1 cannot be read"), path, errno);
    return false;
}

bool CSkirmaDoc::OnSaveDocument(const QString& path)
{
    if (WriteBattleFile(battle, QFile::encodeName(path).toStdString()) == 0)
        return true;
    ShowFileFailure(DialogParent(), QStringLiteral("The battle file %1 cannot be saved"), path, errno);
    return false;
}

bool CSkirmaDoc::DoSave(const QString& path)
{
    if (!OnSaveDocument(path))
        return false; // the document keeps its path and title
    SetPathName(path);
    return true;
}

void CSkirmaDoc::OnFileSave()
{
    if (pathName_.isEmpty())
        OnFileSaveAs();
    else
        DoSave(pathName_);
}

void CSkirmaDoc::OnFileSaveAs()
{
    const QString proposed = pathName_.isEmpty() ? title_ : pathName_;
    const QString path = RunFileDialog(DialogParent(), FileDialogMode::Save, QStringLiteral("Save As"),
                                       AllFilesFilter(), {}, proposed);
    if (!path.isEmpty())
        DoSave(path);
}

void CSkirmaDoc::OnFileClose()
{
    // Closing the last window ends the document; nothing asks to save.
    const std::vector<CSkirmaSplitter*> windows = windows_;
    for (CSkirmaSplitter* window : windows)
        window->close();
}

void CSkirmaDoc::OnForcesDoubleClick()
{
    if (EditSelectedGroup(battle, DialogParent()))
        UpdateAllViews();
}

// Battle and Forces commands.

void CSkirmaDoc::OnClearStatistics()
{
    battle.ClearStatistics();
    UpdateAllViews();
}

void CSkirmaDoc::OnFight()
{
    CSimulationsDlg dialog(DialogParent());
    if (dialog.exec() != QDialog::Accepted)
        return;
    app_.StartBatch(dialog.Simulations(), battle, *this);
}

void CSkirmaDoc::OnDetailedFight()
{
    const QString path = RunFileDialog(DialogParent(), FileDialogMode::Save, QStringLiteral("Save As"),
                                       TextFileFilters(), QStringLiteral("txt"), {});
    if (path.isEmpty())
        return;
    const int fought = Fight(battle, 1, QFile::encodeName(path).toStdString());
    if (fought == -1) {
        ShowFileFailure(DialogParent(), QStringLiteral("The combat log %1 cannot be created"), path, errno);
        return;
    }
    if (fought == kLogIncomplete) {
        ShowFileFailure(DialogParent(),
                        QStringLiteral("The battle was fought and counts in the statistics, but its combat "
                                       "log %1 could not be written"),
                        path, errno);
        return;
    }
    // The panes show this battle at their next repaint.
    ShowMessageBox(DialogParent(), QMessageBox::Information, QStringLiteral("Battle simulation complete."));
}

void CSkirmaDoc::OnRaces()
{
    EditRaces(battle, DialogParent());
    UpdateAllViews();
}

void CSkirmaDoc::OnShips()
{
    // A changed design shows in the panes at their next repaint.
    EditShipDesign(battle, DialogParent());
}

void CSkirmaDoc::OnGroupsNew()
{
    if (EditGroup(battle, true, 0, 0, DialogParent()) != 0)
        UpdateAllViews();
}

void CSkirmaDoc::OnGroupsEdit()
{
    if (EditSelectedGroup(battle, DialogParent()))
        UpdateAllViews();
}

void CSkirmaDoc::OnGroupsDelete()
{
    battle.DeleteSelectedGroup();
    UpdateAllViews();
}
