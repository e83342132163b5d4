#pragma once

#include <QDialog>
#include <QElapsedTimer>

class QLabel;
class QProgressBar;
class QPushButton;

// The box shown while a batch runs: "Battle N of M" over a bar, the time left, the
// round a battle that lasts long is at, and Stop. It stays up until the batch ends;
// Escape and the close box stop the batch as Stop does.
class CProgressDlg : public QDialog {
    Q_OBJECT
public:
    CProgressDlg();

    // Shows the box for a batch of that many battles that starts, centred over the
    // window, without becoming a child of it: the window is disabled while the box
    // takes input.
    void ShowOver(QWidget* window, int battles);

    // The battles fought so far. A person reads the box at the pace of the screen,
    // not at thousands of battles a second: between the first battle and the last the
    // box shows a new number once a frame, and at Stop the number then.
    void SetBattle(int battle, bool showNow);
    void SetBattles(int battles);
    // Where the battle being fought is: shown once it has lasted a second, for a battle
    // of millions of ships can last for hours.
    void SetPace(long round, long shots);

    // "about 2 min": what is left of a batch of which the part done took the elapsed
    // time; empty until a second has passed, when the rate means little.
    static QString TimeLeftText(qint64 elapsedMs, int done, int total);

public slots:
    // Escape and the close box come here. The box stays up until the batch has ended:
    // hidden at once, it would leave the main window disabled with nothing to show why.
    void reject() override;

signals:
    void stopClicked();

private:
    void ShowBattle();

    static constexpr int kFrameMs = 16;
    QElapsedTimer shown_;
    QElapsedTimer started_;
    QElapsedTimer battleStarted_; // since the last battle was done
    int battleNumber_ = 0;
    int battles_ = 0;
    QLabel* text_;
    QProgressBar* bar_;
    QLabel* timeLeft_;
    QLabel* pace_;
    QPushButton* stop_;
};
