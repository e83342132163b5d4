// File > Print, Print Preview and Export as PDF: the windows' printouts written as PDF
// files, read back with poppler's pdftotext, word by word with its place on the page.
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QTableWidget>
#include <QTextDocumentFragment>

#include <numeric>
#include <set>

#include "app/figureswindow.h"
#include "app/finddlg.h"
#include "app/printcommands.h"
#include "app/printout.h"
#include "app/sweepdlg.h"
#include "tables/textcanvas.h"
#include "tests/guitest.h"

namespace {

using namespace guitest;

struct PdfWord {
    QString text;
    QRectF box; // in points, from the page's top left corner
};

struct PdfPage {
    QSizeF size;
    std::vector<PdfWord> words;

    // The words of each line, from left to right, the lines from the top.
    std::vector<QStringList> Lines() const
    {
        std::vector<const PdfWord*> sorted;
        for (const PdfWord& word : words)
            sorted.push_back(&word);
        std::stable_sort(sorted.begin(), sorted.end(), [](const PdfWord* a, const PdfWord* b) {
            return a->box.bottom() < b->box.bottom();
        });
        std::vector<std::vector<const PdfWord*>> lines;
        for (const PdfWord* word : sorted) {
            // On the line of the word before when their middles are at the same height.
            if (lines.empty() || std::abs(lines.back().front()->box.center().y() - word->box.center().y()) >
                                     word->box.height() / 3)
                lines.emplace_back();
            lines.back().push_back(word);
        }
        std::vector<QStringList> texts;
        for (std::vector<const PdfWord*>& line : lines) {
            std::sort(line.begin(), line.end(),
                      [](const PdfWord* a, const PdfWord* b) { return a->box.left() < b->box.left(); });
            QStringList text;
            for (const PdfWord* word : line)
                text << word->text;
            texts.push_back(text);
        }
        return texts;
    }

    // Whether a line holds these words in this order, others maybe between them.
    bool HasLineWith(const QStringList& wanted) const
    {
        for (const QStringList& line : Lines()) {
            qsizetype next = 0;
            for (const QString& word : line)
                if (next < wanted.size() && word == wanted[next])
                    ++next;
            if (next == wanted.size())
                return true;
        }
        return false;
    }
};

// The pages of the PDF file with their words, as pdftotext finds them.
std::vector<PdfPage> ReadPdf(const QString& path)
{
    QProcess pdftotext;
    pdftotext.start(QStringLiteral(SKIRMA_PDFTOTEXT), {QStringLiteral("-bbox"), path, QStringLiteral("-")});
    EXPECT_TRUE(pdftotext.waitForFinished(60000));
    EXPECT_EQ(pdftotext.exitCode(), 0) << pdftotext.readAllStandardError().toStdString();
    const QString xhtml = QString::fromUtf8(pdftotext.readAllStandardOutput());
    static const QRegularExpression item(QStringLiteral(
        R"re(<page width="([\d.]+)" height="([\d.]+)">|<word xMin="([\d.]+)" yMin="([\d.]+)" )re"
        R"re(xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re"));
    std::vector<PdfPage> pages;
    for (const QRegularExpressionMatch& match : item.globalMatch(xhtml)) {
        if (!match.captured(1).isEmpty()) {
            pages.push_back({QSizeF(match.captured(1).toDouble(), match.captured(2).toDouble()), {}});
        } else if (!pages.empty()) {
            const QPointF topLeft(match.captured(3).toDouble(), match.captured(4).toDouble());
            const QPointF bottomRight(match.captured(5).toDouble(), match.captured(6).toDouble());
            pages.back().words.push_back({QTextDocumentFragment::fromHtml(match.captured(7)).toPlainText(),
                                          QRectF(topLeft, bottomRight)});
        }
    }
    return pages;
}

// Every word is on the paper, within the margins, in a font of at least the size.
void ExpectReadableOnThePaper(const PdfPage& page, double smallestPoints)
{
    const QRectF paper(QPointF(0, 0), page.size);
    for (const PdfWord& word : page.words) {
        EXPECT_TRUE(paper.adjusted(30, 30, -30, -30).contains(word.box))
            << word.text.toStdString() << " stands outside the printed area";
        EXPECT_GE(word.box.height(), smallestPoints) << word.text.toStdString() << " is too small";
    }
}

// The words of cells separated by blanks.
QStringList Words(const QStringList& cells)
{
    return cells.join(' ').split(' ', Qt::SkipEmptyParts);
}

// Every line of the tab-separated text, its first cells left out, is a line of the page.
void ExpectTabSeparatedLines(const PdfPage& page, const std::string& text, int leftOut)
{
    for (const QString& line : QString::fromStdString(text).split('\n', Qt::SkipEmptyParts))
        EXPECT_TRUE(page.HasLineWith(Words(line.split('\t').mid(leftOut)))) << line.toStdString();
}

// Every heading line and every row of the table are lines of the pages.
void ExpectTableShown(const std::vector<PdfPage>& pages, const QTableWidget& table)
{
    auto shown = [&pages](const QStringList& words) {
        return std::any_of(pages.begin(), pages.end(),
                           [&](const PdfPage& page) { return page.HasLineWith(words); });
    };
    for (int c = 0; c < table.columnCount(); ++c)
        for (const QString& line : table.horizontalHeaderItem(c)->text().split('\n'))
            EXPECT_TRUE(shown(Words({line}))) << line.toStdString();
    for (int r = 0; r < table.rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < table.columnCount(); ++c)
            cells << (table.item(r, c) != nullptr ? table.item(r, c)->text() : QString());
        EXPECT_TRUE(shown(Words(cells))) << cells.join('|').toStdString();
    }
}

