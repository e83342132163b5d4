#include "app/printout.h"

#include <QAbstractItemModel>
#include <QChart>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QGraphicsLayout>
#include <QGraphicsScene>
#include <QGuiApplication>
#include <QPainter>
#include <QPrinter>
#include <QScreen>
#include <algorithm>
#include <climits>
#include <optional>
#include <utility>

#include "app/paintercanvas.h"
#include "tables/textcanvas.h"

// The room of a page below its header, in the printer's pixels, and the printout's
// font there.
struct CPageFrame {
    const QPaintDevice* device;
    qreal width;
    qreal height;
    QFont font;
};

namespace {

// A strip across the page that is never split between pages, painted with its top left
// corner at the painter's origin; one without paint is blank room, which no page starts with.
struct CBand {
    qreal height = 0;
    std::function<void(QPainter&)> paint;
    // Stays on the page of the band after it.
    bool keepWithNext = false;
};

} // namespace

struct CLaidOutBlock {
    // Above the block's first band, and again at the top of every page it goes on to.
    std::optional<CBand> headings;
    std::vector<CBand> bands;
    // The block starts on the page where what follows it starts.
    bool keepWithNext = false;
    // Printed in a smaller font than the printout's, so as to fit the page's width.
    bool shrunk = false;
};

namespace {

// Paper is read closer than a screen: the display font's size, held between these.
constexpr qreal kSmallestPoints = 9;
constexpr qreal kLargestPoints = 12;

qreal ScreenDpi()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen != nullptr ? screen->logicalDotsPerInchY() : 96.0;
}

QFont PaperFont(const QFont& displayFont)
{
    QFont font = displayFont;
    const qreal points =
        displayFont.pixelSize() > 0 ? displayFont.pixelSize() * 72.0 / ScreenDpi() : displayFont.pointSizeF();
    font.setPointSizeF(std::clamp(points, kSmallestPoints, kLargestPoints));
    return font;
}

QFont Bold(QFont font)
{
    font.setBold(true);
    return font;
}

// The rules under headings, about a fifth of a millimetre wide.
QPen RulePen(const QPaintDevice& device)
{
    return QPen(Qt::black, device.logicalDpiY() / 127.0);
}

// Blank room after every block, a part of a line high.
CBand Spacing(const CPageFrame& frame)
{
    return CBand{QFontMetricsF(frame.font, frame.device).lineSpacing() * 0.6, {}};
}

// The font, smaller by steps while what is laid out in it is wider than the room; what
// was laid out last, in the font it has.
template <class Layout, class MakeLayout>
Layout FitWidth(QFont font, qreal room, bool& shrunk, MakeLayout make)
{
    Layout layout = make(font);
    shrunk = false;
    while (layout.width > room && font.pointSizeF() > 1) {
        font.setPointSizeF(std::max(1.0, font.pointSizeF() * std::min(0.95, room / layout.width)));
        layout = make(font);
        shrunk = true;
    }
    return layout;
}

// A text canvas that keeps what a table draws, to be painted row by row on the pages.
// The selection's inversion is the screen's: paper shows none.
class CRowRecorder : public CTextCanvas {
public:
    struct Text {
        int x;
        int y;
        TextAlign align;
        std::string text;
    };

    CRowRecorder(const QFont& font, const QPaintDevice* device) : metrics_(font, device) {}

    CTextMetrics MeasureFont() override { return TableMetrics(metrics_); }
    TextAlign SetTextAlign(TextAlign align) override { return std::exchange(align_, align); }
    void DrawText(int x, int y, const std::string& text) override
    {
        texts_.push_back({x, y, align_, text});
        const int advance = metrics_.horizontalAdvance(QString::fromStdString(text));
        left_ = std::min(left_, align_ == TextAlign::Right ? x - advance : x);
        right_ = std::max(right_, align_ == TextAlign::Right ? x : x + advance);
    }
    void InvertRect(const CRect& /*rect*/) override {}

