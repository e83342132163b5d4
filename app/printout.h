#pragma once

#include <QCoreApplication>
#include <QFont>
#include <QPageLayout>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

class CTextCanvas;
class QAbstractItemModel;
class QChart;
class QPrinter;
// Defined where the pages are laid out.
struct CPageFrame;
struct CLaidOutBlock;

// What a window puts on paper: its blocks one below the other, over as many pages as
// they need, under a header that names what is printed and gives the page's number and
// the number of pages. A table that goes on to another page repeats its headings there,
// and a table wider than the page is printed in a smaller font, never cut.
class CPrintout {
    Q_DECLARE_TR_FUNCTIONS(CPrintout)

public:
    // The texts in the display font's face, at a size that reads well on paper.
    CPrintout(QString title, const QFont& displayFont);
    ~CPrintout();
    CPrintout(CPrintout&&) noexcept;
    CPrintout& operator=(CPrintout&&) noexcept;

    const QString& Title() const { return title_; }

    // A line in bold that stays on the page of what follows it.
    void AddHeading(const QString& text);
    // A paragraph, its lines wrapped at the page's width.
    void AddText(const QString& text);
    // A table that draws itself through a text canvas, a row at the height of the
    // font: the heading rows above its rows, as a pane shows them.
    using Drawing = std::function<void(CTextCanvas&)>;
    void AddTextTable(int headingRows, Drawing drawHeadings, Drawing drawRows);
    // The headings and cells of a table model as its view shows them, as they are now.
    void AddItemTable(const QAbstractItemModel& model);
    // The chart, as wide as the page, its texts at the size they have on the screen.
    // The chart must outlast the printout.
    void AddChart(QChart& chart);

    // Portrait, unless a table would need a smaller font to fit the width of a portrait
    // page of the printer's paper.
    QPageLayout::Orientation FittingOrientation(const QPrinter& printer) const;
    // Paints the pages of the printer's page range; the number of pages of the whole
    // printout, 0 when the printer cannot be painted on.
    int Print(QPrinter& printer) const;

private:
    // A block lays itself out on the pages of a frame.
    using Block = std::function<CLaidOutBlock(const CPageFrame&)>;
    std::vector<CLaidOutBlock> LayOut(const CPageFrame& frame) const;
    // The height of the header above the blocks of every page.
    qreal HeaderHeight(const QPrinter& printer) const;

    QString title_;
    QFont font_;
    std::vector<Block> blocks_;
};
