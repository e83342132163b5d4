#pragma once

#include <string>

#include "tables/tablerow.h"
#include "tables/textcanvas.h"

class CBattle;

// The table of the results pane: the battle lengths, then a row per race.
class CResultsTable {
public:
    // Two heading lines: the battle lengths of the first row, then the races' columns.
    static constexpr int kHeadingRows = 2;

    explicit CResultsTable(const CBattle& battle) : battle_(battle) {}

    void DrawResults(CTextCanvas& canvas) const;
    int ResultsRowCount() const;

    void DrawHeadings(CTextCanvas& canvas) const;
    // The rows as drawn, under the races' columns; the battle lengths under their own.
    CTableGrid Grid(const CTextMetrics& metrics) const;
    // How wide the table is with the values it shows, in character widths.
    int WidthInCharacters(const CTextMetrics& metrics) const;
    // The battle lengths and a line per race, with their headings, tab-separated.
    std::string TabSeparatedText() const;

private:
    struct CRows;
    // The cells of both kinds of row, and where their columns stand for them.
    CRows Rows(const CTextMetrics& metrics) const;

    const CBattle& battle_;
};
