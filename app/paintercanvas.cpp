/*
 * Measures and draws text and inverts rectangles through a painter that it borrows and does not
 * own. The alignment set last decides how later drawing calls read x, and measurements follow the
 * font the painter has at the time of the call.
 */
#include "app/paintercanvas.h"

#include <QFontMetrics>
#include <QPainter>
#include <QString>

CTextMetrics TableMetrics(const QFontMetrics& metrics)
{
    return CTextMetrics{metrics.height(), metrics.averageCharWidth(),
                        metrics.horizontalAdvance(QLatin1Char('0'))};
}

CTextMetrics CPainterCanvas::MeasureFont()
{
    return TableMetrics(painter_.fontMetrics());
}

TextAlign CPainterCanvas::SetTextAlign(TextAlign align)
{
    const TextAlign old = align_;
    align_ = align;
    return old;
}

void CPainterCanvas::DrawText(int x, int y, const std::string& text)
{
    const QString shown = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    const QFontMetrics metrics = painter_.fontMetrics();
    const int left = align_ == TextAlign::Right ? x - metrics.horizontalAdvance(shown) : x;
    // The painter places text by its baseline while y is the top of the line: y 10 with an ascent
    // of 12 draws at 22.
    painter_.drawText(left, y + metrics.ascent(), shown);
}

void CPainterCanvas::InvertRect(const CRect& rect)
{
    painter_.save();
    // Exclusive or with white flips the colour bits, so inverting the same rectangle again brings
    // the old picture back.
    painter_.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    // Right and bottom lie just outside the rectangle, but a QRect made of two points includes
    // both: 0 to 10 fills columns 0 to 9.
    painter_.fillRect(QRect(QPoint(rect.left, rect.top), QPoint(rect.right - 1, rect.bottom - 1)), Qt::white);
    painter_.restore();
}
