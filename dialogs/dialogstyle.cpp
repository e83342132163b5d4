#include "dialogs/dialogstyle.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QWidget>

QFont DialogFont()
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    font.setPointSize(8);
    return font;
}

CDialogUnits::CDialogUnits(const QFont& font)
{
    // The average width of the 52 letters, rounded, as dialog units have always been
    // measured: the font's own average character width is narrower and cuts labels off.
    const QFontMetrics metrics(font);
    const int letters =
        metrics.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    charWidth_ = (letters / 26 + 1) / 2;
    lineHeight_ = metrics.height();
}

QRect CDialogUnits::Rect(int x, int y, int width, int height) const
{
    return QRect(x * charWidth_ / 4, y * lineHeight_ / 8, width * charWidth_ / 4, height * lineHeight_ / 8);
}

void CDialogUnits::Place(QWidget* control, int x, int y, int width, int height) const
{
    control->setGeometry(Rect(x, y, width, height));
}
