#pragma once

#include <QWidget>

class QTextBrowser;

// The user guide that ships with the program, in a window of its own beside the main
// window, so that it can stay open while the program is used.
class CHelpWindow : public QWidget {
    Q_OBJECT
public:
    CHelpWindow();

    // Shows the window, or brings it to the front when it is open.
    void ShowGuide();

    QSize sizeHint() const override;

private:
    QTextBrowser* browser_;
};
