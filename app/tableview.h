#pragma once

#include <QFont>
#include <QTableView>
#include <string>

#include "tables/forcestable.h"
#include "tables/resultstable.h"
#include "tables/textcanvas.h"

class CSkirmaDoc;
class CTableModel;

// A pane that shows one of the document's text tables in the display font: it keeps
// the scrollable extent and draws the table through a text canvas, below a strip with
// the table's column headings, which scrolls sideways with the table and stays in
// place when it scrolls up and down. It redraws whenever the document updates its views.
// It is a table view over a model of the table's texts, whose columns end where the
// drawn ones do, so that assistive technology finds each cell with its row and its
// column's heading; the pane draws the table itself, at the anchors of its columns,
// and keeps the scroll keys of a scroll area. With the keyboard it shows a frame.
class CTableView : public QTableView {
    Q_OBJECT
public:
    CTableView(CSkirmaDoc& document, const QFont& displayFont, QWidget* parent);

    CSkirmaDoc& Document() const { return document_; }
    const QFont& DisplayFont() const { return displayFont_; }
    void SetDisplayFont(const QFont& font);

    // What the pane draws, on any canvas: the table with the current scroll position
    // as its origin.
    virtual void DrawOn(CTextCanvas& canvas) = 0;
    // The heading lines, in the table's coordinates across.
    virtual void DrawHeadingsOn(CTextCanvas& canvas) const = 0;
    // The table as tab-separated text, with its headings.
    virtual std::string TabSeparatedText() const = 0;

    // The document's redraw: repaint, measure the font again and set the extent.
    void OnUpdate();
    QSize Extent() const { return extent_; }
    // Room for the whole table with its headings, and at least a few rows, so that a
    // window can open at the size its content needs.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    // The top left corner of the visible part, in table coordinates.
    QPoint ScrollPosition() const;

protected:
    virtual CTableGrid Grid(const CTextMetrics& metrics) const = 0;
    // The model's current row follows what the pane shows selected, after an update.
    virtual void ShowSelection() {}
    virtual int RowCount() const = 0;
    virtual int WidthInCharacters(const CTextMetrics& metrics) const = 0;
    virtual int HeadingRows() const = 0;
    // Called once the derived pane is complete: the strip takes the height of its lines.
    void PlaceHeadings();
    // The metrics of a new display font, for what the table keeps of them.
    virtual void FontChanged(const CTextMetrics& /*metrics*/) {}
    CTextMetrics FontMetrics() const;
    void paintEvent(QPaintEvent* event) override;
    // The frame of the pane, which shows whether it has the keyboard.
    bool event(QEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void updateGeometries() override;
    // The keys of a scroll area: the arrows and the page keys scroll.
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    class CHeadingStrip;
    void UpdateScrollBars();
    // The model's columns and rows as wide and as high as the drawn ones.
    void SizeSections(const CTextMetrics& metrics);

    CSkirmaDoc& document_;
    QFont displayFont_;
    QSize extent_;
    int headingsHeight_ = 0;
    CTableModel* model_;
    CHeadingStrip* headings_;
};

// The forces of every race, one row per group; a click selects, a double click edits.
class CForcesView : public CTableView {
    Q_OBJECT
public:
    CForcesView(CSkirmaDoc& document, const QFont& displayFont, QWidget* parent);
    void DrawOn(CTextCanvas& canvas) override;
    void DrawHeadingsOn(CTextCanvas& canvas) const override;
    std::string TabSeparatedText() const override;
    const CForcesTable& Table() const { return table_; }

protected:
    CTableGrid Grid(const CTextMetrics& metrics) const override;
    void ShowSelection() override;
    int RowCount() const override;
    int WidthInCharacters(const CTextMetrics& metrics) const override;
    int HeadingRows() const override;
    void FontChanged(const CTextMetrics& metrics) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    // A drag selects nothing more: a click alone selects.
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    // Up, Down, Home, End, Page Up and Page Down move the selection; Return and Enter
    // edit the selected group.
    void keyPressEvent(QKeyEvent* event) override;

private:
    // Selects the group of that number and scrolls its row into view.
    void SelectByKey(int index);

    CForcesTable table_;
};

// The results of every race, one row each below the battle lengths.
class CResultView : public CTableView {
    Q_OBJECT
public:
    CResultView(CSkirmaDoc& document, const QFont& displayFont, QWidget* parent);
    void DrawOn(CTextCanvas& canvas) override;
    void DrawHeadingsOn(CTextCanvas& canvas) const override;
    std::string TabSeparatedText() const override;

protected:
    CTableGrid Grid(const CTextMetrics& metrics) const override;
    int RowCount() const override;
    int WidthInCharacters(const CTextMetrics& metrics) const override;
    int HeadingRows() const override;

private:
    CResultsTable table_;
};
