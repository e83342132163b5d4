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
#include "dialogs/editors.h"
#include "dialogs/fieldexchange.h"
#include "dialogs/namelists.h"
#include "forces/shipmath.h"

CGroupDlg::CGroupDlg(CBattle& battle, bool isNew, QWidget* parent)
    : CEditorDialog(kValueLabels, parent), newGroup(isNew), battle_(battle)
{
    const CDialogTemplate t(this, TitleFor(isNew));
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
        int valueIndex;
        QLineEdit* tech;
        const char* derived;
        int derivedIndex;
        QString derivedName;
    };
    const Row rows[] = {
        {tr("&Drive"), "drive", kDrive, driveTechEdit_, nullptr, 0, {}},
        {tr("Attacks"), "attacks", kAttacks, nullptr, nullptr, 0, {}},
        {tr("&Weapon"), "weapons", kWeapons, weaponTechEdit_, "attack", kAttack, tr("Attack")},
        {tr("&Shields"), "shields", kShields, shieldTechEdit_, "defence", kDefence, tr("Defence")},
        {tr("C&argo"), "cargo", kCargo, cargoTechEdit_, "cargoCapacity", kCapacity, tr("Cargo capacity")},
    };
    for (int r = 0; r < static_cast<int>(std::size(rows)); ++r) {
        const Row& row = rows[r];
        QLabel* value = t.ValueLabel(row.value, QString(row.text).remove('&'));
        SetValueLabel(row.valueIndex, value);
        grid->addWidget(t.Label(row.text, row.tech), r + 1, 0);
        grid->addWidget(value, r + 1, 1);
        if (row.tech != nullptr) {
            grid->addWidget(row.tech, r + 1, 2);
            row.tech->setAccessibleName(tr("%1 tech").arg(QString(row.text).remove('&')));
        }
        if (row.derived != nullptr) {
            QLabel* derived = t.ValueLabel(row.derived, row.derivedName);
            SetValueLabel(row.derivedIndex, derived);
            grid->addWidget(derived, r + 1, 3);
        }
    }
    grid->addWidget(t.Label(tr("Cargo &Carried"), cargoCarriedEdit_), 4, 4, Qt::AlignBottom);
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
    FollowFields({weaponTechEdit_, shieldTechEdit_, cargoTechEdit_, cargoCarriedEdit_});
    connect(copyButton_, &QPushButton::clicked, this, &CGroupDlg::Copy);
    connect(okButton_, &QPushButton::clicked, this, &CGroupDlg::accept);
    connect(cancelButton_, &QPushButton::clicked, this, &CGroupDlg::reject);
}

const CShipType* CGroupDlg::ChosenDesign() const
{
    return battle_.FindShipType(designName, raceName);
}

void CGroupDlg::OnInitDialog()
{
    SetControls();
    {
        const QSignalBlocker blocker(raceList_);
        ShowRaces(raceList_, battle_.Races());
        if (newGroup && raceList_->count() > 0)
            raceName = NameAt(raceList_, 0);
        SelectName(raceList_, raceName);
    }
    raceList_->setEnabled(newGroup);
    FillDesigns();
    if (newGroup)
        designName = designList_->count() > 0 ? NameAt(designList_, 0) : std::string();
    {
        const QSignalBlocker blocker(designList_);
        SelectName(designList_, designName);
    }
    DesignChosen();
    ShowFigures();
}

void CGroupDlg::SetFields()
{
    shipsEdit_->setText(FormatIntField(ships));
    driveTechEdit_->setText(FormatRealField(driveTech));
    weaponTechEdit_->setText(FormatRealField(weaponTech));
    shieldTechEdit_->setText(FormatRealField(shieldTech));
    cargoTechEdit_->setText(FormatRealField(cargoTech));
    cargoCarriedEdit_->setText(FormatRealField(cargoCarried));
    {
        const QSignalBlocker raceBlocker(raceList_);
        const QSignalBlocker designBlocker(designList_);
        SelectName(raceList_, raceName);
        SelectName(designList_, designName);
    }
}

bool CGroupDlg::ReadFields()
{
    CFieldReader reader(this);
    reader.Real(cargoCarriedEdit_, cargoCarried);
    reader.Real(cargoTechEdit_, cargoTech);
    reader.Real(driveTechEdit_, driveTech);
    // A group of no ships stays a placeholder; fewer would take ships from its race.
    reader.Int(shipsEdit_, ships, 0, std::numeric_limits<int>::max());
    reader.Real(shieldTechEdit_, shieldTech);
    reader.Real(weaponTechEdit_, weaponTech);
    if (!reader.Ok())
        return false;
    raceName = SelectedName(raceList_);
    designName = SelectedName(designList_);
    return true;
}

// The designs of the race, in place of those of the race shown before.
void CGroupDlg::FillDesigns()
{
    const QSignalBlocker blocker(designList_);
    ShowDesigns(designList_, battle_.ShipTypes(), raceName);
}

