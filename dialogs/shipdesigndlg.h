#pragma once

#include <QDialog>
#include <optional>

#include "dialogs/followedfields.h"
#include "forces/shiptype.h"

class CBattle;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// "Ship Design": a design of a race, chosen from the race's designs or named anew,
// with the mass, speed and shield of a ship of it, empty and fully loaded, shown
// while the player types. The technology levels serve only this preview.
class CShipDesignDlg : public QDialog {
    Q_OBJECT

public:
    // Open on the design shown or, without one, on the first design of the race first
    // in its list.
    CShipDesignDlg(const CBattle& battle, const CShipType* shown, QWidget* parent = nullptr);

    // The design as it was accepted, its name at most 20 characters; none before OK.
    const std::optional<CShipDesign>& Result() const { return result_; }

public slots:
    // Closes only when every field reads and the design has a race to belong to.
    void accept() override;

private:
    // The technology levels of the preview.
    struct CTechLevels {
        double drive = 1.0;
        double weapons = 1.0;
        double shields = 1.0;
        double cargo = 1.0;
    };

    void SetFields();
    // Reads the fields back into the design edited; false when a field failed, which
    // has then been reported (see CFieldReader).
    bool ReadFields();
    void ShowFigures();
    void FieldTyped();
    void RaceChosen();
    void DesignChosen();

    const CBattle& battle_;
    CShipDesign design_;
    CTechLevels tech_;
    std::optional<CShipDesign> result_;
    CFollowedFields followed_;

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
    QLabel* valueLabels_[kValueLabels] = {};
};
