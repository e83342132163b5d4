/*
 * Edits which races are at war on forces_, a copy of the battle's forces, and records the changes
 * in edits_ in the order they are made. The two lists show the relations of one race, shownRace_;
 * moving a name between them changes the lists alone until SaveRelations writes them to the copy.
 * RaceChosen offers that saving before LoadRelations fills the lists for the race now selected,
 * and accept saves without asking. Add and Delete change the copy at once.
 */
#include "dialogs/relationsdlg.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "battle/battle.h"
#include "dialogs/dialogtemplate.h"
#include "dialogs/fieldexchange.h"
#include "dialogs/namelists.h"
#include "dialogs/racenamedlg.h"

namespace {

// Moves the selected entry of one list to the other, leaving the first without a selection.
void MoveSelected(QListWidget* from, QListWidget* to)
{
    // Taking the item out can change the selection on the way, so signals are blocked and callers
    // disable their button themselves. The name is copied before the item that holds it is
    // deleted.
    const QSignalBlocker blocker(from);
    const QList<QListWidgetItem*> selected = from->selectedItems();
    if (selected.isEmpty())
        return;
    const std::string name = SelectedName(from);
    delete from->takeItem(from->row(selected.front()));
    from->clearSelection();
    from->setCurrentItem(nullptr);
    AddName(to, name);
}

bool HasSelection(const QListWidget* list)
{
    return !list->selectedItems().isEmpty();
}

} // namespace

CRelationsDlg::CRelationsDlg(const CBattle& battle, CMessageSink& messages, QWidget* parent)
    : QDialog(parent), forces_(battle.Random()), messages_(messages)
{
    // The edits below go to this copy, so Cancel leaves the battle's own relations as they were.
    forces_.CopyFrom(battle);
    const CDialogTemplate t(this, tr("Race Relations"));
    raceList_ = t.DropDownList("race", 116, 10);
    peaceList_ = t.List("atPeace", 97, 56);
    warButton_ = t.Button("war", tr("&War >>"));
    peaceButton_ = t.Button("peace", tr("<< &Peace"));
    warList_ = t.List("atWar", 97, 56);
    addButton_ = t.Button("add", tr("&Add..."));
    deleteButton_ = t.Button("delete", tr("&Delete"));
    okButton_ = t.Button("ok", tr("OK"));
    cancelButton_ = t.Button("cancel", tr("Cancel"));
    okButton_->setDefault(true);

    auto* race = new QHBoxLayout;
    race->addWidget(t.Label(tr("&Race"), raceList_));
    race->addWidget(raceList_, 1);
    auto* moves = new QVBoxLayout;
    moves->addStretch();
    moves->addWidget(warButton_);
    moves->addWidget(peaceButton_);
    moves->addStretch();
    auto* buttons = t.ButtonColumn({okButton_, cancelButton_});
    buttons->insertSpacing(2, okButton_->sizeHint().height());
    buttons->insertWidget(3, addButton_);
    buttons->insertWidget(4, deleteButton_);
    auto* layout = new QGridLayout;
    layout->addLayout(race, 0, 0, 1, 3);
    layout->addLayout(buttons, 0, 3, 3, 1);
    layout->setRowMinimumHeight(0, okButton_->sizeHint().height() * 3);
    layout->addWidget(t.Label(tr("At P&eace"), peaceList_), 1, 0);
    layout->addWidget(t.Label(tr("A&t War"), warList_), 1, 2);
    layout->addWidget(peaceList_, 2, 0);
    layout->addLayout(moves, 2, 1);
    layout->addWidget(warList_, 2, 2);
    t.SetLayout(layout);

    SetKeyboardOrder({raceList_, peaceList_, warButton_, peaceButton_, warList_, addButton_, deleteButton_,
                      okButton_, cancelButton_});

    connect(raceList_, &QComboBox::currentIndexChanged, this, &CRelationsDlg::RaceChosen);
    connect(peaceList_, &QListWidget::itemSelectionChanged, this, &CRelationsDlg::PeaceSelectionChanged);
    connect(warList_, &QListWidget::itemSelectionChanged, this, &CRelationsDlg::WarSelectionChanged);
    connect(warButton_, &QPushButton::clicked, this, &CRelationsDlg::MoveToWar);
    connect(peaceButton_, &QPushButton::clicked, this, &CRelationsDlg::MoveToPeace);
    connect(addButton_, &QPushButton::clicked, this, &CRelationsDlg::Add);
    connect(deleteButton_, &QPushButton::clicked, this, &CRelationsDlg::Delete);
    connect(okButton_, &QPushButton::clicked, this, &CRelationsDlg::accept);
    connect(cancelButton_, &QPushButton::clicked, this, &CRelationsDlg::reject);

    // The lists are still empty, so nothing counts as changed.
    FillRaces();
    RaceChosen();
}

// Every race of the battle, the alphabetically first selected.
void CRelationsDlg::FillRaces()
{
    // Refilling can change the selection several times; blocked, none of it reaches RaceChosen,
    // and the caller decides what follows.
    const QSignalBlocker blocker(raceList_);
    ShowRaces(raceList_, forces_.Races());
}