    const std::vector<Text>& Texts() const { return texts_; }
    // Where the texts begin and end across, the left edge at the least.
    int Left() const { return std::min(0, left_); }
    int Right() const { return std::max(0, right_); }

private:
    QFontMetrics metrics_;
    TextAlign align_ = TextAlign::Left;
    std::vector<Text> texts_;
    int left_ = INT_MAX;
    int right_ = INT_MIN;
};

// A text table drawn in one font: what its headings and its rows draw.
struct CRecordedTable {
    QFont font;
    int lineHeight = 0;
    std::vector<CRowRecorder::Text> headings;
    std::vector<std::vector<CRowRecorder::Text>> rows; // by row, the blank ones too
    int left = 0;
    qreal width = 0;
};

CRecordedTable RecordTable(const QFont& font, const QPaintDevice* device,
                           const CPrintout::Drawing& drawHeadings, const CPrintout::Drawing& drawRows)
{
    CRecordedTable table;
    table.font = font;
    CRowRecorder headings(font, device);
    CRowRecorder rows(font, device);
    table.lineHeight = std::max(1, headings.MeasureFont().height);
    drawHeadings(headings);
    drawRows(rows);
    table.headings = headings.Texts();
    for (const CRowRecorder::Text& text : rows.Texts()) {
        const auto row = static_cast<std::size_t>(std::max(0, text.y / table.lineHeight));
        if (row >= table.rows.size())
            table.rows.resize(row + 1);
        table.rows[row].push_back(text);
    }
    table.left = std::min(headings.Left(), rows.Left());
    table.width = std::max(headings.Right(), rows.Right()) - table.left;
    return table;
}

// Paints recorded texts with their tops moved up by top.
void PaintTexts(QPainter& painter, const CRecordedTable& table, const std::vector<CRowRecorder::Text>& texts,
                int top)
{
    painter.setFont(table.font);
    CPainterCanvas canvas(painter);
    for (const CRowRecorder::Text& text : texts) {
        canvas.SetTextAlign(text.align);
        canvas.DrawText(text.x - table.left, text.y - top, text.text);
    }
}

CLaidOutBlock TextTableBlock(const CPageFrame& frame, int headingRows, const CPrintout::Drawing& drawHeadings,
                             const CPrintout::Drawing& drawRows)
{
    CLaidOutBlock block;
    const auto table = std::make_shared<const CRecordedTable>(
        FitWidth<CRecordedTable>(frame.font, frame.width, block.shrunk, [&](const QFont& font) {
            return RecordTable(font, frame.device, drawHeadings, drawRows);
        }));
    const int line = table->lineHeight;
    const qreal rule = line / 3.0;
    const QPen pen = RulePen(*frame.device);
    const qreal width = table->width;
    block.headings =
        CBand{headingRows * line + rule, [table, pen, width, rule, headingRows](QPainter& painter) {
                  PaintTexts(painter, *table, table->headings, 0);
                  painter.setPen(pen);
                  const qreal y = headingRows * table->lineHeight + rule / 2;
                  painter.drawLine(QPointF(0, y), QPointF(width, y));
              }};
    const auto& rows = table->rows;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        CBand band{static_cast<qreal>(line), {}};
        if (!rows[r].empty())
            band.paint = [table, r](QPainter& painter) {
                PaintTexts(painter, *table, table->rows[r], static_cast<int>(r) * table->lineHeight);
            };
        // The first row after a blank one heads the rows below it (a race's groups).
        band.keepWithNext = !rows[r].empty() && (r == 0 || rows[r - 1].empty()) && r + 1 < rows.size() &&
                            !rows[r + 1].empty();
        block.bands.push_back(std::move(band));
    }
    return block;
}

// A table model's texts, as they were when the block was added.
struct CItemTexts {
    std::vector<QStringList> headings;     // by column, a line each
    std::vector<Qt::Alignment> alignments; // by column, across
    std::vector<QStringList> rows;
};

