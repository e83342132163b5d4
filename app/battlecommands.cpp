/*
 * Runs the dialogs that change a battle and carries their results into the model. Import and paste
 * count what the battle holds before and after reading, and tell the player the difference. Paste
 * also records its changes, so that an incomplete reading can be taken back whole. Two message
 * sinks stand between the model and the player: one notes omissions while passing messages on, the
 * other drops messages already shown.
 */
#include "app/battlecommands.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <string>
#include <vector>

#include "app/filedialogs.h"
#include "app/messageboxsink.h"
#include "battle/battle.h"
#include "battle/groupselection.h"
#include "dialogs/groupdlg.h"
#include "dialogs/relationsdlg.h"
#include "dialogs/shipdesigndlg.h"
#include "textio/import.h"
#include "textio/reader.h"

namespace {

// Free functions have no tr() of a class, so the translation context is named here; the texts are
// looked up under it.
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

// The races that own designs of the battle but are not in it, in the order of their
// first designs.
std::vector<std::string> RacesOfDesignsAlone(const CBattle& battle)
{
    // A race with several designs is listed once. The order matters: OfferRacesOfDesigns drops
    // names from the end when room is short.
    std::vector<std::string> races;
    for (const CShipType& type : battle.ShipTypes())
        if (!battle.FindRace(type.race) && std::find(races.begin(), races.end(), type.race) == races.end())
            races.push_back(type.race);
    return races;
}

// Offers to add the races whose designs are in the battle without them, as many as it
// has room for: told, the number of designs read.
void OfferRacesOfDesigns(CBattle& battle, const QString& told, CMessageSink& messages, QWidget* parent)
{
    std::vector<std::string> races = RacesOfDesignsAlone(battle);
    const std::size_t room = static_cast<std::size_t>(MAX_RACE - battle.Races().raceCount);
    // With no race to add, or no room for one, there is nothing to ask: the player gets the count
    // and a hint instead.
    if (races.empty() || room == 0) {
        ShowMessageBox(parent, QMessageBox::Information,
                       told + Tr("\n\nThe designs of a race appear in the lists of the dialogs once the race "
                                 "is added with Forces > Races."));
        return;
    }
    // With 7 races and room for 5, left is 2 and the first 5 names are kept; with 3 races, left is
    // 0 and all stay. The comparison comes first because the sizes are unsigned and a negative
    // difference would wrap to a huge number.
    const std::size_t left = races.size() > room ? races.size() - room : 0;
    races.resize(races.size() - left);
    QStringList names;
    for (const std::string& race : races)
        names << QString::fromStdString(race);
    QString question = told + Tr("\n\nAdd the races of the designs to the battle?\n%1").arg(names.join(", "));
    if (left > 0)
        question += Tr("\n(%1 more races do not fit in a battle of %2 races.)").arg(left).arg(MAX_RACE);
    // Any answer but Yes adds no race; the designs already read stay in the battle.
    if (ShowMessageBox(parent, QMessageBox::Question, question, QMessageBox::Yes | QMessageBox::No) !=
        QMessageBox::Yes)
        return;
    for (const std::string& race : races)
        battle.AddRace(race, messages);
}

// Passes the messages on, noting whether one told that something read was left out.
class CPassingOverSink : public CMessageSink {
public:
    explicit CPassingOverSink(CMessageSink& messages) : messages_(messages) {}
    void ShowMessage(const CMessage& message) override
    {
        // Once set, the flag stays set, so that a later message of another kind cannot hide an
        // earlier omission.
        passedOver_ = passedOver_ || PassesOver(message.kind);
        messages_.ShowMessage(message);
    }
    bool AskYesNo(const CMessage& question) override { return messages_.AskYesNo(question); }
    bool PassedOver() const { return passedOver_; }

private:
    CMessageSink& messages_;
    bool passedOver_ = false;
};

// Takes no message: they have been shown before.
class CUnreportedSink : public CMessageSink {
public:
    void ShowMessage(const CMessage&) override {}
    // The player is not asked, so the answer is no.
    bool AskYesNo(const CMessage&) override { return false; }
};

} // namespace

void PromptShipImport(CBattle& battle, CMessageSink& messages, QWidget* parent)
{
    if (!messages.AskYesNo({MessageKind::ImportShipData, {}, std::nullopt}))
        return;
    const QString path =
        RunFileDialog(parent, FileDialogMode::Open, Tr("Open"), TextFileFilters(), QStringLiteral("txt"), {});
    if (path.isEmpty())
        return;
    // Taken before the import, as the number told is a difference: 12 designs before and 20 after
    // are told as 8.
    const int before = DesignCount(battle);
    if (const COutcome<void> imported = ImportShipData(battle, QFile::encodeName(path).toStdString(), messages);
        !imported) {
        ShowFileFailure(parent, Tr("The ship data file %1 cannot be read"), path, imported.Failure().error);
        return;
    }
    // The offer looks at all designs of the battle, not just those read now, so a race declined
    // earlier is offered again.
    OfferRacesOfDesigns(battle,
                        Tr("Ship designs read from %1: %2.")
                            .arg(QDir::toNativeSeparators(path))
                            .arg(DesignCount(battle) - before),
                        messages, parent);
}

