/*
 * Builds the form in the constructor, then keeps three things in step: the fields, the edited
 * design_ with its tech_ levels, and the figures worked out from both. Choosing a race refills the
 * design list and goes on to choosing a design, which loads the battle's values into the fields.
 * Typing runs the other way, from the fields into design_ and tech_ and on to the figures. Only
 * accept() copies design_ into result_, so nothing edited shows outside before OK.
 */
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
#include "dialogs/fieldexchange.h"
#include "dialogs/namelists.h"
#include "forces/shipmath.h"

namespace {

// Upper bound handed to the field reader, as a double for the real fields and cast to int for the
// attacks.
constexpr double kMaxValue = 10000;
constexpr int kMaxNameLength = 20;

} // namespace

// Keeps a reference to the battle, which must outlive the dialog. The design shown may be null and
// is read only here.
CShipDesignDlg::CShipDesignDlg(const CBattle& battle, const CShipType* shown, QWidget* parent)
    : QDialog(parent), battle_(battle)
{
    // Race and name are enough: DesignChosen looks the design up in the battle by these two and
    // takes its numbers from there.
    if (shown != nullptr) {
        design_.race = shown->race;
        design_.name = shown->name;
    }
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
    // Rows 0 and 1 hold the two lists and row 2 the Tech heading, so the value rows start at 3.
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
            // The ampersand only marks the shortcut key, so it is dropped from the spoken name:
            // "&Drive" gives "Drive tech".
            row.tech->setAccessibleName(tr("%1 tech").arg(QString(row.text).remove('&')));
        }
        if (row.derived != nullptr) {
            QLabel* derived = t.ValueLabel(row.derived, row.derivedName);
            valueLabels_[row.derivedIndex] = derived;
            values->addWidget(derived, kFirstRow + r, 3);
        }
    }

    // Mass, speed and shield of one ship, empty and with a full hold.
    auto* ship = new QVBoxLayout;
    // Each name stands at the same position as its index and its text in texts below (mass, speed,
    // shield); reordering one alone would put a figure under the wrong caption.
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
            valueLabels_[box.indices[i]] = value;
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

    // From here on a change of either list's index runs its slot, so the first fill below has to
    // mind which signals it lets out.
    connect(raceList_, &QComboBox::currentIndexChanged, this, &CShipDesignDlg::RaceChosen);
    connect(designBox_, &QComboBox::currentIndexChanged, this, &CShipDesignDlg::DesignChosen);
    // The name box is not among the followed fields: a typed name reaches design_ with the next
    // ReadFields, at the latest on OK.
    followed_.Follow({driveEdit_, attacksEdit_, weaponsEdit_, shieldsEdit_, cargoEdit_, driveTechEdit_,
                      weaponTechEdit_, shieldTechEdit_, cargoTechEdit_},
                     this, [this] { FieldTyped(); });
    connect(okButton_, &QPushButton::clicked, this, &CShipDesignDlg::accept);
    connect(cancelButton_, &QPushButton::clicked, this, &CShipDesignDlg::reject);

    SetFields();
    // Copied first, because RaceChosen selects the race's first design and DesignChosen then
    // overwrites design_.name.
    const std::string shownName = design_.name;
    {
        // Filling the list would call RaceChosen for passing states; it is called once below, when
        // the right race is selected.
        const QSignalBlocker blocker(raceList_);
        ShowRaces(raceList_, battle_.Races());
        if (!design_.race.empty())
            SelectName(raceList_, design_.race);
    }
    RaceChosen();
    // Opened on a design of the race: its values, as when it is chosen from the list.
    if (!shownName.empty())
        SelectName(designBox_, shownName);
    ShowFigures();
}

// Writes design_ and tech_ into the fields and leaves both unchanged.
void CShipDesignDlg::SetFields()
{
    followed_.Set([this] {
        driveEdit_->setText(FormatRealField(design_.drive));
        attacksEdit_->setText(FormatIntField(design_.attacks));
        weaponsEdit_->setText(FormatRealField(design_.weapons));
        shieldsEdit_->setText(FormatRealField(design_.shields));
        cargoEdit_->setText(FormatRealField(design_.cargo));
        driveTechEdit_->setText(FormatRealField(tech_.drive));
        weaponTechEdit_->setText(FormatRealField(tech_.weapons));
        shieldTechEdit_->setText(FormatRealField(tech_.shields));
        cargoTechEdit_->setText(FormatRealField(tech_.cargo));
        {
            // A change of the race list would call RaceChosen, which selects the first design and
            // comes back here through DesignChosen.
            const QSignalBlocker blocker(raceList_);
            SelectName(raceList_, design_.race);
        }
        // Sets the text only: the list's index stays, so DesignChosen does not run again.
        designBox_->setEditText(QString::fromStdString(design_.name));
    });
}

