#include "dialogs/shipdesigndlg.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>

#include "dialogs/dialogtemplate.h"
#include "dialogs/editors.h"
#include "dialogs/fieldexchange.h"
#include "dialogs/namelists.h"
#include "model/battle.h"
#include "model/shipmath.h"

namespace {

constexpr double kMaxValue = 10000;
constexpr int kMaxNameLength = 20;

} // namespace

CShipDesignDlg::CShipDesignDlg(CBattle& battle, QWidget* parent)
    : CEditorDialog(kValueLabels, parent), battle_(battle)
{
    const CDialogTemplate t(this, QStringLiteral("Ship Design"), 281, 194);
    t.RightLabel(QStringLiteral("Race"), 28, 11, 25, 7);
    raceList_ = t.DropDownList("race", 58, 8, 106, 92);
    t.Label(QStringLiteral("Ship Type"), 22, 30, 33, 9);
    designBox_ = t.DropDownList("shipType", 59, 27, 107, 78, true);
    t.Label(QStringLiteral("Tech"), 114, 46, 23, 10);
    t.Label(QStringLiteral("Drive"), 22, 62, 30, 7);
    driveEdit_ = t.Edit("drive", 58, 59, 40, 14);
    driveTechEdit_ = t.Edit("driveTech", 105, 59, 40, 14);
    t.Label(QStringLiteral("Attacks"), 22, 81, 30, 7);
    attacksEdit_ = t.Edit("attacks", 58, 78, 40, 14);
    t.Label(QStringLiteral("Weapon"), 22, 98, 30, 10);
    weaponsEdit_ = t.Edit("weapons", 58, 96, 40, 14);
    weaponTechEdit_ = t.Edit("weaponTech", 105, 96, 40, 14);
    SetValueLabel(kAttack, t.ValueLabel("attack", QStringLiteral("Static"), 151, 100, 30, 7));
    t.Label(QStringLiteral("Shield"), 22, 117, 30, 7);
    shieldsEdit_ = t.Edit("shields", 58, 114, 40, 14);
    shieldTechEdit_ = t.Edit("shieldTech", 105, 114, 40, 14);
    t.Label(QStringLiteral("Cargo"), 22, 134, 30, 10);
    cargoEdit_ = t.Edit("cargo", 58, 132, 40, 14);
    cargoTechEdit_ = t.Edit("cargoTech", 105, 132, 40, 14);
    SetValueLabel(kCapacity, t.ValueLabel("cargoCapacity", QStringLiteral("Static"), 151, 135, 30, 7));
    t.GroupBox(QStringLiteral("Unloaded"), 183, 47, 79, 53);
    t.Label(QStringLiteral("Mass"), 189, 60, 23, 8);
    SetValueLabel(kUnloadedMass, t.ValueLabel("unloadedMass", QStringLiteral("Static"), 220, 60, 30, 8));
    t.Label(QStringLiteral("Speed"), 189, 72, 27, 12);
    SetValueLabel(kUnloadedSpeed, t.ValueLabel("unloadedSpeed", QStringLiteral("Static"), 220, 72, 30, 7));
    t.Label(QStringLiteral("Shield"), 189, 84, 26, 10);
    SetValueLabel(kUnloadedShield, t.ValueLabel("unloadedShield", QStringLiteral("Static"), 220, 84, 30, 7));
    t.GroupBox(QStringLiteral("Loaded"), 183, 103, 79, 53);
    t.Label(QStringLiteral("Mass"), 189, 116, 23, 8);
    SetValueLabel(kLoadedMass, t.ValueLabel("loadedMass", QStringLiteral("Static"), 220, 116, 30, 8));
    t.Label(QStringLiteral("Speed"), 189, 128, 28, 11);
    SetValueLabel(kLoadedSpeed, t.ValueLabel("loadedSpeed", QStringLiteral("Static"), 220, 128, 30, 7));
    t.Label(QStringLiteral("Shield"), 189, 142, 25, 11);
    SetValueLabel(kLoadedShield, t.ValueLabel("loadedShield", QStringLiteral("Static"), 220, 142, 30, 7));
    okButton_ = t.Button("ok", QStringLiteral("OK"), 85, 169, 50, 14);
    cancelButton_ = t.Button("cancel", QStringLiteral("Cancel"), 146, 169, 50, 14);
    okButton_->setDefault(true);

    SetKeyboardOrder({raceList_, driveEdit_, driveTechEdit_, attacksEdit_, weaponsEdit_, weaponTechEdit_,
                      shieldsEdit_, shieldTechEdit_, cargoEdit_, cargoTechEdit_, okButton_, cancelButton_,
                      designBox_});

    connect(raceList_, &QComboBox::currentIndexChanged, this, &CShipDesignDlg::RaceChosen);
    connect(designBox_, &QComboBox::currentIndexChanged, this, &CShipDesignDlg::DesignChosen);
    FollowFields({driveEdit_, attacksEdit_, weaponsEdit_, shieldsEdit_, cargoEdit_, driveTechEdit_,
                  weaponTechEdit_, shieldTechEdit_, cargoTechEdit_});
    connect(okButton_, &QPushButton::clicked, this, &CShipDesignDlg::accept);
    connect(cancelButton_, &QPushButton::clicked, this, &CShipDesignDlg::reject);
}

