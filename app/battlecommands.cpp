#include "app/battlecommands.h"

#include <QFile>
#include <cerrno>

#include "app/filedialogs.h"
#include "app/messageboxsink.h"
#include "dialogs/editors.h"
#include "model/battle.h"
#include "textio/import.h"

void PromptShipImport(CBattle& battle, QWidget* parent)
{
    if (!battle.messages->AskYesNo("Import Ship Data from File?"))
        return;
    const QString path = RunFileDialog(parent, FileDialogMode::Open, QStringLiteral("Open"),
                                       TextFileFilters(), QStringLiteral("txt"), {});
    if (!path.isEmpty() && ImportShipData(battle, QFile::encodeName(path).toStdString()) != 0)
        ShowFileFailure(parent, QStringLiteral("The ship data file %1 cannot be read"), path, errno);
}

bool EditSelectedGroup(CBattle& battle, QWidget* parent)
{
    if (!battle.HasSelection())
        return false;
    return EditGroup(battle, false, battle.selectedRace, battle.selectedGroup, parent);
}
