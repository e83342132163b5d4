#pragma once

#include <QDialog>
#include <QString>
#include <optional>
#include <string>

#include "battle/groupselection.h"
#include "dialogs/followedfields.h"
#include "forces/group.h"
#include "forces/shiptype.h"

class CBattle;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// What the group editor gives on OK: the values of a group of the race named, the
// defence of one loaded ship of them as shown, and whether it is a new group (which
// Copy makes of the group edited). The cargo type is left to the caller.
struct CGroupEdit {
    bool newGroup = true;
    std::string raceName;
    CGroupValues values;
    double defence = 0.0;
};

// "Edit Battle Group", or "New Battle Group": the race, design, number of ships, technology levels and cargo
// of one group, with the design's values and the attack, defence and cargo capacity
// of one ship shown while the player types. Copy turns the editing of a group into
// the making of a new one.
class CGroupDlg : public QDialog {
    Q_OBJECT

public:
    // A new group, or the group of the battle at edited, which must be there.
    CGroupDlg(const CBattle& battle, std::optional<CGroupSelection> edited, QWidget* parent = nullptr);

    // The group as it was accepted; none before OK.
    const std::optional<CGroupEdit>& Result() const { return result_; }

public slots:
    // Closes only when every field reads and the race and design exist.
    void accept() override;

private:
    void SetFields();
    // Reads the fields back into the values edited; false when a field failed, which
    // has then been reported (see CFieldReader).
    bool ReadFields();
    void ShowFigures();
    void FieldTyped();
    void FillDesigns();
    void DesignChosen();
    void RaceChosen();
    void Copy();
    const CShipType* ChosenDesign() const;
    static QString TitleFor(bool newGroup);

    const CBattle& battle_;
    // The values edited, and the chosen design's, shown but not edited here.
    CGroupEdit edit_;
    CShipDesign design_;
    std::optional<CGroupEdit> result_;
    CFollowedFields followed_;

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
    // D, A, W, S, C of the design, then attack, defence and cargo capacity.
    QLabel* driveLabel_ = nullptr;
    QLabel* attacksLabel_ = nullptr;
    QLabel* weaponsLabel_ = nullptr;
    QLabel* shieldsLabel_ = nullptr;
    QLabel* cargoLabel_ = nullptr;
    QLabel* attackLabel_ = nullptr;
    QLabel* defenceLabel_ = nullptr;
    QLabel* capacityLabel_ = nullptr;
};