CItemTexts ItemTexts(const QAbstractItemModel& model)
{
    CItemTexts texts;
    const int columns = model.columnCount();
    for (int c = 0; c < columns; ++c) {
        texts.headings.push_back(model.headerData(c, Qt::Horizontal).toString().split('\n'));
        // A column is aligned as its first cell; the heading above it too.
        const QVariant alignment =
            model.rowCount() > 0 ? model.data(model.index(0, c), Qt::TextAlignmentRole) : QVariant();
        texts.alignments.push_back(alignment.isValid()
                                       ? Qt::Alignment(alignment.toInt()) & Qt::AlignHorizontal_Mask
                                       : Qt::AlignLeft);
    }
    for (int r = 0; r < model.rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < columns; ++c)
            cells << model.data(model.index(r, c)).toString();
        texts.rows.push_back(cells);
    }
    return texts;
}

// Where the columns of an item table stand in one font.
struct CItemColumns {
    QFont font;
    std::vector<qreal> lefts;
    std::vector<qreal> widths;
    qreal width = 0;
};

CItemColumns ItemColumns(const CItemTexts& texts, const QFont& font, const QPaintDevice* device)
{
    CItemColumns columns;
    columns.font = font;
    const QFontMetricsF metrics(font, device);
    const QFontMetricsF bold(Bold(font), device);
    const qreal gap = 2 * metrics.averageCharWidth();
    for (std::size_t c = 0; c < texts.headings.size(); ++c) {
        qreal widest = 0;
        for (const QString& line : texts.headings[c])
            widest = std::max(widest, bold.horizontalAdvance(line));
        for (const QStringList& cells : texts.rows)
            widest = std::max(widest, metrics.horizontalAdvance(cells.value(static_cast<int>(c))));
        columns.lefts.push_back(c == 0 ? 0 : columns.width + gap);
        columns.widths.push_back(widest);
        columns.width = columns.lefts.back() + widest;
    }
    return columns;
}

CLaidOutBlock ItemTableBlock(const CPageFrame& frame, const std::shared_ptr<const CItemTexts>& texts)
{
    CLaidOutBlock block;
    if (texts->headings.empty())
        return block;
    const auto columns = std::make_shared<const CItemColumns>(
        FitWidth<CItemColumns>(frame.font, frame.width, block.shrunk,
                               [&](const QFont& font) { return ItemColumns(*texts, font, frame.device); }));
    const qreal line = QFontMetricsF(columns->font, frame.device).lineSpacing();
    const qreal headingLine = QFontMetricsF(Bold(columns->font), frame.device).lineSpacing();
    int headingLines = 1;
    for (const QStringList& heading : texts->headings)
        headingLines = std::max(headingLines, static_cast<int>(heading.size()));
    const qreal rule = line / 3;
    const QPen pen = RulePen(*frame.device);
    // The heading's lines stand at the bottom, above the cells.
    block.headings = CBand{headingLines * headingLine + rule, [=](QPainter& painter) {
                               painter.setFont(Bold(columns->font));
                               for (std::size_t c = 0; c < texts->headings.size(); ++c) {
                                   const QStringList& lines = texts->headings[c];
                                   const qreal top = (headingLines - lines.size()) * headingLine;
                                   for (int l = 0; l < lines.size(); ++l)
                                       painter.drawText(QRectF(columns->lefts[c], top + l * headingLine,
                                                               columns->widths[c], headingLine),
                                                        texts->alignments[c] | Qt::AlignVCenter, lines[l]);
                               }
                               painter.setPen(pen);
                               const qreal y = headingLines * headingLine + rule / 2;
                               painter.drawLine(QPointF(0, y), QPointF(columns->width, y));
                           }};
    for (std::size_t r = 0; r < texts->rows.size(); ++r)
        block.bands.push_back(CBand{line, [texts, columns, line, r](QPainter& painter) {
                                        painter.setFont(columns->font);
                                        const QStringList& cells = texts->rows[r];
                                        for (std::size_t c = 0; c < columns->lefts.size(); ++c)
                                            painter.drawText(
                                                QRectF(columns->lefts[c], 0, columns->widths[c], line),
                                                texts->alignments[c] | Qt::AlignVCenter,
                                                cells.value(static_cast<int>(c)));
                                    }});
    return block;
}

