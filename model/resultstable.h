#pragma once

#include "model/textcanvas.h"

class CBattle;

// The table of the results pane: the battle lengths, then a row per race.
class CResultsTable {
public:
    static constexpr int kWidthInCharacters = 84;

    explicit CResultsTable(const CBattle& battle) : battle_(battle) {}

    void DrawResults(CTextCanvas& canvas) const;
    int ResultsRowCount() const;

private:
    const CBattle& battle_;
};
