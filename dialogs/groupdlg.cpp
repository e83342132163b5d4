/*
 * Builds the group editor and keeps the values in edit_, the texts of the fields and the figures
 * of one ship in step. A key in a followed field runs FieldTyped, which reads the fields into
 * edit_ and shows the figures anew; a choice in a list runs RaceChosen or DesignChosen, which
 * update the names in edit_ and the copied design_. Code that sets texts or selections itself
 * silences these handlers and calls one by hand where it is needed. On OK, accept reads the fields
 * again, refreshes the defence, checks race and design, and copies edit_ to result_.
 */
#include "dialogs/groupdlg.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <iterator>
#include <limits>

#include "battle/battle.h"
#include "dialogs/dialogtemplate.h"
#include "dialogs/fieldexchange.h"
#include "dialogs/namelists.h"
#include "forces/shipmath.h"

CGroupDlg::CGroupDlg(const CBattle& battle, std::optional<CGroupSelection> edited, QWidget* parent)
    : QDialog(parent), battle_(battle)
{
    CGroupValues& values = edit_.values;
    // Both indices must be in range: the race in the battle, then the group among that race's
    // groups. The numbers start from the group's values, while the type name comes from its design
    // and the cargo type is cleared.
    if (edited) {
        const CRace& owner = *battle.Races().races[edited->race];
        const CGroup& group = *owner.groups[edited->group];
        design_ = group.type->Get();
        edit_.newGroup = false;
        edit_.raceName = owner.name;
        values = group.Values();
        values.typeName = design_.name;
        values.cargoType.reset();
    } else {
        values.driveTech = values.weaponsTech = values.shieldsTech = values.cargoTech = 1.0;
    }

    const CDialogTemplate t(this, TitleFor(edit_.newGroup));
    raceList_ = t.DropDownList("race", 115, 7);
    designList_ = t.DropDownList("shipType", 115, 8);
    shipsEdit_ = t.Edit("ships", 54);
    auto* basic = t.GroupBox(tr("Basic Group Data"));
    auto* basicGrid = new QGridLayout(basic);
    basicGrid->addWidget(t.Label(tr("&Race"), raceList_), 0, 0);
    basicGrid->addWidget(raceList_, 0, 1);
    basicGrid->addWidget(t.Label(tr("Ship &Type"), designList_), 1, 0);
    basicGrid->addWidget(designList_, 1, 1);
    basicGrid->addWidget(t.Label(tr("&Number of Ships"), shipsEdit_), 2, 0);
    basicGrid->addWidget(shipsEdit_, 2, 1, Qt::AlignLeft);

    // The design's values, the tech levels typed, and what one ship of them gets.
    auto* data = t.GroupBox(tr("Ship Data"));
    auto* grid = new QGridLayout(data);
    driveTechEdit_ = t.Edit("driveTech", 40);
    weaponTechEdit_ = t.Edit("weaponTech", 40);
    shieldTechEdit_ = t.Edit("shieldTech", 40);
    cargoTechEdit_ = t.Edit("cargoTech", 40);
    cargoCarriedEdit_ = t.Edit("cargoCarried", 40);
    grid->addWidget(t.Label(tr("Tech")), 0, 2);
    struct Row {
        QString text;
        const char* value;
        QLabel** valueLabel;
        QLineEdit* tech;
        const char* derived;
        QLabel** derivedLabel;
        QString derivedName;
    };
    const Row rows[] = {
        {tr("&Drive"), "drive", &driveLabel_, driveTechEdit_, nullptr, nullptr, {}},
        {tr("Attacks"), "attacks", &attacksLabel_, nullptr, nullptr, nullptr, {}},
        {tr("&Weapon"), "weapons", &weaponsLabel_, weaponTechEdit_, "attack", &attackLabel_, tr("Attack")},
        {tr("&Shields"), "shields", &shieldsLabel_, shieldTechEdit_, "defence", &defenceLabel_, tr("Defence")},
        {tr("C&argo"), "cargo", &cargoLabel_, cargoTechEdit_, "cargoCapacity", &capacityLabel_,
         tr("Cargo capacity")},
    };
    for (int r = 0; r < static_cast<int>(std::size(rows)); ++r) {
        const Row& row = rows[r];
        QLabel* value = t.ValueLabel(row.value, QString(row.text).remove('&'));
        *row.valueLabel = value;
        grid->addWidget(t.Label(row.text, row.tech), r + 1, 0);
        grid->addWidget(value, r + 1, 1);
        if (row.tech != nullptr) {
            grid->addWidget(row.tech, r + 1, 2);
            row.tech->setAccessibleName(tr("%1 tech").arg(QString(row.text).remove('&')));
        }
        if (row.derived != nullptr) {
            QLabel* derived = t.ValueLabel(row.derived, row.derivedName);
            *row.derivedLabel = derived;
            grid->addWidget(derived, r + 1, 3);
        }
    }
    grid->addWidget(t.Label(tr("Cargo &Carried"), cargoCarriedEdit_), 4, 4, Qt::AlignBottom);
    // Grid row 5 is the cargo row of the loop (r = 4, plus one for the heading in row 0), so the
    // load stands level with the cargo values.
    grid->addWidget(cargoCarriedEdit_, 5, 4);

    copyButton_ = t.Button("copy", tr("C&opy"));
    okButton_ = t.Button("ok", tr("OK"));
    cancelButton_ = t.Button("cancel", tr("Cancel"));
    okButton_->setDefault(true);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(copyButton_);
    buttons->addSpacing(copyButton_->sizeHint().height() * 2);
    buttons->addLayout(t.ButtonColumn({okButton_, cancelButton_}));
    auto* layout = new QGridLayout;
    layout->addWidget(basic, 0, 0);
    layout->addLayout(buttons, 0, 1);
    layout->addWidget(data, 1, 0, 1, 2);
    t.SetLayout(layout);

    SetKeyboardOrder({raceList_, designList_, shipsEdit_, driveTechEdit_, weaponTechEdit_, shieldTechEdit_,
                      cargoTechEdit_, cargoCarriedEdit_, copyButton_, okButton_, cancelButton_});

    connect(raceList_, &QComboBox::currentIndexChanged, this, &CGroupDlg::RaceChosen);
    connect(designList_, &QComboBox::currentIndexChanged, this, &CGroupDlg::DesignChosen);
    // The number of ships and the drive tech take part in no value shown.
    followed_.Follow({weaponTechEdit_, shieldTechEdit_, cargoTechEdit_, cargoCarriedEdit_}, this,
                     [this] { FieldTyped(); });
    connect(copyButton_, &QPushButton::clicked, this, &CGroupDlg::Copy);
    connect(okButton_, &QPushButton::clicked, this, &CGroupDlg::accept);
    connect(cancelButton_, &QPushButton::clicked, this, &CGroupDlg::reject);

    SetFields();
    {
        // ShowRaces selects the first race. Unblocked, that would run RaceChosen and replace the
        // race and design of the group being edited.
        const QSignalBlocker blocker(raceList_);
        ShowRaces(raceList_, battle_.Races());
        if (edit_.newGroup && raceList_->count() > 0)
            edit_.raceName = NameAt(raceList_, 0);
        SelectName(raceList_, edit_.raceName);
    }
    raceList_->setEnabled(edit_.newGroup);
    FillDesigns();
    if (edit_.newGroup)
        edit_.values.typeName = designList_->count() > 0 ? NameAt(designList_, 0) : std::string();
    {
        const QSignalBlocker blocker(designList_);
        SelectName(designList_, edit_.values.typeName);
    }
    // The selection was made with signals blocked, so the design is loaded by hand. DesignChosen
    // returns early when the battle has no such design, hence the separate call for the figures.
    DesignChosen();
    ShowFigures();
}

