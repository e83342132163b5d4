#pragma once

#include <string>

#include "dialogs/editordialog.h"

class CBattle;
class CShipType;
class QComboBox;
class QLineEdit;
class QPushButton;

// "Edit Battle Group", or "New Battle Group": the race, design, number of ships, technology levels and cargo
// of one group, with the design's values and the attack, defence and cargo capacity
// of one ship shown while the player types. Copy turns the editing of a group into
// the making of a new one.
class CGroupDlg : public CEditorDialog {
    Q_OBJECT

public:
    CGroupDlg(CBattle& battle, bool newGroup, QWidget* parent = nullptr);

    // The working copy: set before the dialog opens, read back from the fields on OK.
    bool newGroup;
    std::string raceName;
    std::string designName;
    int ships = 0;
    double driveTech = 1.0;
    double weaponTech = 1.0;
    double shieldTech = 1.0;
    double cargoTech = 1.0;
    double cargoCarried = 0.0;
    // The chosen design's values, shown but not edited here.
    double drive = 0.0;
    int attacks = 0;
    double weapons = 0.0;
    double shields = 0.0;
    double cargo = 0.0;
    // Defence of one loaded ship, as last shown.
    double defence = 0.0;

    // The design of that name of the race; null when the race has none.
    const CShipType* ChosenDesign() const;

public slots:
    // Closes only when every field reads and the race and design exist.
    void accept() override;

protected:
    void OnInitDialog() override;
    void SetFields() override;
    bool ReadFields() override;
    void Recalculate() override;

private:
    void FillDesigns();
    void DesignChosen();
    void RaceChosen();
    void Copy();
    static QString TitleFor(bool newGroup);

    CBattle& battle_;

    // The value labels: D, A, W, S, C of the design, then attack, defence and cargo capacity.
    enum { kDrive, kAttacks, kWeapons, kShields, kCargo, kAttack, kDefence, kCapacity, kValueLabels };

    QComboBox* raceList_;
    QComboBox* designList_;
    QLineEdit* shipsEdit_;
    QLineEdit* driveTechEdit_;
    QLineEdit* weaponTechEdit_;
    QLineEdit* shieldTechEdit_;
    QLineEdit* cargoTechEdit_;
    QLineEdit* cargoCarriedEdit_;
    QPushButton* copyButton_;
    QPushButton* okButton_;
    QPushButton* cancelButton_;
};
