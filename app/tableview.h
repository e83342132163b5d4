#pragma once

#include <QAbstractScrollArea>
#include <QFont>
#include <string>

#include "tables/forcestable.h"
#include "tables/resultstable.h"
#include "tables/textcanvas.h"

class CSkirmaDoc;

// A pane that shows one of the document's text tables in the display font: it keeps
// the scrollable extent and draws the table through a text canvas, below a strip with
// the table's column headings, which scrolls sideways with the table and stays in
// place when it scrolls up and down. It redraws whenever the document updates its views.
class CTableView : public QAbstractScrollArea {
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
    virtual int RowCount() const = 0;
    virtual int WidthInCharacters(const CTextMetrics& metrics) const = 0;
    virtual int HeadingRows() const = 0;
    // Called once the derived pane is complete: the strip takes the height of its lines.
    void PlaceHeadings();
    // The metrics of a new display font, for what the table keeps of them.
    virtual void FontChanged(const CTextMetrics& /*metrics*/) {}
    CTextMetrics FontMetrics() const;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    class CHeadingStrip;
    void UpdateScrollBars();

    CSkirmaDoc& document_;
    QFont displayFont_;
    QSize extent_;
    QWidget* headings_;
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
    int RowCount() const override;
    int WidthInCharacters(const CTextMetrics& metrics) const override;
    int HeadingRows() const override;
    void FontChanged(const CTextMetrics& metrics) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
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
    int RowCount() const override;
    int WidthInCharacters(const CTextMetrics& metrics) const override;
    int HeadingRows() const override;

private:
    CResultsTable table_;
};