void CGroupDlg::DesignChosen()
{
    if (designList_->currentIndex() >= 0)
        designName = SelectedName(designList_);
    const CShipType* type = ChosenDesign();
    if (type == nullptr)
        return;
    const CShipDesign& design = type->Get();
    drive = design.drive;
    attacks = design.attacks;
    weapons = design.weapons;
    shields = design.shields;
    cargo = design.cargo;
    ShowFigures();
}

void CGroupDlg::RaceChosen()
{
    if (raceList_->currentIndex() >= 0)
        raceName = SelectedName(raceList_);
    FillDesigns();
    {
        const QSignalBlocker blocker(designList_);
        designList_->setCurrentIndex(designList_->count() > 0 ? 0 : -1);
    }
    DesignChosen();
    // Fields typed but not yet read back show their stored values again.
    SetControls();
}

void CGroupDlg::Copy()
{
    newGroup = true;
    raceList_->setEnabled(true);
    setWindowTitle(TitleFor(true));
}

QString CGroupDlg::TitleFor(bool newGroup)
{
    return newGroup ? tr("New Battle Group") : tr("Edit Battle Group");
}

void CGroupDlg::Recalculate()
{
    const double mass =
        DesignMass(EditorWeaponsMass(attacks, weapons), shields, cargo, drive, MassOrder::CargoFirst);
    double carriedMass = mass;
    if (cargoTech > 0)
        carriedMass = cargoCarried / cargoTech + mass;
    defence = Defence(shieldTech, shields, carriedMass, kCubeRootExponent);
    SetValueText(kDrive, FormatFixed(drive, 2));
    SetValueText(kAttacks, QString::number(attacks));
    SetValueText(kWeapons, FormatFixed(weapons, 2));
    SetValueText(kShields, FormatFixed(shields, 2));
    SetValueText(kCargo, FormatFixed(cargo, 2));
    SetValueText(kDefence, FormatFixed(defence, 3));
    SetValueText(kAttack, FormatFixed(Attack(weaponTech, weapons), 3));
    SetValueText(kCapacity, FormatFixed(cargoTech * CargoCapacity(cargo), 3));
}

void CGroupDlg::accept()
{
    if (!ReadFields())
        return;
    // The figures of the last key may predate fields that only OK has read: the group
    // gets the defence of the values it is given.
    ShowFigures();
    if (!battle_.FindRace(raceName)) {
        ShowDialogMessage(
            this, tr("The battle has no race to own the group. Add a race with Forces > Races first."));
        raceList_->setFocus();
        return;
    }
    if (ChosenDesign() == nullptr) {
        const QString race = QString::fromStdString(raceName);
        ShowDialogMessage(
            this, designList_->count() == 0
                      ? tr("The race %1 has no ship design. Add one with Forces > Ships first.").arg(race)
                      : tr("The race %1 has no ship design %2. Please choose another ship type.")
                            .arg(race, QString::fromStdString(designName)));
        designList_->setFocus();
        return;
    }
    QDialog::accept();
}

std::optional<CGroupSelection> EditGroup(CBattle& battle, bool newGroup, int race, int group,
                                         CMessageSink& messages, QWidget* parent)
{
    CGroupDlg dialog(battle, newGroup, parent);
    if (!newGroup) {
        const CRaceTable& races = battle.Races();
        if (race < 0 || race >= races.raceCount || group < 0 || group >= races.races[race]->groupCount)
            return std::nullopt;
        const CRace& owner = *races.races[race];
        const CGroup& edited = *owner.groups[group];
        const CShipDesign& design = edited.type->Get();
        dialog.raceName = owner.name;
        dialog.designName = design.name;
        dialog.drive = design.drive;
        dialog.attacks = design.attacks;
        dialog.weapons = design.weapons;
        dialog.shields = design.shields;
        dialog.cargo = design.cargo;
        dialog.driveTech = edited.driveTech;
        dialog.weaponTech = edited.weaponsTech;
        dialog.shieldTech = edited.shieldsTech;
        dialog.cargoTech = edited.cargoTech;
        dialog.ships = edited.ships;
        dialog.cargoCarried = edited.cargoQuantity;
    }
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;

    CGroupValues values;
    values.ships = dialog.ships;
    values.typeName = dialog.designName;
    values.driveTech = dialog.driveTech;
    values.weaponsTech = dialog.weaponTech;
    values.shieldsTech = dialog.shieldTech;
    values.cargoTech = dialog.cargoTech;
    values.cargoQuantity = dialog.cargoCarried;
    if (dialog.newGroup) {
        values.cargoType.emplace(1, '-');
        const std::optional<int> owner = battle.FindRace(dialog.raceName);
        if (!owner)
            return std::nullopt;
        const std::optional<int> added = battle.CreateGroup(*owner, values, messages);
        if (!added)
            return std::nullopt;
        return CGroupSelection{*owner, *added};
    }
    // The group keeps its cargo type; only a change of its values restarts its figures.
    battle.SetGroup(race, group, values, dialog.defence);
    return CGroupSelection{race, group};
}
