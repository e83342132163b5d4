#pragma once

#include <string>

// Metrics of the display font, in pixels.
struct CTextMetrics {
    int height = 0;       // ascent plus descent: the height of one text row
    int aveCharWidth = 0; // average character width: the unit of the column anchors
    int digitWidth = 0;   // of a digit, the most of what tables show (0: the average)
};

enum class TextAlign { Left, Right };

// A rectangle in table coordinates; right and bottom are exclusive.
struct CRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

// What the forces and results tables need from a drawing surface. The desktop
// program implements it over QPainter; tests record every call.
class CTextCanvas {
public:
    virtual ~CTextCanvas() = default;
    virtual CTextMetrics MeasureFont() = 0;
    // Sets the horizontal alignment of the texts that follow and returns the one it replaces.
    virtual TextAlign SetTextAlign(TextAlign align) = 0;
    // Draws a text with its top at y; it starts at x when left-aligned and ends at x when right-aligned.
    virtual void DrawText(int x, int y, const std::string& text) = 0;
    virtual void InvertRect(const CRect& rect) = 0;
};
