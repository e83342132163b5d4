#include "dialogs/groupdlg.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <limits>

#include "dialogs/dialogtemplate.h"
#include "dialogs/editors.h"
#include "dialogs/fieldexchange.h"
#include "dialogs/namelists.h"
#include "model/battle.h"
#include "model/shipmath.h"

CGroupDlg::CGroupDlg(CBattle& battle, bool isNew, QWidget* parent)
    : CEditorDialog(kValueLabels, parent), newGroup(isNew), battle_(battle)
{
    const CDialogTemplate t(this, QStringLiteral("Edit Battle Group"), 297, 214);
    t.GroupBox(QStringLiteral("Basic Group Data"), 17, 6, 191, 82);
    t.Label(QStringLiteral("Race"), 28, 22, 22, 7);
    raceList_ = t.DropDownList("race", 80, 22, 115, 61);
    t.Label(QStringLiteral("Ship Type"), 28, 42, 37, 10);
    designList_ = t.DropDownList("shipType", 80, 40, 115, 69);
    t.Label(QStringLiteral("Number of Ships"), 28, 65, 55, 10);
    shipsEdit_ = t.Edit("ships", 95, 63, 54, 12);
    t.GroupBox(QStringLiteral("Ship Data"), 16, 98, 235, 100);
    t.Label(QStringLiteral("Tech"), 115, 110, 27, 7);
    t.Label(QStringLiteral("Drive"), 31, 124, 30, 7);
    SetValueLabel(kDrive, t.ValueLabel("drive", QStringLiteral("1.0"), 71, 124, 30, 7));
    driveTechEdit_ = t.Edit("driveTech", 109, 122, 40, 12);
    t.Label(QStringLiteral("Attacks"), 31, 138, 30, 7);
    SetValueLabel(kAttacks, t.ValueLabel("attacks", QStringLiteral("1.0"), 71, 138, 30, 7));
    t.Label(QStringLiteral("Weapon"), 31, 152, 30, 11);
    SetValueLabel(kWeapons, t.ValueLabel("weapons", QStringLiteral("1.0"), 71, 152, 30, 7));
    weaponTechEdit_ = t.Edit("weaponTech", 109, 149, 40, 12);
    SetValueLabel(kAttack, t.ValueLabel("attack", QStringLiteral("Static"), 158, 151, 30, 7));
    t.Label(QStringLiteral("Shields"), 31, 166, 30, 7);
    SetValueLabel(kShields, t.ValueLabel("shields", QStringLiteral("1.0"), 71, 166, 30, 7));
    shieldTechEdit_ = t.Edit("shieldTech", 109, 163, 40, 12);
    SetValueLabel(kDefence, t.ValueLabel("defence", QStringLiteral("Static"), 158, 165, 30, 7));
    t.Label(QStringLiteral("Cargo"), 31, 180, 30, 11);
    SetValueLabel(kCargo, t.ValueLabel("cargo", QStringLiteral("1.0"), 71, 180, 30, 7));
    cargoTechEdit_ = t.Edit("cargoTech", 109, 178, 40, 12);
    SetValueLabel(kCapacity, t.ValueLabel("cargoCapacity", QStringLiteral("Static"), 158, 181, 30, 7));
    t.Label(QStringLiteral("Cargo Carried"), 196, 158, 26, 17);
    cargoCarriedEdit_ = t.Edit("cargoCarried", 196, 178, 40, 12);
    copyButton_ = t.Button("copy", QStringLiteral("Copy"), 228, 12, 50, 14);
    okButton_ = t.Button("ok", QStringLiteral("OK"), 228, 60, 50, 14);
    cancelButton_ = t.Button("cancel", QStringLiteral("Cancel"), 228, 78, 50, 14);
    okButton_->setDefault(true);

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

CShipType* CGroupDlg::ChosenDesign() const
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
    std::string name, race;
    type->Get(name, race, drive, attacks, weapons, shields, cargo);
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
}

void CGroupDlg::Recalculate()
{
    const double mass = EditorWeaponsMass(attacks, weapons) + cargo + shields + drive;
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
    if (battle_.FindRace(raceName) == -1) {
        ShowDialogMessage(this, QStringLiteral("The battle has no race to own the group. "
                                               "Add a race with Forces > Races first."));
        raceList_->setFocus();
        return;
    }
    if (ChosenDesign() == nullptr) {
        const QString race = QString::fromStdString(raceName);
        ShowDialogMessage(this, designList_->count() == 0
                                    ? QStringLiteral("The race %1 has no ship design. "
                                                     "Add one with Forces > Ships first.")
                                          .arg(race)
                                    : QStringLiteral("The race %1 has no ship design %2. "
                                                     "Please choose another ship type.")
                                          .arg(race, QString::fromStdString(designName)));
        designList_->setFocus();
        return;
    }
    QDialog::accept();
}

int EditGroup(CBattle& battle, bool newGroup, int race, int group, QWidget* parent)
{
    CGroupDlg dialog(battle, newGroup, parent);
    CGroup* edited = nullptr;
    if (!newGroup) {
        CRaceTable& races = battle.Races();
        if (race < 0 || race >= races.raceCount || group < 0 || group >= races.races[race]->groupCount)
            return 0;
        const CRace& owner = *races.races[race];
        edited = owner.groups[group].get();
        std::string typeRace;
        dialog.raceName = owner.name;
        edited->type->Get(dialog.designName, typeRace, dialog.drive, dialog.attacks, dialog.weapons,
                          dialog.shields, dialog.cargo);
        dialog.driveTech = edited->driveTech;
        dialog.weaponTech = edited->weaponsTech;
        dialog.shieldTech = edited->shieldsTech;
        dialog.cargoTech = edited->cargoTech;
        dialog.ships = edited->ships;
        dialog.cargoCarried = edited->cargoQuantity;
    }
    if (dialog.exec() != QDialog::Accepted)
        return 0;

    if (dialog.newGroup) {
        battle.CreateGroup(battle.FindRace(dialog.raceName), dialog.ships, dialog.designName,
                           dialog.driveTech, dialog.weaponTech, dialog.shieldTech, dialog.cargoTech, "-",
                           dialog.cargoCarried);
        return 1;
    }
    edited->typeName = dialog.designName;
    edited->type = dialog.ChosenDesign();
    edited->driveTech = dialog.driveTech;
    edited->weaponsTech = dialog.weaponTech;
    edited->shieldsTech = dialog.shieldTech;
    edited->cargoTech = dialog.cargoTech;
    edited->ships = dialog.ships;
    edited->left = dialog.ships;
    edited->sumLeft = 0;
    edited->cargoQuantity = dialog.cargoCarried;
    edited->defence = dialog.defence;
    return 1;
}
