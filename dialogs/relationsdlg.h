#pragma once

#include <QDialog>
#include <string>

class CBattle;
class QComboBox;
class QListWidget;
class QPushButton;
class CMessageSink;
struct CGroupSelection;

// "Race Relations": for one race at a time, the other races at peace and at war
// with it. Moves between the lists are written to that race's relations on OK, or
// when another race is chosen and the player agrees; Add and Delete change the
// battle's races at once; deleting one clears the selection of groups.
class CRelationsDlg : public QDialog {
    Q_OBJECT

public:
    CRelationsDlg(CBattle& battle, CGroupSelection& selection, CMessageSink& messages,
                  QWidget* parent = nullptr);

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

    CBattle& battle_;
    CGroupSelection& selection_;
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