// The chart laid out at the size the band gives it, counted in the screen's pixels so
// that its texts keep their size, painted, and laid out again as the window shows it.
void PaintChart(QPainter& painter, QChart& chart, const QSizeF& size)
{
    QGraphicsScene* scene = chart.scene();
    if (scene == nullptr)
        return;
    const qreal scale = painter.device()->logicalDpiY() / ScreenDpi();
    const QRectF shown = chart.geometry();
    chart.setGeometry(QRectF(shown.topLeft(), size / scale));
    if (QGraphicsLayout* layout = chart.layout())
        layout->activate();
    scene->render(&painter, QRectF(QPointF(0, 0), size), chart.geometry());
    chart.setGeometry(shown);
    if (QGraphicsLayout* layout = chart.layout())
        layout->activate();
}

CLaidOutBlock ChartBlock(const CPageFrame& frame, QChart* chart)
{
    // As wide as the page, and short enough to leave room for a table below it.
    const QSizeF size(frame.width, std::min(frame.width * 0.6, frame.height * 0.6));
    CLaidOutBlock block;
    block.bands.push_back(
        CBand{size.height(), [chart, size](QPainter& painter) { PaintChart(painter, *chart, size); }});
    return block;
}

CLaidOutBlock TextBlock(const CPageFrame& frame, const QFont& font, const QString& text)
{
    const qreal height = QFontMetricsF(font, frame.device)
                             .boundingRect(QRectF(0, 0, frame.width, INT_MAX), Qt::TextWordWrap, text)
                             .height();
    const QSizeF size(frame.width, height);
    CLaidOutBlock block;
    block.bands.push_back(CBand{height, [font, size, text](QPainter& painter) {
                                    painter.setFont(font);
                                    painter.drawText(QRectF(QPointF(0, 0), size), Qt::TextWordWrap, text);
                                }});
    return block;
}

// Where each band of the blocks stands on which page.
struct CPlacedBand {
    const CBand* band;
    qreal top;
};
using CPage = std::vector<CPlacedBand>;

// The height that has to be on the page where the block starts.
qreal StartHeight(const CLaidOutBlock& block)
{
    return (block.headings ? block.headings->height : 0) +
           (block.bands.empty() ? 0 : block.bands.front().height);
}

std::vector<CPage> Paginate(const std::vector<CLaidOutBlock>& blocks, qreal height)
{
    std::vector<CPage> pages(1);
    qreal y = 0;
    auto place = [&](const CBand& band) {
        pages.back().push_back({&band, y});
        y += band.height;
    };
    for (std::size_t b = 0; b < blocks.size(); ++b) {
        const CLaidOutBlock& block = blocks[b];
        qreal start = StartHeight(block);
        if (block.keepWithNext && b + 1 < blocks.size())
            start += StartHeight(blocks[b + 1]);
        if (y > 0 && y + start > height) {
            pages.emplace_back();
            y = 0;
        }
        // Whether the page holds more than the block's headings: a band too tall for
        // the page is placed on one of its own, and none begins with blank room.
        bool filled = y > 0;
        if (block.headings)
            place(*block.headings);
        for (std::size_t i = 0; i < block.bands.size(); ++i) {
            const CBand& band = block.bands[i];
            const bool kept = band.keepWithNext && i + 1 < block.bands.size();
            if (filled && y + band.height + (kept ? block.bands[i + 1].height : 0) > height) {
                pages.emplace_back();
                y = 0;
                if (block.headings)
                    place(*block.headings);
                filled = false;
            }
            if (!band.paint && !filled)
                continue;
            place(band);
            filled = true;
        }
    }
    return pages;
}

} // namespace

CPrintout::CPrintout(QString title, const QFont& displayFont)
    : title_(std::move(title)), font_(PaperFont(displayFont))
{
}

CPrintout::~CPrintout() = default;
CPrintout::CPrintout(CPrintout&&) noexcept = default;
CPrintout& CPrintout::operator=(CPrintout&&) noexcept = default;

void CPrintout::AddHeading(const QString& text)
{
    blocks_.push_back([text](const CPageFrame& frame) {
        CLaidOutBlock block = TextBlock(frame, Bold(frame.font), text);
        block.keepWithNext = true;
        return block;
    });
}

