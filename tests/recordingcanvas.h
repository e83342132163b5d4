#pragma once

#include <string>
#include <vector>

#include "tables/textcanvas.h"

// A text canvas that keeps every text drawn, with its anchor in character widths
// and its row in lines of the metrics it reports, and every inverted rectangle.
class CRecordingCanvas : public CTextCanvas {
public:
    struct Text {
        int column; // anchor in character widths
        int row;    // top in lines
        TextAlign align;
        std::string text;
        bool operator==(const Text&) const = default;
    };

    explicit CRecordingCanvas(CTextMetrics metrics = {13, 7}) : metrics_(metrics) {}

    CTextMetrics MeasureFont() override
    {
        ++measured;
        return metrics_;
    }
    TextAlign SetTextAlign(TextAlign newAlign) override
    {
        const TextAlign old = align;
        align = newAlign;
        return old;
    }
    void DrawText(int x, int y, const std::string& text) override
    {
        texts.push_back(Text{x / metrics_.aveCharWidth, y / metrics_.height, align, text});
        if (x % metrics_.aveCharWidth != 0 || y % metrics_.height != 0)
            ++offGrid;
    }
    void InvertRect(const CRect& rect) override { inverted.push_back(rect); }

    // The texts drawn on one row, in drawing order.
    std::vector<Text> Row(int row) const
    {
        std::vector<Text> found;
        for (const Text& text : texts)
            if (text.row == row)
                found.push_back(text);
        return found;
    }
    // The words drawn on one row, in drawing order.
    std::vector<std::string> RowTexts(int row) const
    {
        std::vector<std::string> found;
        for (const Text& text : Row(row))
            found.push_back(text.text);
        return found;
    }

    TextAlign align = TextAlign::Left;
    int measured = 0;
    std::vector<Text> texts;
    int offGrid = 0; // texts whose anchor is not a whole number of character widths and lines
    std::vector<CRect> inverted;

private:
    CTextMetrics metrics_;
};
