#pragma once

#include <QFont>
#include <QRect>

class QWidget;

// The caption of the program's message boxes and of its main window.
inline constexpr char kAppTitle[] = "Orvane Battle Simulator";

// The font of every dialog: 8 points of the platform's general font.
QFont DialogFont();

// Dialog templates are laid out in dialog units of the dialog font: a horizontal
// unit is a quarter of the average width of the letters, a vertical unit an eighth
// of the line height.
class CDialogUnits {
public:
    explicit CDialogUnits(const QFont& font);
    QRect Rect(int x, int y, int width, int height) const;
    // Places a control of the template at its position and size.
    void Place(QWidget* control, int x, int y, int width, int height) const;

private:
    int charWidth_;
    int lineHeight_;
};
