#pragma once

#include <QDialog>
#include <string>
#include <vector>

#include "battle/battle.h"

class QComboBox;
class QListWidget;
class QPushButton;
class CMessageSink;

// A change of the races that the relations dialog made, by the races' names: the
// battle makes them after the dialog in the order they were made.
struct CRaceEdit {
    enum class Kind { Add, Delete, Relation };
    Kind kind = Kind::Add;
    std::string race;
    // Of a relation: the other race, and whether race is now at war with it.
    std::string other;
    bool atWar = false;
};

// "Race Relations": for one race at a time, the other races at peace and at war
// with it. Moves between the lists are written to that race's relations on OK, or
// when another race is chosen and the player agrees; Add and Delete change the
// races at once, so that Cancel drops only the moves not yet written. The dialog
// works on a copy of the battle's forces and gives what it changed.
class CRelationsDlg : public QDialog {
    Q_OBJECT

public:
    // What the model reports of the races added goes to messages as they are added.
    CRelationsDlg(const CBattle& battle, CMessageSink& messages, QWidget* parent = nullptr);

    // The changes made, in order, whether the dialog ended with OK or Cancel.
    const std::vector<CRaceEdit>& Result() const { return edits_; }

public slots:
    // Saves the shown race's relations, then closes.
    void accept() override;

private:
    void FillRaces();
    void LoadRelations();
    bool HasChanges() const;
    void SaveRelations();
    void RaceChosen();
    void PeaceSelectionChanged();
    void WarSelectionChanged();
    void MoveToWar();
    void MoveToPeace();
    void Add();
    void Delete();

    void SetAtWar(int race, int other, bool atWar);

    // The battle's forces as the changes so far left them.
    CBattle forces_;
    std::vector<CRaceEdit> edits_;
    CMessageSink& messages_;
    // The race whose relations the two lists hold.
    std::string shownRace_;

    QComboBox* raceList_;
    QListWidget* peaceList_;
    QListWidget* warList_;
    QPushButton* warButton_;
    QPushButton* peaceButton_;
    QPushButton* addButton_;
    QPushButton* deleteButton_;
    QPushButton* okButton_;
    QPushButton* cancelButton_;
};