const CShipType* CGroupDlg::ChosenDesign() const
{
    // Looks up the names in edit_, not the selection of the lists, so edit_ has to be current
    // before the call. Null means that the race has no such design.
    return battle_.FindShipType(edit_.values.typeName, edit_.raceName);
}

void CGroupDlg::SetFields()
{
    const CGroupValues& values = edit_.values;
    // Without Set, a new weapon tech would run ReadFields while the fields below still hold their
    // old text, and those old numbers would overwrite the values being shown.
    followed_.Set([&] {
        shipsEdit_->setText(FormatIntField(values.ships));
        driveTechEdit_->setText(FormatRealField(values.driveTech));
        weaponTechEdit_->setText(FormatRealField(values.weaponsTech));
        shieldTechEdit_->setText(FormatRealField(values.shieldsTech));
        cargoTechEdit_->setText(FormatRealField(values.cargoTech));
        cargoCarriedEdit_->setText(FormatRealField(values.cargoQuantity));
    });
    const QSignalBlocker raceBlocker(raceList_);
    const QSignalBlocker designBlocker(designList_);
    SelectName(raceList_, edit_.raceName);
    SelectName(designList_, values.typeName);
}

// The first bad field ends the reading, in this order and not that of the dialog. A bad weapon
// tech, read last, leaves the other five numbers already stored in edit_; the race and type names
// are taken over only when all six have been read.
bool CGroupDlg::ReadFields()
{
    CGroupValues& values = edit_.values;
    CFieldReader reader(this);
    reader.Real(cargoCarriedEdit_, values.cargoQuantity);
    reader.Real(cargoTechEdit_, values.cargoTech);
    reader.Real(driveTechEdit_, values.driveTech);
    // A group of no ships stays a placeholder; fewer would take ships from its race.
    reader.Int(shipsEdit_, values.ships, 0, std::numeric_limits<int>::max());
    reader.Real(shieldTechEdit_, values.shieldsTech);
    reader.Real(weaponTechEdit_, values.weaponsTech);
    if (!reader.Ok())
        return false;
    edit_.raceName = SelectedName(raceList_);
    values.typeName = SelectedName(designList_);
    return true;
}