class Print : public ExampleTest {
protected:
    // The command's batch, its dialog's fields given these texts.
    template <class Dialog>
    void RunBatch(const char* command, const std::vector<std::pair<const char*, const char*>>& fields)
    {
        modals.Answer<Dialog>([fields](Dialog& dialog) {
            for (const auto& [name, text] : fields)
                Find<QLineEdit>(dialog, name)->setText(QString::fromLatin1(text));
            dialog.accept();
        });
        Trigger(Main(), command);
        ASSERT_TRUE(WaitForTheBatch());
    }

    // File > Export as PDF into the test's folder: the pages written.
    std::vector<PdfPage> Exported(const QString& name)
    {
        const QString path = config.filePath(name);
        modals.AnswerFileDialog(path);
        Trigger(Main(), "exportPdf");
        EXPECT_TRUE(QFile::exists(path)) << path.toStdString();
        return ReadPdf(path);
    }
};

TEST_F(Print, TheExampleAfterBattlesFitsALandscapePageAsThePanesShowIt)
{
    Fight("200");
    ASSERT_TRUE(WaitForTheBatch());
    const std::vector<PdfPage> pages = Exported(QStringLiteral("skirmish.pdf"));
    ASSERT_EQ(pages.size(), 1u);
    const PdfPage& page = pages.front();
    EXPECT_GT(page.size.width(), page.size.height()) << "the forces with their figures need the width";
    // Paper shows the forces pane's table in the font's size, beside nothing cut off.
    ExpectReadableOnThePaper(page, 9);
    EXPECT_TRUE(page.HasLineWith({"skirmish.txt", "Page", "1", "of", "1"}));
    EXPECT_TRUE(page.HasLineWith({"Battles", "fought:", "200"}));
    for (const char* race : {"Zorg", "Xan", "Quelt"})
        EXPECT_TRUE(page.HasLineWith({race, "Groups"})) << race;
    ExpectTabSeparatedLines(page, window->ForcesView()->TabSeparatedText(), 1);
    ExpectTabSeparatedLines(page, window->ResultView()->TabSeparatedText(), 0);
}