// Reads straight into design_ and tech_, so after a failure they may hold a mix of new and earlier
// values. That suits the preview, and accept() goes no further on false.
bool CShipDesignDlg::ReadFields()
{
    CFieldReader reader(this);
    reader.Real(driveEdit_, design_.drive, 0, kMaxValue);
    reader.Int(attacksEdit_, design_.attacks, 0, static_cast<int>(kMaxValue));
    reader.Real(cargoEdit_, design_.cargo);
    reader.Real(shieldsEdit_, design_.shields, 0, kMaxValue);
    reader.Real(weaponsEdit_, design_.weapons, 0, kMaxValue);
    // The race is taken only while the design's values above have read well.
    if (reader.Ok())
        design_.race = SelectedName(raceList_);
    reader.Real(cargoTechEdit_, tech_.cargo, 0, kMaxValue);
    reader.Real(driveTechEdit_, tech_.drive, 0, kMaxValue);
    reader.Real(shieldTechEdit_, tech_.shields, 0, kMaxValue);
    reader.Real(weaponTechEdit_, tech_.weapons, 0, kMaxValue);
    std::string typed;
    // An empty name passes here, since this runs while the player types in other fields; accept()
    // is what refuses it.
    if (!reader.Name(designBox_->lineEdit(), typed, kMaxNameLength, CFieldReader::EmptyName::Allowed))
        return false;
    // A name taken from the list keeps the model's bytes, even where they are no UTF-8.
    const int chosen = designBox_->currentIndex();
    // Typing leaves the index where it was, so the index alone does not prove a choice. With
    // "Scout" chosen and "Scout2" typed, the index still points to "Scout", the texts differ, and
    // the typed name counts.
    const bool fromList = chosen >= 0 && designBox_->currentText() == designBox_->itemText(chosen);
    design_.name = fromList ? NameAt(designBox_, chosen) : typed;
    return true;
}

void CShipDesignDlg::FieldTyped()
{
    // A failing field has been reported; the figures follow what could be read.
    ReadFields();
    ShowFigures();
}

// Also called directly by the constructor. Without any race in the list, design_.race keeps its
// value.
void CShipDesignDlg::RaceChosen()
{
    if (raceList_->currentIndex() >= 0)
        design_.race = SelectedName(raceList_);
    {
        // Clearing and filling move the index; blocked, they cannot load a design halfway, and the
        // one call below does it.
        const QSignalBlocker blocker(designBox_);
        ShowDesigns(designBox_, battle_.ShipTypes(), design_.race);
        // For a race without designs the index becomes -1, which empties the name box; SetFields
        // then puts the name in design_ back.
        designBox_->setCurrentIndex(designBox_->count() > 0 ? 0 : -1);
    }
    DesignChosen();
}

// Replaces the whole design_ when the battle has one of this name and race. Otherwise the values
// stay, so a design can be carried over to a race that has none. The tech levels are kept in both
// cases.
void CShipDesignDlg::DesignChosen()
{
    if (designBox_->currentIndex() >= 0)
        design_.name = SelectedName(designBox_);
    if (const CShipType* type = battle_.FindShipType(design_.name, design_.race))
        design_ = type->Get();
    SetFields();
    ShowFigures();
}

// Works from design_ and tech_, not from the fields, so callers bring these up to date first.
void CShipDesignDlg::ShowFigures()
{
    const double mass = DesignMass(EditorWeaponsMass(design_.attacks, design_.weapons), design_.shields,
                                   design_.cargo, design_.drive, MassOrder::ShieldsFirst);
    const double capacity = CargoCapacity(design_.cargo);
    // The load weighs the capacity before cargo tech, while the capacity shown is multiplied by
    // it: with a capacity of 10 and cargo tech 2, the loaded mass grows by 10 and the label shows
    // 20.
    const double loadedMass = capacity + mass;
    // Shares its indices with valueLabels_. A new figure needs a value here and a label in the
    // constructor, or the loop below reads an unset number or a null label.
    double values[kValueLabels];
    values[kUnloadedMass] = mass;
    values[kLoadedMass] = loadedMass;
    values[kUnloadedSpeed] = Speed(tech_.drive, design_.drive, mass);
    values[kLoadedSpeed] = Speed(tech_.drive, design_.drive, loadedMass);
    values[kUnloadedShield] = Defence(tech_.shields, design_.shields, mass, kCubeRootExponent);
    values[kLoadedShield] = Defence(tech_.shields, design_.shields, loadedMass, kCubeRootExponent);
    values[kAttack] = Attack(tech_.weapons, design_.weapons);
    values[kCapacity] = tech_.cargo * capacity;
    for (int i = 0; i < kValueLabels; ++i)
        ShowValue(valueLabels_[i], FormatFixed(values[i], 3));
}

// Each refusal returns with the dialog still open and result_ untouched; a missing name or race
// also moves the focus to the list concerned.
void CShipDesignDlg::accept()
{
    if (!ReadFields())
        return;
    // A nameless design would be saved as a row that reads back as another design.
    if (design_.name.empty()) {
        ShowDialogMessage(this, tr("Please enter a name for the design."));
        designBox_->setFocus();
        return;
    }
    if (!battle_.FindRace(design_.race)) {
        ShowDialogMessage(
            this, tr("The battle has no race to own the design. Add a race with Forces > Races first."));
        raceList_->setFocus();
        return;
    }
    // Set before the base call, which ends the dialog and signals its acceptance, so that whoever
    // reacts finds the result in place.
    result_ = design_;
    QDialog::accept();
}
