#pragma once

#include <QObject>

class QAction;
class QMenu;
class QMenuBar;

// Menus of a menu bar that share a mnemonic ("&File" and "&Forces") are reached in
// turn by repeated presses of it: Alt+F opens the first, and Alt+F or F again, while
// a menu that shares it is open and none of its items takes the letter, opens the next
// (the platform's way with a letter that several menus share).
class CMenuMnemonics : public QObject {
    Q_OBJECT
public:
    explicit CMenuMnemonics(QMenuBar& bar);

    // A menu of the bar whose key presses are watched while it is open.
    void Watch(QMenu& menu);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Opens the menu after the open one among those of the bar with the mnemonic, or
    // the first when none of them is open. False when fewer than two menus share it.
    bool OpenNext(QChar mnemonic);

    QMenuBar& bar_;
    QMenu* altDown_ = nullptr; // the open menu in which Alt went down, untouched since
    bool replaying_ = false;
};
