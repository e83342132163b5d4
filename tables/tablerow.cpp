/*
 * Places table cells on a text canvas and writes them as tab-separated lines. LayOutColumns first
 * works out, in average character widths, where each column must stand for its widest text;
 * CTableRow then multiplies those anchors by the character width to draw a row or its headings.
 * The layout must come from the same columns as the row drawn, since both are matched by index.
 */
#include "tables/tablerow.h"

#include <algorithm>
#include <climits>
#include <cstring>

CTableRow::CTableRow(CTextCanvas& canvas, const CTextMetrics& metrics, std::int64_t row)
    : canvas_(canvas), width_(metrics.aveCharWidth), top_(static_cast<int>(row * metrics.height))
{
}

// Leaves the canvas with the alignment of the text drawn; the caller puts back its own.
void CTableRow::Draw(TextAlign align, int anchor, const std::string& text)
{
    canvas_.SetTextAlign(align);
    canvas_.DrawText(anchor * width_, top_, text);
}

namespace {

// How many average character widths a text takes.
std::size_t TextWidth(const std::string& text, const CTextMetrics& metrics)
{
    // Also keeps a character width of 0 from the division below, and a negative difference from
    // the unsigned product.
    if (metrics.aveCharWidth <= 0 || metrics.digitWidth <= metrics.aveCharWidth)
        return text.size();
    const auto digits = static_cast<std::size_t>(
        std::count_if(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }));
    const std::size_t wide = digits * static_cast<std::size_t>(metrics.digitWidth - metrics.aveCharWidth);
    const auto unit = static_cast<std::size_t>(metrics.aveCharWidth);
    // The extra width of the digits is rounded up to whole characters: with an average of 6 and
    // digits of 8, "123.45" has 5 digits, 10 units too many, and takes 6 + 2 = 8.
    return text.size() + (wide + unit - 1) / unit;
}

} // namespace

CColumnLayout LayOutColumns(std::span<const CTableColumn> columns, std::span<const CTableCells> rows,
                            const CTextMetrics& metrics)
{
    CColumnLayout layout;
    int shift = 0;
    int end = 0; // where the column before ends
    for (std::size_t i = 0; i < columns.size(); ++i) {
        const CTableColumn& column = columns[i];
        std::size_t widest = TextWidth(column.heading, metrics);
        for (const CTableCells& cells : rows)
            if (i < cells.size() && cells[i])
                widest = std::max(widest, TextWidth(*cells[i], metrics) + std::strlen(column.suffix));
        const int width = static_cast<int>(std::min<std::size_t>(widest, INT_MAX / 4));
        int anchor = column.anchor + shift;
        // A blank before every column but a left-aligned first, which may start at the edge.
        const int blank = i == 0 && column.align == TextAlign::Left ? 0 : 1;
        // A column moves only to the right, and takes those after it along. If the column before
        // ends at 20, a right-aligned one designed at 35 with a text 18 wide goes to 20 + 1 + 18 =
        // 39; the shift of 4 then puts a column designed at 36 at 40.
        if (column.align == TextAlign::Right) {
            anchor = std::max(anchor, end + blank + width);
            end = anchor;
        } else {
            anchor = std::max(anchor, end + blank);
            end = anchor + width;
        }
        shift = anchor - column.anchor;
        layout.anchors.push_back(anchor);
        layout.ends.push_back(end);
    }
    layout.width = std::max(end, columns.empty() ? 0 : columns.back().anchor + shift);
    return layout;
}

void CTableRow::Cells(std::span<const CTableColumn> columns, const CColumnLayout& layout,
                      const CTableCells& cells)
{
    // A row may have fewer cells than there are columns, and an empty cell draws nothing, not even
    // its suffix.
    for (std::size_t i = 0; i < columns.size() && i < cells.size(); ++i)
        if (cells[i])
            Draw(columns[i].align, layout.anchors[i], *cells[i] + columns[i].suffix);
}

void CTableRow::Headings(std::span<const CTableColumn> columns, const CColumnLayout& layout)
{
    for (std::size_t i = 0; i < columns.size(); ++i)
        Draw(columns[i].align, layout.anchors[i], columns[i].heading);
}

void CTabSeparatedText::Headings(std::span<const CTableColumn> columns, const char* first)
{
    std::string line = first != nullptr ? std::string(first) + '\t' : std::string();
    for (const CTableColumn& column : columns)
        line += std::string(column.heading) + '\t';
    // The tab after the last heading becomes the line's end, so there must be at least one column
    // or a first heading.
    line.back() = '\n';
    text_ += line;
}

void CTabSeparatedText::Cells(const CTableCells& cells, const std::string* first)
{
    std::size_t count = cells.size();
    // Only empty cells at the end are dropped; one between others still gets its tab, so "a",
    // empty, "b", empty gives a, two tabs and b.
    while (count > 0 && !cells[count - 1])
        --count;
    std::string line = first != nullptr ? *first : std::string();
    for (std::size_t i = 0; i < count; ++i) {
        if (i > 0 || first != nullptr)
            line += '\t';
        line += cells[i].value_or(std::string());
    }
    text_ += line + '\n';
}
