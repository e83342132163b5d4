#pragma once

#include <optional>
#include <string>

#include "tables/tablerow.h"
#include "tables/textcanvas.h"

class CBattle;
struct CGroupSelection;

// The table of the forces pane: for every race a heading row, a row per group and a
// blank row; the row of the group selected (in the selection given) is inverted. A click selects the group of
// the row under it, placed with the metrics of the font the table was last given or drawn with.
class CForcesTable {
public:
    // The heading line above the table names its columns, at their anchors.
    static constexpr int kHeadingRows = 1;

    CForcesTable(const CBattle& battle, CGroupSelection& selection) : battle_(battle), selection_(selection)
    {
    }

    // The pane's font, given whenever it changes, so that a click can be placed
    // before the first paint.
    void SetMetrics(const CTextMetrics& metrics) { metrics_ = metrics; }
    const CTextMetrics& Metrics() const { return metrics_; }

    // Measures the canvas's font and draws every row; client is the pane's visible
    // rectangle, whose width the selection's inversion spans.
    void DrawForces(CTextCanvas& canvas, const CRect& client);
    int ForcesRowCount() const;
    // Selects the group of the row at y, or none; true: the panes need redrawing.
    bool SelectAt(int x, int y);
    // The groups of all races counted in the order of their rows, from 0: the number of
    // them, the selected one (none when no group is selected), and a selection by it, held
    // to the first and the last group; false when the battle has no group.
    int GroupCount() const;
    std::optional<int> SelectedIndex() const;
    bool SelectIndex(int index);
    // The row of the selected group; none when no group is selected.
    std::optional<int> SelectedRow() const;

    void DrawHeadings(CTextCanvas& canvas) const;
    // The rows as drawn: a race's heading as a title, its groups, a blank row.
    CTableGrid Grid(const CTextMetrics& metrics) const;
    // How wide the table is with the values it shows, in character widths.
    int WidthInCharacters(const CTextMetrics& metrics) const;
    // The headings and a line per group, tab-separated, for a spreadsheet.
    std::string TabSeparatedText() const;

private:
    struct CRows;
    // The cells of every group, and where the columns stand for them.
    CRows Rows(const CTextMetrics& metrics) const;

    const CBattle& battle_;
    CGroupSelection& selection_;
    CTextMetrics metrics_;
};
