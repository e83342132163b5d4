#include "dialogstyle.h"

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
    const QFontMetrics metrics(font);
    charWidth_ = metrics.averageCharWidth();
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