TEST_F(Print, ManyGroupsGoOnOverPagesUnderTheirHeadings)
{
    // A race of 250 groups, group i of i ships, so that each row is known by its number.
    constexpr int kGroups = 250;
    QByteArray battle = "Zorg Ship Types\nN D A W S C\nDrone 1.00 0 0.00 0.00 0.00\n\n"
                        "\t\tZorg Groups\n\n   #  T     D      W      S      C   T         Q       L\n";
    for (int i = 1; i <= kGroups; ++i)
        battle += QByteArray::number(i) + "  Drone  1.00  0.00  0.00  1.00 -  0.00  " +
                  QByteArray::number(i) + '\n';
    const QString path = config.filePath(QStringLiteral("many.txt"));
    WriteBytes(path, battle);
    ASSERT_NE(Open(path), nullptr);

    const CPrintout printout = Main().ActiveWindow()->Printout();
    const QString pdf = config.filePath(QStringLiteral("many.pdf"));
    const std::unique_ptr<QPrinter> printer = CPrintCommands::PdfPrinter(pdf, printout);
    // Upright, as the print dialog may turn the page: the table's font is made smaller
    // to fit the width of the page.
    printer->setPageOrientation(QPageLayout::Portrait);
    const int count = printout.Print(*printer);
    const std::vector<PdfPage> pages = ReadPdf(pdf);
    ASSERT_EQ(static_cast<int>(pages.size()), count);
    ASSERT_GE(count, 3);
    std::vector<int> numbers;
    for (int p = 0; p < count; ++p) {
        const PdfPage& page = pages[static_cast<std::size_t>(p)];
        EXPECT_LT(page.size.width(), page.size.height());
        ExpectReadableOnThePaper(page, 6);
        EXPECT_TRUE(
            page.HasLineWith({"many.txt", "Page", QString::number(p + 1), "of", QString::number(count)}));
        EXPECT_TRUE(page.HasLineWith({"#", "Type", "Guns", "Attack", "Defence", "Load", "Qty", "L"}))
            << p + 1;
        for (const QStringList& line : page.Lines())
            if (line.size() > 1 && line[1] == "Drone")
                numbers.push_back(line[0].toInt());
    }
    std::vector<int> every(kGroups);
    std::iota(every.begin(), every.end(), 1);
    EXPECT_EQ(numbers, every) << "every group once, in order";

    // The page range of the print dialog: those pages, numbered as in the whole.
    printer->setPrintRange(QPrinter::PageRange);
    printer->setFromTo(2, 3);
    EXPECT_EQ(printout.Print(*printer), count);
    const std::vector<PdfPage> range = ReadPdf(pdf);
    ASSERT_EQ(range.size(), 2u);
    EXPECT_TRUE(range[0].HasLineWith({"Page", "2", "of", QString::number(count)}));
    EXPECT_TRUE(range[1].HasLineWith({"Page", "3", "of", QString::number(count)}));
}

// A row after a blank one heads the rows below it, as a race's name its groups: it never
// ends a page alone.
TEST_F(Print, ARowThatHeadsTheRowsBelowItGoesOnWithThem)
{
    // A table of rows named by their numbers, but for the blank ones.
    const auto pages = [this](const std::set<int>& blank) {
        CPrintout printout(QStringLiteral("rows.txt"), QApplication::font());
        printout.AddTextTable(
            1, [](CTextCanvas& canvas) { canvas.DrawText(0, 0, "Heading"); },
            [blank](CTextCanvas& canvas) {
                const int height = canvas.MeasureFont().height;
                for (int r = 0; r < 300; ++r)
                    if (!blank.contains(r))
                        canvas.DrawText(0, r * height, "row" + std::to_string(r));
            });
        const QString pdf = config.filePath(QStringLiteral("rows.pdf"));
        printout.Print(*CPrintCommands::PdfPrinter(pdf, printout));
        return ReadPdf(pdf);
    };
    const auto rowsOf = [](const PdfPage& page) {
        std::vector<int> rows;
        for (const QStringList& line : page.Lines())
            if (line.size() == 1 && line[0].startsWith(QStringLiteral("row")))
                rows.push_back(line[0].mid(3).toInt());
        return rows;
    };
    // Without blank rows, the rows the first page holds.
    const std::vector<PdfPage> full = pages({});
    ASSERT_GE(full.size(), 2u);
    ASSERT_GE(rowsOf(full[0]).size(), 3u);
    const int last = rowsOf(full[0]).back();
    // A blank row before that last one makes it a heading, which goes on with its row.
    const std::vector<PdfPage> kept = pages({last - 1});
    ASSERT_GE(kept.size(), 2u);
    ASSERT_FALSE(rowsOf(kept[0]).empty());
    EXPECT_EQ(rowsOf(kept[0]).back(), last - 2);
    ASSERT_FALSE(rowsOf(kept[1]).empty());
    EXPECT_EQ(rowsOf(kept[1]).front(), last);
}