void CRelationsDlg::LoadRelations()
{
    // From here on shownRace_ names the race whose relations the lists hold, which HasChanges and
    // SaveRelations rely on.
    shownRace_ = SelectedName(raceList_);
    const std::optional<int> shown = forces_.FindRace(shownRace_);
    {
        const QSignalBlocker peaceBlocker(peaceList_);
        const QSignalBlocker warBlocker(warList_);
        peaceList_->clear();
        warList_->clear();
        const CRaceTable& races = forces_.Races();
        if (shown && races.raceCount > 1) {
            const CRace& race = *races.races[*shown];
            // Relations are kept per direction, and this reads the shown race's own row. With
            // three races, the second shown and its row marking just the first as an enemy, the
            // first goes to the war list and the third to the peace list.
            for (int j = 0; j < races.raceCount; ++j)
                if (j != shown)
                    AddName(race.atWar[j] ? warList_ : peaceList_, races.races[j]->name);
        }
    }
    // The lists were cleared with signals blocked, so the selection handlers have not turned the
    // buttons off.
    warButton_->setEnabled(false);
    peaceButton_->setEnabled(false);
}

// Compared entry by entry, so a race moved across and back is no change.
bool CRelationsDlg::HasChanges() const
{
    const std::optional<int> shown = forces_.FindRace(shownRace_);
    if (!shown)
        return false;
    const CRace& race = *forces_.Races().races[*shown];
    for (const std::string& name : Names(peaceList_)) {
        const std::optional<int> j = forces_.FindRace(name);
        if (j && race.atWar[*j])
            return true;
    }
    for (const std::string& name : Names(warList_)) {
        const std::optional<int> j = forces_.FindRace(name);
        if (j && !race.atWar[*j])
            return true;
    }
    return false;
}

// Only the shown race's relations change: the others' toward it are theirs to edit.
void CRelationsDlg::SaveRelations()
{
    const std::optional<int> shown = forces_.FindRace(shownRace_);
    if (!shown)
        return;
    // Goes through both lists in full and leaves it to SetAtWar to drop the pairs that stay the
    // same.
    for (const std::string& name : Names(peaceList_))
        if (const std::optional<int> j = forces_.FindRace(name))
            SetAtWar(*shown, *j, false);
    for (const std::string& name : Names(warList_))
        if (const std::optional<int> j = forces_.FindRace(name))
            SetAtWar(*shown, *j, true);
}

void CRelationsDlg::SetAtWar(int race, int other, bool atWar)
{
    // An unchanged pair leaves no record, so OK without a move adds nothing to edits_.
    if (forces_.AtWar(race, other) == atWar)
        return;
    forces_.SetAtWar(race, other, atWar);
    const CRaceTable& races = forces_.Races();
    edits_.push_back({CRaceEdit::Kind::Relation, races.races[race]->name, races.races[other]->name, atWar});
}

void CRelationsDlg::RaceChosen()
{
    // shownRace_ still names the race shown before, although the race list already points to the
    // new one, so the question and the saving concern the lists as they stand. LoadRelations must
    // come last, since it replaces both; any answer but Yes loses the moves.
    if (HasChanges()) {
        QMessageBox question(QMessageBox::Question, kAppTitle, tr("Save changes to relations?"),
                             QMessageBox::Yes | QMessageBox::No, this);
        question.setDefaultButton(QMessageBox::Yes);
        if (question.exec() == QMessageBox::Yes)
            SaveRelations();
    }
    LoadRelations();
}

void CRelationsDlg::PeaceSelectionChanged()
{
    shownRace_ = SelectedName(raceList_);
    // MoveSelected needs a selected entry, so the button follows the selection of the list it
    // takes from.
    warButton_->setEnabled(HasSelection(peaceList_));
}

void CRelationsDlg::WarSelectionChanged()
{
    shownRace_ = SelectedName(raceList_);
    peaceButton_->setEnabled(HasSelection(warList_));
}

void CRelationsDlg::MoveToWar()
{
    MoveSelected(peaceList_, warList_);
    // MoveSelected cleared the selection silently, so PeaceSelectionChanged has not run and the
    // button is turned off here.
    warButton_->setEnabled(false);
}

void CRelationsDlg::MoveToPeace()
{
    MoveSelected(warList_, peaceList_);
    peaceButton_->setEnabled(false);
}

void CRelationsDlg::Add()
{
    // The relation arrays have room for MAX_RACE races and no more.
    if (forces_.Races().raceCount >= MAX_RACE) {
        ShowDialogMessage(this, tr("The battle already holds %1 races, as many as it can. "
                                   "Delete a race before adding another.")
                                    .arg(MAX_RACE));
        return;
    }
    CRaceNameDlg nameDialog(this);
    if (nameDialog.exec() != QDialog::Accepted)
        return;
    // Whether the race was added shows in the count: with three races before and three after,
    // nothing is recorded.
    const int races = forces_.Races().raceCount;
    forces_.AddRace(nameDialog.Name(), messages_);
    if (forces_.Races().raceCount > races)
        edits_.push_back({CRaceEdit::Kind::Add, nameDialog.Name(), {}, false});
    FillRaces();
    // The lists still belong to the race shown before: its changes are offered for saving.
    RaceChosen();
}

void CRelationsDlg::Delete()
{
    // At once and without a question; unsaved moves of the deleted race go with it.
    if (!forces_.DeleteRace(shownRace_))
        return;
    // shownRace_ still holds the deleted name here; LoadRelations below replaces it.
    edits_.push_back({CRaceEdit::Kind::Delete, shownRace_, {}, false});
    FillRaces();
    LoadRelations();
}

void CRelationsDlg::accept()
{
    // Moves of the race now shown are saved without a question; those of races shown earlier were
    // saved or dropped when the selection changed.
    SaveRelations();
    QDialog::accept();
}