void CShipDesignDlg::OnInitDialog()
{
    SetControls();
    {
        const QSignalBlocker blocker(raceList_);
        ShowRaces(raceList_, battle_.Races());
    }
    RaceChosen();
    ShowFigures();
}

void CShipDesignDlg::SetFields()
{
    driveEdit_->setText(FormatRealField(drive));
    attacksEdit_->setText(FormatIntField(attacks));
    weaponsEdit_->setText(FormatRealField(weapons));
    shieldsEdit_->setText(FormatRealField(shields));
    cargoEdit_->setText(FormatRealField(cargo));
    driveTechEdit_->setText(FormatRealField(driveTech));
    weaponTechEdit_->setText(FormatRealField(weaponTech));
    shieldTechEdit_->setText(FormatRealField(shieldTech));
    cargoTechEdit_->setText(FormatRealField(cargoTech));
    {
        const QSignalBlocker blocker(raceList_);
        SelectName(raceList_, raceName);
    }
    designBox_->setEditText(QString::fromStdString(designName));
}

bool CShipDesignDlg::ReadFields()
{
    CFieldReader reader(this);
    reader.Real(driveEdit_, drive, 0, kMaxValue);
    reader.Int(attacksEdit_, attacks, 0, static_cast<int>(kMaxValue));
    reader.Real(cargoEdit_, cargo);
    reader.Real(shieldsEdit_, shields, 0, kMaxValue);
    reader.Real(weaponsEdit_, weapons, 0, kMaxValue);
    if (reader.Ok())
        raceName = SelectedName(raceList_);
    reader.Real(cargoTechEdit_, cargoTech, 0, kMaxValue);
    reader.Real(driveTechEdit_, driveTech, 0, kMaxValue);
    reader.Real(shieldTechEdit_, shieldTech, 0, kMaxValue);
    reader.Real(weaponTechEdit_, weaponTech, 0, kMaxValue);
    std::string typed;
    if (!reader.Name(designBox_->lineEdit(), typed, kMaxNameLength, CFieldReader::EmptyName::Allowed))
        return false;
    // A name taken from the list keeps the model's bytes, even where they are no UTF-8.
    const int chosen = designBox_->currentIndex();
    const bool fromList = chosen >= 0 && designBox_->currentText() == designBox_->itemText(chosen);
    designName = fromList ? NameAt(designBox_, chosen) : typed;
    return true;
}

void CShipDesignDlg::RaceChosen()
{
    if (raceList_->currentIndex() >= 0)
        raceName = SelectedName(raceList_);
    {
        const QSignalBlocker blocker(designBox_);
        ShowDesigns(designBox_, battle_.ShipTypes(), raceName);
        designBox_->setCurrentIndex(designBox_->count() > 0 ? 0 : -1);
    }
    DesignChosen();
}

void CShipDesignDlg::DesignChosen()
{
    if (designBox_->currentIndex() >= 0)
        designName = SelectedName(designBox_);
    if (const CShipType* type = battle_.FindShipType(designName, raceName)) {
        const CShipDesign& design = type->Get();
        designName = design.name;
        drive = design.drive;
        attacks = design.attacks;
        weapons = design.weapons;
        shields = design.shields;
        cargo = design.cargo;
    }
    SetControls();
    ShowFigures();
}

void CShipDesignDlg::Recalculate()
{
    const double mass = EditorWeaponsMass(attacks, weapons) + shields + cargo + drive;
    const double capacity = CargoCapacity(cargo);
    const double loadedMass = capacity + mass;
    double values[kValueLabels];
    values[kUnloadedMass] = mass;
    values[kLoadedMass] = loadedMass;
    values[kUnloadedSpeed] = Speed(driveTech, drive, mass);
    values[kLoadedSpeed] = Speed(driveTech, drive, loadedMass);
    values[kUnloadedShield] = Defence(shieldTech, shields, mass, kCubeRootExponent);
    values[kLoadedShield] = Defence(shieldTech, shields, loadedMass, kCubeRootExponent);
    values[kAttack] = Attack(weaponTech, weapons);
    values[kCapacity] = cargoTech * capacity;
    for (int i = 0; i < kValueLabels; ++i)
        SetValueText(i, FormatFixed(values[i], 3));
}

void CShipDesignDlg::accept()
{
    if (!ReadFields())
        return;
    // A nameless design would be saved as a row that reads back as another design.
    if (designName.empty()) {
        ShowDialogMessage(this, tr("Please enter a name for the design."));
        designBox_->setFocus();
        return;
    }
    if (battle_.FindRace(raceName) == -1) {
        ShowDialogMessage(this, QStringLiteral("The battle has no race to own the design. "
                                               "Add a race with Forces > Races first."));
        raceList_->setFocus();
        return;
    }
    QDialog::accept();
}

void EditShipDesign(CBattle& battle, QWidget* parent)
{
    CShipDesignDlg dialog(battle, parent);
    if (dialog.exec() != QDialog::Accepted)
        return;
    battle.AddShipType(CShipDesign{dialog.designName, dialog.raceName, dialog.drive, dialog.attacks,
                                   dialog.weapons, dialog.shields, dialog.cargo});
}