void CPrintout::AddText(const QString& text)
{
    blocks_.push_back([text](const CPageFrame& frame) {
        CLaidOutBlock block = TextBlock(frame, frame.font, text);
        block.bands.push_back(Spacing(frame));
        return block;
    });
}

void CPrintout::AddTextTable(int headingRows, Drawing drawHeadings, Drawing drawRows)
{
    blocks_.push_back([=](const CPageFrame& frame) {
        CLaidOutBlock block = TextTableBlock(frame, headingRows, drawHeadings, drawRows);
        block.bands.push_back(Spacing(frame));
        return block;
    });
}

void CPrintout::AddItemTable(const QAbstractItemModel& model)
{
    blocks_.push_back(
        [texts = std::make_shared<const CItemTexts>(ItemTexts(model))](const CPageFrame& frame) {
            CLaidOutBlock block = ItemTableBlock(frame, texts);
            block.bands.push_back(Spacing(frame));
            return block;
        });
}

void CPrintout::AddChart(QChart& chart)
{
    blocks_.push_back([chart = &chart](const CPageFrame& frame) {
        CLaidOutBlock block = ChartBlock(frame, chart);
        block.bands.push_back(Spacing(frame));
        return block;
    });
}

std::vector<CLaidOutBlock> CPrintout::LayOut(const CPageFrame& frame) const
{
    std::vector<CLaidOutBlock> laidOut;
    for (const Block& block : blocks_)
        laidOut.push_back(block(frame));
    return laidOut;
}

qreal CPrintout::HeaderHeight(const QPrinter& printer) const
{
    return QFontMetricsF(Bold(font_), &printer).lineSpacing() * 2;
}

QPageLayout::Orientation CPrintout::FittingOrientation(const QPrinter& printer) const
{
    QPageLayout portrait = printer.pageLayout();
    portrait.setOrientation(QPageLayout::Portrait);
    const QRect room = portrait.paintRectPixels(printer.resolution());
    const CPageFrame frame{&printer, static_cast<qreal>(room.width()), room.height() - HeaderHeight(printer),
                           font_};
    for (const CLaidOutBlock& block : LayOut(frame))
        if (block.shrunk)
            return QPageLayout::Landscape;
    return QPageLayout::Portrait;
}

int CPrintout::Print(QPrinter& printer) const
{
    QPainter painter;
    if (!painter.begin(&printer))
        return 0;
    const qreal header = HeaderHeight(printer);
    const CPageFrame frame{&printer, static_cast<qreal>(printer.width()), printer.height() - header, font_};
    const std::vector<CLaidOutBlock> blocks = LayOut(frame);
    const std::vector<CPage> pages = Paginate(blocks, frame.height);
    const int count = static_cast<int>(pages.size());
    int first = 1;
    int last = count;
    if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
        first = printer.fromPage();
        last = std::min(count, printer.toPage() > 0 ? printer.toPage() : count);
    }
    const QFont titleFont = Bold(font_);
    const QFontMetricsF metrics(titleFont, &printer);
    for (int p = first; p <= last; ++p) {
        if (p > first)
            printer.newPage();
        // The header: what is printed on the left, the page's number on the right, a rule below.
        painter.setFont(titleFont);
        painter.setPen(Qt::black);
        const QString number = tr("Page %1 of %2").arg(p).arg(count);
        const qreal numberWidth = metrics.horizontalAdvance(number);
        const qreal gap = 2 * metrics.averageCharWidth();
        const QString title = metrics.elidedText(title_, Qt::ElideRight, frame.width - numberWidth - gap);
        painter.drawText(QPointF(0, metrics.ascent()), title);
        painter.drawText(QPointF(frame.width - numberWidth, metrics.ascent()), number);
        painter.setPen(RulePen(printer));
        const qreal rule = metrics.lineSpacing() * 1.25;
        painter.drawLine(QPointF(0, rule), QPointF(frame.width, rule));
        for (const CPlacedBand& placed : pages[static_cast<std::size_t>(p - 1)]) {
            if (!placed.band->paint)
                continue;
            painter.save();
            painter.translate(0, header + placed.top);
            painter.setPen(Qt::black);
            placed.band->paint(painter);
            painter.restore();
        }
    }
    painter.end();
    return count;
}
