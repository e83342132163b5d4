#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

// The box shown while a batch runs: the battle being fought, the size of the batch, and
// Stop. Closing it by its frame or Escape only hides it; the batch goes on.
class CProgressDlg : public QDialog {
    Q_OBJECT
public:
    CProgressDlg();

    // Shows the box above the window, at its place in the window, without becoming a
    // child of it: the window is disabled while the box takes input.
    void ShowOver(QWidget* window);

    void SetBattle(int battle);
    void SetBattles(int battles);
    QLabel* BattleField() const { return battle_; }
    QLabel* BattlesField() const { return battles_; }
    QPushButton* StopButton() const { return stop_; }

signals:
    void stopClicked();

private:
    QLabel* battle_;
    QLabel* battles_;
    QPushButton* stop_;
};
