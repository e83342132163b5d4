#pragma once

#include <QDialog>
#include <QElapsedTimer>

class QLabel;
class QPushButton;

// The box shown while a batch runs: the battle being fought, the size of the batch, and
// Stop. It stays up until the batch ends: only Stop ends a batch early, so Escape and
// the close box do nothing.
class CProgressDlg : public QDialog {
    Q_OBJECT
public:
    CProgressDlg();

    // Shows the box above the window, at its place in the window, without becoming a
    // child of it: the window is disabled while the box takes input.
    void ShowOver(QWidget* window);

    // The number of the battle about to be fought. A person reads the box at the pace of
    // the screen, not at thousands of battles a second: between the first battle and
    // the last the field shows a new number once a frame, and at Stop the number then.
    void SetBattle(int battle, bool showNow);
    void SetBattles(int battles);

public slots:
    // Escape and the close box come here: hidden, the box would leave a batch that
    // nobody can stop, and the main window disabled until it ends.
    void reject() override {}

signals:
    void stopClicked();

private:
    void ShowBattle();

    static constexpr int kFrameMs = 16;
    QElapsedTimer shown_;
    int battleNumber_ = 0;
    QLabel* battle_;
    QLabel* battles_;
    QPushButton* stop_;
};
