#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "base/format.h"
#include "tables/textcanvas.h"

// A column of a table: where its texts stand, in character widths, and its heading.
// The suffix follows the value on the screen only ("3 x"), not in copied text.
struct CTableColumn {
    int anchor;
    TextAlign align;
    const char* heading;
    const char* suffix = "";
};

// The texts of one row, a cell per column; a cell without a value is not drawn.
using CTableCells = std::vector<std::optional<std::string>>;

// Where the columns of a table stand for the rows it shows, in character widths: each
// at its anchor, or further right by as much as the widest texts of the columns before
// it need, so that at least one blank parts neighbouring columns, and a right-aligned
// first column from the left edge; width is where the last one ends. A digit is as
// wide as the metrics say, where a proportional font draws it wider than the average
// character. Each column's cells end at its anchor when right-aligned, and where its
// widest text ends when left-aligned.
struct CColumnLayout {
    std::vector<int> anchors;
    std::vector<int> ends;
    int width = 0;
};
CColumnLayout LayOutColumns(std::span<const CTableColumn> columns, std::span<const CTableCells> rows,
                            const CTextMetrics& metrics);

// A table as an item view holds it: a row per row that the pane draws, each with a
// cell per column, under the columns' headings; a column ends where the layout of the
// texts says, in character widths. A title row (a race's heading) has one text across
// every column; a row whose cells stand under headings of their own names them.
struct CTableGrid {
    struct Row {
        CTableCells cells;
        bool title = false;
        std::span<const CTableColumn> ownColumns = {};
    };
    std::span<const CTableColumn> columns;
    std::vector<int> ends;
    std::vector<Row> rows;
};

// Draws texts on one row of a table, anchored in character widths.
class CTableRow {
public:
    CTableRow(CTextCanvas& canvas, const CTextMetrics& metrics, std::int64_t row);

    void Left(int anchor, const std::string& text) { Draw(TextAlign::Left, anchor, text); }
    void Right(int anchor, const std::string& text) { Draw(TextAlign::Right, anchor, text); }
    void Draw(TextAlign align, int anchor, const std::string& text);
    // Each cell that has a value at its column, from left to right.
    void Cells(std::span<const CTableColumn> columns, const CColumnLayout& layout, const CTableCells& cells);
    // The headings of the columns.
    void Headings(std::span<const CTableColumn> columns, const CColumnLayout& layout);
    int Top() const { return top_; }

private:
    CTextCanvas& canvas_;
    int width_;
    int top_;
};

// Lines of tab-separated text, as a spreadsheet takes them from the clipboard.
class CTabSeparatedText {
public:
    void Headings(std::span<const CTableColumn> columns, const char* first = nullptr);
    // The cells up to the last that has a value; those without one are left empty.
    void Cells(const CTableCells& cells, const std::string* first = nullptr);
    void BlankLine() { text_ += '\n'; }
    const std::string& Text() const { return text_; }

private:
    std::string text_;
};
