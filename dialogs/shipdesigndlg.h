#pragma once

#include <string>

#include "dialogs/editordialog.h"

class CBattle;
class QComboBox;
class QLineEdit;
class QPushButton;

// "Ship Design": a design of a race, chosen from the race's designs or named anew,
// with the mass, speed and shield of a ship of it, empty and fully loaded, shown
// while the player types. The technology levels serve only this preview.
class CShipDesignDlg : public CEditorDialog {
    Q_OBJECT

public:
    explicit CShipDesignDlg(CBattle& battle, QWidget* parent = nullptr);

    // The working copy, read back from the fields on OK.
    std::string raceName;
    std::string designName; // at most 20 characters on OK
    double drive = 0.0;
    int attacks = 0;
    double weapons = 0.0;
    double shields = 0.0;
    double cargo = 0.0;
    double driveTech = 1.0;
    double weaponTech = 1.0;
    double shieldTech = 1.0;
    double cargoTech = 1.0;

public slots:
    // Closes only when every field reads and the design has a race to belong to.
    void accept() override;

protected:
    void OnInitDialog() override;
    void SetFields() override;
    bool ReadFields() override;
    void Recalculate() override;

private:
    void RaceChosen();
    void DesignChosen();

    CBattle& battle_;

    enum {
        kUnloadedMass,
        kLoadedMass,
        kUnloadedSpeed,
        kLoadedSpeed,
        kUnloadedShield,
        kLoadedShield,
        kAttack,
        kCapacity,
        kValueLabels
    };

    QComboBox* raceList_;
    QComboBox* designBox_;
    QLineEdit* driveEdit_;
    QLineEdit* attacksEdit_;
    QLineEdit* weaponsEdit_;
    QLineEdit* shieldsEdit_;
    QLineEdit* cargoEdit_;
    QLineEdit* driveTechEdit_;
    QLineEdit* weaponTechEdit_;
    QLineEdit* shieldTechEdit_;
    QLineEdit* cargoTechEdit_;
    QPushButton* okButton_;
    QPushButton* cancelButton_;
};
