#pragma once

#include "tables/textcanvas.h"

class QFontMetrics;
class QPainter;

// The metrics of a font as the tables lay out their columns.
CTextMetrics TableMetrics(const QFontMetrics& metrics);

// The text canvas of the panes: draws with the painter's font and pen.
class CPainterCanvas : public CTextCanvas {
public:
    explicit CPainterCanvas(QPainter& painter) : painter_(painter) {}
    CTextMetrics MeasureFont() override;
    TextAlign SetTextAlign(TextAlign align) override;
    void DrawText(int x, int y, const std::string& text) override;
    void InvertRect(const CRect& rect) override;

private:
    QPainter& painter_;
    TextAlign align_ = TextAlign::Left;
};
