#include "app/battlecommands.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QString>

#include "app/filedialogs.h"
#include "app/messageboxsink.h"
#include "battle/battle.h"
#include "battle/groupselection.h"
#include "dialogs/editors.h"
#include "textio/import.h"
#include "textio/reader.h"

namespace {

QString Tr(const char* text)
{
    return QCoreApplication::translate("BattleCommands", text);
}

int DesignCount(const CBattle& battle)
{
    return static_cast<int>(battle.ShipTypes().size());
}

int GroupCount(const CBattle& battle)
{
    int groups = 0;
    for (const auto& race : battle.Races().races)
        groups += race->groupCount;
    return groups;
}

} // namespace

void PromptShipImport(CBattle& battle, CMessageSink& messages, QWidget* parent)
{
    if (!messages.AskYesNo({MessageKind::ImportShipData, {}, std::nullopt}))
        return;
    const QString path =
        RunFileDialog(parent, FileDialogMode::Open, Tr("Open"), TextFileFilters(), QStringLiteral("txt"), {});
    if (path.isEmpty())
        return;
    const int before = DesignCount(battle);
    if (const COutcome<void> imported = ImportShipData(battle, QFile::encodeName(path).toStdString(), messages);
        !imported) {
        ShowFileFailure(parent, Tr("The ship data file %1 cannot be read"), path, imported.Failure().error);
        return;
    }
    ShowMessageBox(parent, QMessageBox::Information,
                   Tr("Ship designs read from %1: %2.\n\nThe designs of a race appear in the lists of "
                      "the dialogs once the race is added with Forces > Races.")
                       .arg(QDir::toNativeSeparators(path))
                       .arg(DesignCount(battle) - before));
}

bool EditSelectedGroup(CBattle& battle, const CGroupSelection& selection, CMessageSink& messages,
                       QWidget* parent)
{
    if (!HasSelection(battle, selection))
        return false;
    return EditGroup(battle, false, selection.race, selection.group, messages, parent);
}

void PasteForces(CBattle& battle, const QString& text, CMessageSink& messages, QWidget* parent)
{
    const int races = battle.Races().raceCount;
    const int designs = DesignCount(battle);
    const int groups = GroupCount(battle);
    // A text without a table has been reported by the reader.
    if (ReadBattleText(battle, text.toStdString(), Tr("Clipboard").toStdString(), messages) !=
        ReadResult::Read)
        return;
    ShowMessageBox(parent, QMessageBox::Information,
                   Tr("Added from the Clipboard: races %1, ship designs %2, groups %3.")
                       .arg(battle.Races().raceCount - races)
                       .arg(DesignCount(battle) - designs)
                       .arg(GroupCount(battle) - groups));
}