// Each window of figures prints its texts, its chart and its table.
TEST_F(Print, WindowsOfFiguresPrintTheirChartAndTable)
{
    const struct {
        const char* name;
        const char* table;
        std::function<void()> open;
    } windows[] = {
        {"distribution", "survival",
         [this] {
             Fight("200");
             ASSERT_TRUE(WaitForTheBatch());
             Trigger(Main(), "distribution");
         }},
        {"sweep", "values",
         [this] {
             RunBatch<CSweepDlg>("sweep", {{"battles", "50"}});
         }},
        {"find", "values",
         [this] {
             RunBatch<CFindDlg>("battleFind", {{"threshold", "60"}, {"cap", "200"}});
         }},
        {"exactOdds", "survival",
         [this] {
             ASSERT_NE(Open(QStringLiteral(SKIRMA_TEST_DATA "/duel.txt")), nullptr);
             Trigger(Main(), "exactOdds");
         }},
    };
    for (const auto& [name, tableName, open] : windows) {
        SCOPED_TRACE(name);
        open();
        ASSERT_FALSE(HasFatalFailure());
        CFiguresWindow* figures = Main().ActiveFiguresWindow();
        ASSERT_NE(figures, nullptr);
        ASSERT_EQ(figures->objectName(), name);
        const std::vector<PdfPage> pages = Exported(QStringLiteral("%1.pdf").arg(name));
        ASSERT_FALSE(pages.empty());
        for (const PdfPage& page : pages)
            ExpectReadableOnThePaper(page, 6);
        const QString title = figures->windowTitle().remove(QStringLiteral("[*]"));
        EXPECT_TRUE(
            pages.front().HasLineWith(Words({title, "Page", "1", "of", QString::number(pages.size())})))
            << title.toStdString();
        // The chart is drawn: its axis across with its title.
        const auto* chart = figures->findChild<QChartView*>();
        ASSERT_NE(chart, nullptr);
        for (const QAbstractAxis* axis : chart->chart()->axes(Qt::Horizontal))
            EXPECT_TRUE(pages.front().HasLineWith(Words({axis->titleText()})))
                << axis->titleText().toStdString();
        ExpectTableShown(pages, *Find<QTableWidget>(*figures, tableName));
    }
}

TEST_F(Print, CommandsAreThereWhileAWindowShowsSomethingToPrint)
{
    for (const char* name : {"print", "printPreview", "exportPdf"})
        EXPECT_TRUE(ActionNamed(Main(), name)->isEnabled()) << name;

    // Ctrl+P asks for the printer; cancelled, nothing is printed.
    QString dialogName;
    modals.Answer<QPrintDialog>([&dialogName](QPrintDialog& dialog) {
        dialogName = dialog.objectName();
        dialog.reject();
    });
    QTest::keySequence(window->ForcesView(), QKeySequence::Print);
    EXPECT_EQ(dialogName, "printDialog");

    // A printer that cannot print is named in a message: the dialog's file printer, told to
    // write into a folder that does not exist.
    const QString lost = config.filePath(QStringLiteral("no such folder/print.pdf"));
    QString failure;
    modals.Answer<QPrintDialog>([&lost](QPrintDialog& dialog) {
        // The file printer comes after the system's printers, which the test leaves alone.
        auto* printers = Find<QComboBox>(dialog, "printers");
        printers->setCurrentIndex(printers->count() - 1);
        EXPECT_EQ(printers->currentText(), "Print to File (PDF)");
        Find<QLineEdit>(dialog, "filename")->setText(lost);
        dialog.accept();
    });
    modals.AnswerBox(QMessageBox::Ok, &failure);
    Trigger(Main(), "print");
    EXPECT_EQ(failure, "Nothing could be printed to " + lost + ".");

    // The preview shows the pages that Print prints.
    int previewed = 0;
    QString previewTitle;
    modals.Answer<QPrintPreviewDialog>([&](QPrintPreviewDialog& dialog) {
        EXPECT_EQ(dialog.objectName(), "printPreviewDialog");
        previewTitle = dialog.windowTitle();
        const auto* pages = dialog.findChild<QPrintPreviewWidget*>();
        ASSERT_NE(pages, nullptr);
        previewed = pages->pageCount();
        dialog.reject();
    });
    Trigger(Main(), "printPreview");
    EXPECT_EQ(previewTitle, "Print Preview - skirmish.txt");
    EXPECT_EQ(previewed, 1);

    // A PDF that cannot be written is named in a message.
    const QString nowhere = config.filePath(QStringLiteral("no such folder/skirmish.pdf"));
    QString message;
    modals.AnswerFileDialog(nowhere);
    modals.AnswerBox(QMessageBox::Ok, &message);
    Trigger(Main(), "exportPdf");
    EXPECT_EQ(message, "The PDF cannot be written to " + nowhere + ".");

    Trigger(Main(), "fileClose");
    DeleteClosedWindows();
    for (const char* name : {"print", "printPreview", "exportPdf"}) {
        EXPECT_FALSE(ActionNamed(Main(), name)->isEnabled()) << name;
        EXPECT_EQ(MenuOf(Main(), name), nullptr) << name << " without a window to print";
    }
}

} // namespace
