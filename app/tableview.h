#pragma once

#include <QAbstractScrollArea>

#include "model/forcestable.h"
#include "model/resultstable.h"
#include "model/textcanvas.h"

class CSkirmaDoc;

// A pane that shows one of the document's text tables: it measures the display font,
// keeps the scrollable extent and draws the table through a text canvas.
class CTableView : public QAbstractScrollArea {
    Q_OBJECT
public:
    CTableView(CSkirmaDoc& document, int widthInCharacters, QWidget* parent);

    CSkirmaDoc& Document() const { return document_; }

    // What the pane draws, on any canvas: the table with the current scroll position
    // as its origin.
    virtual void DrawOn(CTextCanvas& canvas) = 0;

    // The document's redraw: repaint, measure the font again and set the extent.
    void OnUpdate();
    QSize Extent() const { return extent_; }
    // The top left corner of the visible part, in table coordinates.
    QPoint ScrollPosition() const;

protected:
    virtual int RowCount() const = 0;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void UpdateScrollBars();

    CSkirmaDoc& document_;
    int widthInCharacters_;
    QSize extent_;
};

// The forces of every race, one row per group; a click selects, a double click edits.
class CForcesView : public CTableView {
    Q_OBJECT
public:
    CForcesView(CSkirmaDoc& document, QWidget* parent);
    void DrawOn(CTextCanvas& canvas) override;
    const CForcesTable& Table() const { return table_; }

protected:
    int RowCount() const override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    CForcesTable table_;
};

// The results of every race, one row each below the battle lengths.
class CResultView : public CTableView {
    Q_OBJECT
public:
    CResultView(CSkirmaDoc& document, QWidget* parent);
    void DrawOn(CTextCanvas& canvas) override;

protected:
    int RowCount() const override;

private:
    CResultsTable table_;
};
