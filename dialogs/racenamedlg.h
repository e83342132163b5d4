#pragma once

#include <QDialog>
#include <string>

class QLineEdit;

// "Dialog": asks for the name of a race to add: one word of at most 20 characters.
class CRaceNameDlg : public QDialog {
    Q_OBJECT

public:
    explicit CRaceNameDlg(QWidget* parent = nullptr);

    // The name exactly as typed, after OK.
    const std::string& Name() const { return name_; }

public slots:
    void accept() override;

private:
    std::string name_;
    QLineEdit* nameEdit_;
};
