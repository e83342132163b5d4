#pragma once

#include <QWidget>

// The user guide that ships with the program, in a window of its own beside the main
// window, so that it can stay open while the program is used.
class CHelpWindow : public QWidget {
    Q_OBJECT
public:
    CHelpWindow();

    // Shows the window, or brings it to the front when it is open.
    void ShowGuide();
};