void CGroupDlg::FieldTyped()
{
    // A failing field has been reported; the figures follow what could be read.
    ReadFields();
    ShowFigures();
}

// The designs of the race, in place of those of the race shown before.
void CGroupDlg::FillDesigns()
{
    // ShowDesigns leaves nothing selected and no signal gets out, so callers select a design and
    // call DesignChosen themselves.
    const QSignalBlocker blocker(designList_);
    ShowDesigns(designList_, battle_.ShipTypes(), edit_.raceName);
}

// Copies the chosen design into design_, from which the figures are computed. When the race has no
// such design, design_ and the figures stay as they were, and accept refuses the group.
void CGroupDlg::DesignChosen()
{
    if (designList_->currentIndex() >= 0)
        edit_.values.typeName = SelectedName(designList_);
    const CShipType* type = ChosenDesign();
    if (type == nullptr)
        return;
    design_ = type->Get();
    ShowFigures();
}

void CGroupDlg::RaceChosen()
{
    if (raceList_->currentIndex() >= 0)
        edit_.raceName = SelectedName(raceList_);
    FillDesigns();
    {
        const QSignalBlocker blocker(designList_);
        designList_->setCurrentIndex(designList_->count() > 0 ? 0 : -1);
    }
    DesignChosen();
    // Fields typed but not yet read back show their values edited again.
    SetFields();
}

void CGroupDlg::Copy()
{
    // Names and values stay as they stand; the flag alone makes the result a new group, and the
    // race may now be changed too.
    edit_.newGroup = true;
    raceList_->setEnabled(true);
    setWindowTitle(TitleFor(true));
}

QString CGroupDlg::TitleFor(bool newGroup)
{
    return newGroup ? tr("New Battle Group") : tr("Edit Battle Group");
}

// Works from edit_ and design_, not from the fields, so typed text has to go through ReadFields
// first. It also stores the defence in edit_ unrounded, for accept to hand on, while the label
// shows three decimals.
void CGroupDlg::ShowFigures()
{
    const CGroupValues& values = edit_.values;
    const double mass = DesignMass(EditorWeaponsMass(design_.attacks, design_.weapons), design_.shields,
                                   design_.cargo, design_.drive, MassOrder::CargoFirst);
    // The load weighs its quantity divided by the cargo tech: 10 units at tech 2 add 5 to the
    // mass. At a tech of 0 or less the division is skipped and the ship counts as empty.
    double carriedMass = mass;
    if (values.cargoTech > 0)
        carriedMass = values.cargoQuantity / values.cargoTech + mass;
    edit_.defence = Defence(values.shieldsTech, design_.shields, carriedMass, kCubeRootExponent);
    ShowValue(driveLabel_, FormatFixed(design_.drive, 2));
    ShowValue(attacksLabel_, QString::number(design_.attacks));
    ShowValue(weaponsLabel_, FormatFixed(design_.weapons, 2));
    ShowValue(shieldsLabel_, FormatFixed(design_.shields, 2));
    ShowValue(cargoLabel_, FormatFixed(design_.cargo, 2));
    ShowValue(defenceLabel_, FormatFixed(edit_.defence, 3));
    ShowValue(attackLabel_, FormatFixed(Attack(values.weaponsTech, design_.weapons), 3));
    ShowValue(capacityLabel_, FormatFixed(values.cargoTech * CargoCapacity(design_.cargo), 3));
}

void CGroupDlg::accept()
{
    if (!ReadFields())
        return;
    // The figures of the last key may predate fields that only OK has read: the group
    // gets the defence of the values it is given.
    ShowFigures();
    if (!battle_.FindRace(edit_.raceName)) {
        ShowDialogMessage(
            this, tr("The battle has no race to own the group. Add a race with Forces > Races first."));
        raceList_->setFocus();
        return;
    }
    if (ChosenDesign() == nullptr) {
        const QString race = QString::fromStdString(edit_.raceName);
        ShowDialogMessage(
            this, designList_->count() == 0
                      ? tr("The race %1 has no ship design. Add one with Forces > Ships first.").arg(race)
                      : tr("The race %1 has no ship design %2. Please choose another ship type.")
                            .arg(race, QString::fromStdString(edit_.values.typeName)));
        designList_->setFocus();
        return;
    }
    // Set before closing, so that the result is there once the dialog is accepted; after Cancel it
    // stays empty.
    result_ = edit_;
    QDialog::accept();
}
