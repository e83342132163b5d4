#include "dialogs/shipdesigndlg.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <iterator>

#include "battle/battle.h"
#include "dialogs/dialogtemplate.h"
#include "dialogs/editors.h"
#include "dialogs/fieldexchange.h"
#include "dialogs/namelists.h"
#include "forces/shipmath.h"

namespace {

constexpr double kMaxValue = 10000;
constexpr int kMaxNameLength = 20;

} // namespace

CShipDesignDlg::CShipDesignDlg(CBattle& battle, QWidget* parent)
    : CEditorDialog(kValueLabels, parent), battle_(battle)
{
    const CDialogTemplate t(this, tr("Ship Design"));
    raceList_ = t.DropDownList("race", 106, 11);
    designBox_ = t.DropDownList("shipType", 107, 9, true);

    // The design's values and the tech levels of its ships, and what they give.
    driveEdit_ = t.Edit("drive", 40);
    driveTechEdit_ = t.Edit("driveTech", 40);
    attacksEdit_ = t.Edit("attacks", 40);
    weaponsEdit_ = t.Edit("weapons", 40);
    weaponTechEdit_ = t.Edit("weaponTech", 40);
    shieldsEdit_ = t.Edit("shields", 40);
    shieldTechEdit_ = t.Edit("shieldTech", 40);
    cargoEdit_ = t.Edit("cargo", 40);
    cargoTechEdit_ = t.Edit("cargoTech", 40);
    auto* values = new QGridLayout;
    values->addWidget(t.Label(tr("&Race"), raceList_), 0, 0);
    values->addWidget(raceList_, 0, 1, 1, 3);
    values->addWidget(t.Label(tr("Ship &Type"), designBox_), 1, 0);
    values->addWidget(designBox_, 1, 1, 1, 3);
    constexpr int kFirstRow = 3;
    values->addWidget(t.Label(tr("Tech")), kFirstRow - 1, 2);
    struct Row {
        QString text;
        QLineEdit* value;
        QLineEdit* tech;
        const char* derived;
        int derivedIndex;
        QString derivedName;
    };
    const Row rows[] = {
        {tr("&Drive"), driveEdit_, driveTechEdit_, nullptr, 0, {}},
        {tr("&Attacks"), attacksEdit_, nullptr, nullptr, 0, {}},
        {tr("&Weapon"), weaponsEdit_, weaponTechEdit_, "attack", kAttack, tr("Attack")},
        {tr("&Shield"), shieldsEdit_, shieldTechEdit_, nullptr, 0, {}},
        {tr("&Cargo"), cargoEdit_, cargoTechEdit_, "cargoCapacity", kCapacity, tr("Cargo capacity")},
    };
    for (int r = 0; r < static_cast<int>(std::size(rows)); ++r) {
        const Row& row = rows[r];
        values->addWidget(t.Label(row.text, row.value), kFirstRow + r, 0);
        values->addWidget(row.value, kFirstRow + r, 1);
        if (row.tech != nullptr) {
            values->addWidget(row.tech, kFirstRow + r, 2);
            row.tech->setAccessibleName(tr("%1 tech").arg(QString(row.text).remove('&')));
        }
        if (row.derived != nullptr) {
            QLabel* derived = t.ValueLabel(row.derived, row.derivedName);
            SetValueLabel(row.derivedIndex, derived);
            values->addWidget(derived, kFirstRow + r, 3);
        }
    }

    // Mass, speed and shield of one ship, empty and with a full hold.
    auto* ship = new QVBoxLayout;
    const struct {
        QString title;
        const char* names[3];
        int indices[3];
    } boxes[] = {{tr("Unloaded"),
                  {"unloadedMass", "unloadedSpeed", "unloadedShield"},
                  {kUnloadedMass, kUnloadedSpeed, kUnloadedShield}},
                 {tr("Loaded"),
                  {"loadedMass", "loadedSpeed", "loadedShield"},
                  {kLoadedMass, kLoadedSpeed, kLoadedShield}}};
    for (const auto& box : boxes) {
        QGroupBox* group = t.GroupBox(box.title);
        auto* form = new QFormLayout(group);
        const QString texts[] = {tr("Mass"), tr("Speed"), tr("Shield")};
        for (int i = 0; i < 3; ++i) {
            QLabel* value = t.ValueLabel(box.names[i], tr("%1 %2").arg(box.title, texts[i].toLower()));
            SetValueLabel(box.indices[i], value);
            form->addRow(texts[i], value);
        }
        ship->addWidget(group);
    }
    ship->addStretch();

    okButton_ = t.Button("ok", tr("OK"));
    cancelButton_ = t.Button("cancel", tr("Cancel"));
    okButton_->setDefault(true);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(okButton_);
    buttons->addWidget(cancelButton_);
    buttons->addStretch();
    auto* layout = new QGridLayout;
    layout->addLayout(values, 0, 0);
    layout->addLayout(ship, 0, 1);
    layout->addLayout(buttons, 1, 0, 1, 2);
    t.SetLayout(layout);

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
    const std::string shown = designName;
    {
        const QSignalBlocker blocker(raceList_);
        ShowRaces(raceList_, battle_.Races());
        if (!raceName.empty())
            SelectName(raceList_, raceName);
    }
    RaceChosen();
    // Opened on a design of the race: its values, as when it is chosen from the list.
    if (!shown.empty())
        SelectName(designBox_, shown);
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
    const double mass =
        DesignMass(EditorWeaponsMass(attacks, weapons), shields, cargo, drive, MassOrder::ShieldsFirst);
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
    if (!battle_.FindRace(raceName)) {
        ShowDialogMessage(
            this, tr("The battle has no race to own the design. Add a race with Forces > Races first."));
        raceList_->setFocus();
        return;
    }
    QDialog::accept();
}

void EditShipDesign(CBattle& battle, QWidget* parent, const CShipType* shown)
{
    CShipDesignDlg dialog(battle, parent);
    if (shown != nullptr) {
        dialog.raceName = shown->race;
        dialog.designName = shown->name;
    }
    if (dialog.exec() != QDialog::Accepted)
        return;
    battle.AddShipType(CShipDesign{dialog.designName, dialog.raceName, dialog.drive, dialog.attacks,
                                   dialog.weapons, dialog.shields, dialog.cargo});
}
