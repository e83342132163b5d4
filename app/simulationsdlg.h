#pragma once

#include <QDialog>

class QCheckBox;
class QLineEdit;

// Asks for the number of battles of a batch, from 1 to 20000, proposing the given
// one, and whether the batch runs on every processor core.
class CSimulationsDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int kMaxSimulations = 20000;

    CSimulationsDlg(QWidget* parent, int simulations, bool allCores);
    int Simulations() const { return simulations_; }
    bool AllCores() const { return allCores_; }

    void accept() override;

private:
    QLineEdit* field_;
    QCheckBox* allCoresBox_;
    int simulations_ = 1;
    bool allCores_;
};
