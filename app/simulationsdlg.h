#pragma once

#include <QDialog>

class QLineEdit;

// Asks for the number of battles of a batch, from 1 to 20000.
class CSimulationsDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int kMaxSimulations = 20000;

    explicit CSimulationsDlg(QWidget* parent);
    int Simulations() const { return simulations_; }
    QLineEdit* Field() const { return field_; }

    void accept() override;

private:
    QLineEdit* field_;
    int simulations_ = 1;
};
