#pragma once

#include <string>

#include "model/textcanvas.h"

class CBattle;

// The table of the results pane: the battle lengths, then a row per race.
class CResultsTable {
public:
    static constexpr int kWidthInCharacters = 84;
    // Two heading lines: the battle lengths of the first row, then the races' columns.
    static constexpr int kHeadingRows = 2;

    explicit CResultsTable(const CBattle& battle) : battle_(battle) {}

    void DrawResults(CTextCanvas& canvas) const;
    int ResultsRowCount() const;

    static void DrawHeadings(CTextCanvas& canvas);
    // The battle lengths and a line per race, with their headings, tab-separated.
    std::string TabSeparatedText() const;

private:
    const CBattle& battle_;
};