std::optional<CGroupSelection> EditGroup(CBattle& battle, bool newGroup, int race, int group,
                                         CMessageSink& messages, QWidget* parent)
{
    std::optional<CGroupSelection> edited;
    // A new group leaves edited empty, which is how the dialog learns that there is no group to
    // show; the indices are checked only for an existing one.
    if (!newGroup) {
        const CRaceTable& races = battle.Races();
        if (race < 0 || race >= races.raceCount || group < 0 || group >= races.races[race]->groupCount)
            return std::nullopt;
        edited = CGroupSelection{race, group};
    }
    CGroupDlg dialog(battle, edited, parent);
    if (dialog.exec() != QDialog::Accepted || !dialog.Result())
        return std::nullopt;
    CGroupEdit result = *dialog.Result();
    if (result.newGroup) {
        // A new group starts with the one-character cargo type "-", replacing whatever the
        // dialog's values held.
        result.values.cargoType.emplace(1, '-');
        // The dialog names the race, while CreateGroup takes its index. If the name is not found,
        // or the group is not created, the caller gets no selection.
        const std::optional<int> owner = battle.FindRace(result.raceName);
        if (!owner)
            return std::nullopt;
        const std::optional<int> added = battle.CreateGroup(*owner, result.values, messages);
        if (!added)
            return std::nullopt;
        return CGroupSelection{*owner, *added};
    }
    // The group keeps its cargo type; only a change of its values restarts its figures.
    battle.SetGroup(race, group, result.values, result.defence);
    return CGroupSelection{race, group};
}

void EditRaces(CBattle& battle, CGroupSelection& selection, CMessageSink& messages, QWidget* parent)
{
    CRelationsDlg dialog(battle, messages, parent);
    // The return value is not looked at: the edits in Result() are applied however the dialog was
    // closed.
    dialog.exec();
    // What the model reported of them was shown as the dialog made them.
    CUnreportedSink unreported;
    // The order of the edits must be kept, as a relation can concern a race that an earlier edit
    // added.
    for (const CRaceEdit& edit : dialog.Result()) {
        switch (edit.kind) {
        case CRaceEdit::Kind::Add:
            battle.AddRace(edit.race, unreported);
            break;
        case CRaceEdit::Kind::Delete:
            // The indices of the races after it have moved.
            if (battle.DeleteRace(edit.race))
                selection.Clear();
            break;
        case CRaceEdit::Kind::Relation:
            // Names are turned into indices at each edit, since a deletion before it may have
            // shifted them. A relation with a race that is not found is skipped.
            if (const std::optional<int> race = battle.FindRace(edit.race))
                if (const std::optional<int> other = battle.FindRace(edit.other))
                    battle.SetAtWar(*race, *other, edit.atWar);
            break;
        }
    }
}

void EditShipDesign(CBattle& battle, QWidget* parent, const CShipType* shown)
{
    CShipDesignDlg dialog(battle, shown, parent);
    // Cancelling, or OK without a design, leaves the battle as it was.
    if (dialog.exec() == QDialog::Accepted && dialog.Result())
        battle.AddShipType(*dialog.Result());
}

bool EditSelectedGroup(CBattle& battle, const CGroupSelection& selection, CMessageSink& messages,
                       QWidget* parent)
{
    // Returns before a dialog opens when there is no group to edit.
    if (!HasSelection(battle, selection))
        return false;
    return EditGroup(battle, false, selection.race, selection.group, messages, parent).has_value();
}

void PasteForces(CBattle& battle, const std::string& text, CMessageSink& messages, QWidget* parent)
{
    const int races = battle.Races().raceCount;
    const int designs = DesignCount(battle);
    const int groups = GroupCount(battle);
    // Made before the reader touches the battle, so that TakeBack can undo what the reader added.
    CBattleRecorder recorder(battle);
    CPassingOverSink reported(messages);
    // A text without a table has been reported by the reader.
    if (ReadBattleText(battle, text, Tr("Clipboard").toStdString(), reported) != ReadResult::Read) {
        // The reader may have added something before it gave up; no second message is shown here.
        recorder.TakeBack();
        return;
    }
    // All or nothing: forces without some of what the player copied would fight
    // another battle than the one the player meant.
    if (reported.PassedOver()) {
        // Taken back before the box is shown, so that the battle already matches the message while
        // the player reads it.
        recorder.TakeBack();
        ShowMessageBox(parent, QMessageBox::Information,
                       Tr("Nothing was added from the Clipboard, as not all of it could be read."));
        return;
    }
    // The totals include what was there before, so the earlier counts are subtracted: 2 races
    // before and 5 after are told as 3.
    ShowMessageBox(parent, QMessageBox::Information,
                   Tr("Added from the Clipboard: races %1, ship designs %2, groups %3.")
                       .arg(battle.Races().raceCount - races)
                       .arg(DesignCount(battle) - designs)
                       .arg(GroupCount(battle) - groups));
}
