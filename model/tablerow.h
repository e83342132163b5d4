#pragma once

#include <cstdint>
#include <string>

#include "model/textcanvas.h"

// A number formatted by the C library. The texts are as long as the value needs:
// "%.2f" of a huge mass runs to hundreds of digits.
std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Draws texts on one row of a table, anchored in character widths.
class CTableRow {
public:
    CTableRow(CTextCanvas& canvas, const CTextMetrics& metrics, std::int64_t row);

    void Left(int anchor, const std::string& text) { Draw(TextAlign::Left, anchor, text); }
    void Right(int anchor, const std::string& text) { Draw(TextAlign::Right, anchor, text); }
    int Top() const { return top_; }

private:
    void Draw(TextAlign align, int anchor, const std::string& text);

    CTextCanvas& canvas_;
    int width_;
    int top_;
};
