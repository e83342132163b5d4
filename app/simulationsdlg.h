#pragma once

#include <QDialog>
#include <optional>

class QCheckBox;
class QLineEdit;

// The batch that the Battle Simulations dialog asks for.
struct CBatchAsked {
    int simulations = 1;
    bool allCores = false;
    // The half width that the intervals must reach, as a proportion; none: fight them all.
    std::optional<double> untilPrecise;
};

// Asks for the number of battles of a batch, from 1 to 20000, proposing the given
// one, and whether the batch runs on every processor core. With "until precise to
// ± W %" the number is the most battles, and the batch stops as soon as every figure
// is that precise.
class CSimulationsDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int kMaxSimulations = 20000;

    CSimulationsDlg(QWidget* parent, int simulations, bool allCores);
    // The batch as it was accepted; none before OK.
    const std::optional<CBatchAsked>& Result() const { return result_; }

    void accept() override;

private:
    QLineEdit* field_;
    QCheckBox* allCoresBox_;
    QCheckBox* untilBox_;
    QLineEdit* widthField_;
    std::optional<CBatchAsked> result_;
};
