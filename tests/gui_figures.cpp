// Battle > Distribution and Battle > Sweep on the example, read as a person reads them,
// against the figures that skirma-cli reports for the same battles.
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <cctype>
#include <nlohmann/json.hpp>

#include "app/batchdriver.h"
#include "app/distributionwindow.h"
#include "app/progressdlg.h"
#include "app/simulationsdlg.h"
#include "app/sweepdlg.h"
#include "app/sweeprangerows.h"
#include "app/sweepwindow.h"
#include "random/battlerandom.h"
#include "tests/guicli.h"
#include "tests/guitest.h"
#include "textio/rangetext.h"

namespace {

using namespace guitest;
using Json = nlohmann::json;

// Opens the distribution and sweep windows on the example battle, fights batches through the
// application's own commands, and compares each shown text with the JSON or CSV that skirma-cli
// writes for the same arguments. The helpers format a reported number as the windows do and read
// charts and table cells back. A batch runs while events are processed, so a test starts it, waits
// for it and only then reads the figures. Because the comparisons are of exact texts, both
// programs have to fight the same random battles. The last test needs no window and compares only
// the wording of refused ranges.
QString Fixed(double value, int decimals)
{
    return QString::asprintf("%.*f", decimals, value);
}

// Turns a probability from 0 to 1 into percent with one decimal, without a sign: 0.125 gives 12.5.
QString Percent(double probability)
{
    return Fixed(probability * 100, 1);
}

// Adds to the fixture with the example open what these tests share: opening the distribution
// window, running skirma-cli on the same file, and reading charts and cells.
class Figures : public PanesTest {
protected:
    CDistributionWindow* Distribution()
    {
        Trigger(Main(), "distribution");
        // Null when the active figures window is not a distribution, so callers check the result
        // before they use it.
        return qobject_cast<CDistributionWindow*>(Main().ActiveFiguresWindow());
    }

    // What skirma-cli writes for the example with the arguments, parsed or as text.
    QByteArray CliOutput(const QStringList& arguments)
    {
        // The path of the example goes first, so callers pass only the options.
        return RunCli(QStringList{ExamplePath()} + arguments);
    }

    // The chart of the view of that name in the window.
    static QChart& Chart(const QWidget& window, const char* view)
    {
        return *Find<QChartView>(window, view)->chart();
    }

    // The bars of the distribution's histogram; null when it shows none.
    static QBarSeries* Bars(const QWidget& distribution)
    {
        // A chart can hold series of other kinds beside the bars, so the first bar series is
        // searched for and not taken by position.
        for (QAbstractSeries* series : Chart(distribution, "histogram").series())
            if (auto* bars = qobject_cast<QBarSeries*>(series))
                return bars;
        return nullptr;
    }

    static QString Cell(const QTableWidget& table, int row, int column)
    {
        // A table cell that was never filled has no item. The text "(none)" keeps it apart from a
        // cell that is there but empty.
        const QTableWidgetItem* item = table.item(row, column);
        return item != nullptr ? item->text() : QStringLiteral("(none)");
    }
};

TEST_F(Figures, DistributionShowsTheFiguresOfTheBattlesFought)
{
    // Opened before any battle is fought, to see the empty state first and then the same window
    // filling up.
    CDistributionWindow* distribution = Distribution();
    ASSERT_NE(distribution, nullptr);
    EXPECT_EQ(ShownTitle(*distribution), "skirmish.txt - Distribution");
    EXPECT_EQ(Find<QComboBox>(*distribution, "groups")->currentText(), "Zorg group 1 (20 Fighter)");
    EXPECT_EQ(Find<QLabel>(*distribution, "average")->text(), "n/a") << "no battles yet";
    EXPECT_EQ(Find<QLabel>(*distribution, "state")->text(),
              "Ships left of Zorg group 1 (20 Fighter): no battles fought yet.");
    EXPECT_EQ(Find<QLabel>(*distribution, "battles")->text(), "0");
    EXPECT_EQ(Cell(*Find<QTableWidget>(*distribution, "survival"), 0, 2), "n/a");

    // The window follows the batch; the document's commands act while it is active.
    Fight("1000");
    ASSERT_TRUE(WaitForTheBatch());
    // The "-" sends the report to standard output, from which it is parsed.
    const Json report = Json::parse(CliOutput({"--fight", "1000", "--report", "-"}).toStdString());
    const Json& fighters = report["races"][0]["groups"][0];
    EXPECT_EQ(Find<QLabel>(*distribution, "battles")->text(), "1000");
    EXPECT_EQ(Find<QLabel>(*distribution, "average")->text(), Fixed(fighters["average"], 3));
    EXPECT_EQ(Find<QLabel>(*distribution, "standardError")->text(), Fixed(fighters["standardError"], 3));
    EXPECT_EQ(Find<QLabel>(*distribution, "p5")->text(),
              QString::number(fighters["percentiles"]["p5"].get<int>()));
    EXPECT_EQ(Find<QLabel>(*distribution, "p50")->text(),
              QString::number(fighters["percentiles"]["p50"].get<int>()));
    EXPECT_EQ(Find<QLabel>(*distribution, "p95")->text(),
              QString::number(fighters["percentiles"]["p95"].get<int>()));

    // One bar for each number of ships from none to the 20 of the group.
    ASSERT_NE(Bars(*distribution), nullptr);
    const QBarSet* bars = Bars(*distribution)->barSets().front();
    ASSERT_EQ(bars->count(), 21);
    EXPECT_EQ(bars->label(), "Battles (1000 fought)");
    // Starts at 0 for each number of ships, so a number that the report's distribution does not
    // list is expected as a bar of height 0.
    std::vector<int> counts(21, 0);
    for (const Json& entry : fighters["distribution"])
        counts[entry["value"].get<int>()] = entry["count"].get<int>();
    for (int ships = 0; ships <= 20; ++ships)
        EXPECT_EQ(bars->at(ships), counts[ships]) << ships << " ships left";
    QStringList axes;
    for (const QAbstractAxis* axis : Chart(*distribution, "histogram").axes())
        axes << axis->titleText();
    EXPECT_EQ(axes, (QStringList{"Ships left after the battle", "Battles"}));

    const QTableWidget& survival = *Find<QTableWidget>(*distribution, "survival");
    ASSERT_EQ(survival.rowCount(), 3);
    for (int r = 0; r < 3; ++r) {
        const Json& race = report["races"][r]["survival"];
        EXPECT_EQ(Cell(survival, r, 0), QString::fromStdString(report["races"][r]["name"]));
        EXPECT_EQ(Cell(survival, r, 1), QString::number(report["races"][r]["survivedBattles"].get<int>()));
        EXPECT_EQ(Cell(survival, r, 2), Percent(race["probability"]));
        // The interval is one cell, its two ends joined by an en dash between spaces.
        EXPECT_EQ(Cell(survival, r, 3),
                  Percent(race["low"]) + QStringLiteral(" \u2013 ") + Percent(race["high"]));
    }

    // A group selected in the forces pane is shown; Clear Statistics empties the window.
    ClickRow(8);
    EXPECT_EQ(Find<QComboBox>(*distribution, "groups")->currentText(), "Xan group 2 (2 Bastion)");
    ASSERT_NE(Bars(*distribution), nullptr);
    // Two Bastions can end as 0, 1 or 2 ships, hence three bars.
    EXPECT_EQ(Bars(*distribution)->barSets().front()->count(), 3);
    // The click moved to the forces pane. The command is given from the distribution window to
    // show that it reaches the document behind it.
    Main().ActivateWindow(distribution);
    Trigger(Main(), "clearStatistics");
    EXPECT_EQ(Find<QLabel>(*distribution, "battles")->text(), "0") << "none fought since Clear Statistics";
    // Clearing the statistics must not throw the selection back to the first group.
    EXPECT_EQ(Find<QComboBox>(*distribution, "groups")->currentText(), "Xan group 2 (2 Bastion)");

    // One window per document: the command brings it forward again. The Window menu
    // lists it beside the document's window.
    Main().ActivateWindow(window);
    EXPECT_EQ(Distribution(), distribution);
    EXPECT_EQ(Main().FiguresWindowsOf(*document).size(), 1u);
    QAction* listed = WindowEntry(Main(), 2);
    ASSERT_NE(listed, nullptr);
    // The ampersand marks the digit as the entry's shortcut key, and the star marks the document
    // as changed.
    EXPECT_EQ(listed->text(), "&2 skirmish.txt* - Distribution")
        << "its document's battles are not saved yet";
    EXPECT_TRUE(listed->isChecked());
    ASSERT_NE(WindowEntry(Main(), 1), nullptr);
    EXPECT_EQ(WindowEntry(Main(), 1)->text(), "&1 skirmish.txt*");
    WindowEntry(Main(), 1)->trigger();
    EXPECT_EQ(Main().ActiveWindow(), window);

    // The chart follows the display font.
    QFont font(QStringLiteral("DejaVu Sans Mono"));
    font.setPixelSize(15);
    Main().SetDisplayFont(font);
    EXPECT_EQ(Chart(*distribution, "histogram").titleFont().family(), font.family());
    EXPECT_EQ(Find<QLabel>(*distribution, "battles")->font(), font);
}

TEST_F(Figures, DistributionGoesWithTheDocument)
{
    // A QPointer turns null when its object is deleted, so it can be tested after the window is
    // gone, where a plain pointer would dangle.
    QPointer<CDistributionWindow> distribution = Distribution();
    ASSERT_FALSE(distribution.isNull());
    Main().CloseDocument(*document);
    // Closing a window and deleting it are separate steps, and the pointer turns null only with
    // the second.
    DeleteClosedWindows();
    EXPECT_TRUE(distribution.isNull());
    EXPECT_TRUE(Find<QMdiArea>(Main(), "documentArea")->subWindowList().isEmpty());
}

// The sweep of the dialog's first proposal, run as a batch, against skirma-cli's.
TEST_F(Figures, SweepChartsAndTablesEveryValue)
{
    QStringList proposed;
    modals.Answer<CSweepDlg>([&proposed](CSweepDlg& dialog) {
        // The proposals are read before the battles are changed, so they are the dialog's own:
        // ships from 0 to 40 in steps of 10, 1000 battles each.
        proposed << Find<QComboBox>(dialog, "group")->currentText()
                 << Find<QComboBox>(dialog, "field")->currentText() << Find<QLineEdit>(dialog, "from")->text()
                 << Find<QLineEdit>(dialog, "to")->text() << Find<QLineEdit>(dialog, "step")->text()
                 << Find<QLineEdit>(dialog, "battles")->text();
        Find<QLineEdit>(dialog, "battles")->setText(QStringLiteral("200"));
        dialog.accept();
    });
    QString battles;
    QObject::connect(&app.Batches(), &CBatchDriver::battleFought, &app, [&] {
        // Read at the first result, while the progress box is up. Its maximum is 5 values * 200
        // battles = 1000.
        if (battles.isEmpty())
            battles = QString::number(Find<QProgressBar>(ProgressBox(), "bar")->maximum());
    });
    Trigger(Main(), "sweep");
    ASSERT_TRUE(WaitForTheBatch());
    EXPECT_EQ(proposed, (QStringList{"Zorg group 1 (20 Fighter)", "Ships", "0", "40", "10", "1000"}));
    EXPECT_EQ(battles, "1000") << "the progress box counts the battles of every value";
    // The sweep fights variants of the battle, so the document's own statistics stay at zero.
    EXPECT_EQ(document->battle.Statistics().battleCount, 0) << "the battle itself is not fought";

    auto* sweep = qobject_cast<CSweepWindow*>(Main().ActiveFiguresWindow());
    ASSERT_NE(sweep, nullptr);
    EXPECT_EQ(ShownTitle(*sweep), "skirmish.txt - Sweep of Zorg group 1 (Fighter) ships");
    // The argument names race, group and field, then the start, the end and the step, the same
    // range that the dialog proposed.
    const Json report = Json::parse(
        CliOutput({"--sweep", "Zorg/1/ships=0..40:10", "--fight", "200", "--report", "-"}).toStdString());
    const QTableWidget& table = *Find<QTableWidget>(*sweep, "values");
    ASSERT_EQ(table.rowCount(), 5);
    for (int v = 0; v < 5; ++v) {
        const Json& point = report["points"][v];
        // The rows are 0, 10, 20, 30 and 40 ships, both ends included.
        EXPECT_EQ(Cell(table, v, 0), QString::number(10 * v));
        EXPECT_EQ(Cell(table, v, 1), "200");
        for (int r = 0; r < 3; ++r) {
            const Json& survival = point["races"][r]["survival"];
            // Each race takes two columns after the value and the battles: the probability of race
            // r is in column 2 + 2r and its interval in 3 + 2r. Three races fill columns 2 to 7,
            // which puts the average of the swept group in column 8.
            EXPECT_EQ(Cell(table, v, 2 + 2 * r), Percent(survival["probability"]));
            EXPECT_EQ(Cell(table, v, 3 + 2 * r),
                      Percent(survival["low"]) + QStringLiteral(" \u2013 ") + Percent(survival["high"]));
        }
        const Json& fighters = point["races"][0]["groups"][0];
        EXPECT_EQ(Cell(table, v, 8), Fixed(fighters["average"], 3));
    }
    EXPECT_EQ(table.horizontalHeaderItem(2)->text(), "Zorg\n(%)");
    EXPECT_EQ(table.horizontalHeaderItem(8)->text(), "Fighter\naverage left");

    // A line and a band for each race, on titled axes.
    QStringList series;
    for (const QAbstractSeries* one : Chart(*sweep, "chart").series())
        series << one->name();
    // Each race adds three series in a row, the band and then two that carry the race's plain
    // name.
    EXPECT_EQ(series, (QStringList{"Zorg 95 % interval", "Zorg", "Zorg", "Xan 95 % interval", "Xan", "Xan",
                                   "Quelt 95 % interval", "Quelt", "Quelt"}));
    QStringList axes;
    for (const QAbstractAxis* axis : Chart(*sweep, "chart").axes())
        axes << axis->titleText();
    EXPECT_EQ(axes, (QStringList{"Ships of Zorg group 1 (Fighter)", "Survival (%)"}));

    // Edit > Copy puts the table on the clipboard; File > Save As, which names the CSV
    // while the window is active, writes the CSV that skirma-cli writes.
    Trigger(Main(), "copy");
    // Rows are separated by line breaks and cells by tabs, so the line break inside a table
    // heading has to become a space: "Zorg (%)".
    const QStringList copied = QApplication::clipboard()->text().split('\n');
    EXPECT_EQ(copied[0].split('\t').mid(0, 3), (QStringList{"Ships", "Battles", "Zorg (%)"}));
    EXPECT_EQ(copied[1].split('\t')[2], Cell(table, 0, 2));
    EXPECT_EQ(ActionNamed(Main(), "fileSaveAs")->text(), "Save Sweep &As CSV...");
    const QByteArray csv =
        CliOutput({"--sweep", "Zorg/1/ships=0..40:10", "--fight", "200", "--report-csv", "-"});
    // The expected CSV is what skirma-cli wrote above for the same range and the same number of
    // battles.
    ExpectCsvSaves(*sweep, "sweep.csv", "Save Sweep As CSV", csv, "The sweep cannot be saved to");
}

// A sweep is seeded on one core and on every core, as skirma-cli's is: the same
// figures whatever was fought before and however often it is repeated.
TEST_F(Figures, ASweepIsSeededAsSkirmaCliSweeps)
{
    const QByteArray cli =
        CliOutput({"--sweep", "Zorg/1/ships=0..40:10", "--fight", "200", "--report-csv", "-"});
    // One core, all cores, then one core again: the last pass shows that a run on all cores leaves
    // nothing behind that changes a later sweep.
    for (const bool allCores : {false, true, false}) {
        app.Batches().SetAllCores(allCores);
        Fight("7"); // battles of the document's own, which the sweep does not depend on
        ASSERT_TRUE(WaitForTheBatch());
        modals.Answer<CSweepDlg>([](CSweepDlg& dialog) {
            // The range stays as proposed, which is the one given to skirma-cli. Only the number
            // of battles is lowered.
            Find<QLineEdit>(dialog, "battles")->setText(QStringLiteral("200"));
            dialog.accept();
        });
        Trigger(Main(), "sweep");
        ASSERT_TRUE(WaitForTheBatch());
        auto* sweep = qobject_cast<CSweepWindow*>(Main().ActiveFiguresWindow());
        ASSERT_NE(sweep, nullptr);
        // Each pass writes to the same path, and the bytes are read back before the next one
        // starts.
        const QString saved = config.filePath("sweep.csv");
        ASSERT_TRUE(sweep->SaveCsv(saved));
        EXPECT_EQ(Bytes(saved), cli) << "all cores " << allCores;
        // The sweep window is in front now. The next pass fights the document's own battles first,
        // so its window is activated again.
        Main().ActivateWindow(window);
    }
}

TEST_F(Figures, AStoppedSweepShowsTheValuesFinished)
{
    modals.Answer<CSweepDlg>([](CSweepDlg& dialog) {
        Find<QLineEdit>(dialog, "battles")->setText(QStringLiteral("100"));
        dialog.accept();
    });
    // Results come in chunks, which join while they wait: the stop comes at the first
    // that reaches the third value, and the values finished by then are shown.
    int stoppedAt = 0;
    QObject::connect(&app.Batches(), &CBatchDriver::battleFought, &app, [&](int battle) {
        // The count runs through all values: with 100 battles each, battle 250 belongs to the
        // third. Results that joined can jump past 250, so the test is for reaching it and not for
        // equality, and the second condition lets Stop be clicked only once.
        if (battle >= 250 && stoppedAt == 0) {
            ClickStop();
            stoppedAt = battle;
        }
    });
    Trigger(Main(), "sweep");
    ASSERT_TRUE(WaitForTheBatch());
    ASSERT_GE(stoppedAt, 250);
    // At 500 all five values would be finished, and the stop would have proved nothing.
    ASSERT_LT(stoppedAt, 500) << "stopped before the last value";
    // The integer division drops the value under way: a stop at 250 leaves 2 finished values, one
    // at 310 leaves 3.
    const int finished = stoppedAt / 100;
    auto* sweep = qobject_cast<CSweepWindow*>(Main().ActiveFiguresWindow());
    ASSERT_NE(sweep, nullptr);
    EXPECT_EQ(Find<QTableWidget>(*sweep, "values")->rowCount(), finished);
    EXPECT_TRUE(
        Chart(*sweep, "chart").title().contains(QStringLiteral("stopped after %1 of 5 values").arg(finished)))
        << Chart(*sweep, "chart").title().toStdString();
}

TEST_F(Figures, TheSweepDialogRefusesWhatCannotBeSwept)
{
    QString shown;
    // Queued before the dialog's answer runs, because the box comes up inside the accept call
    // there.
    modals.AnswerBox(QMessageBox::Ok, &shown);
    modals.Answer<CSweepDlg>([](CSweepDlg& dialog) {
        // Changing the field makes the dialog propose a new range around the group's present
        // value: for shields of 1, from 0 to 2.
        Find<QComboBox>(dialog, "field")->setCurrentIndex(3); // shields
        EXPECT_EQ(Find<QLineEdit>(dialog, "from")->text(), "0.") << "one level below the Fighters' 1";
        EXPECT_EQ(Find<QLineEdit>(dialog, "to")->text(), "2.");
        Find<QLineEdit>(dialog, "from")->setText(QStringLiteral("-1"));
        dialog.accept();
        // A refused range keeps the dialog open, so the player can correct it.
        EXPECT_TRUE(dialog.isVisible());
    });
    Trigger(Main(), "sweep");
    EXPECT_EQ(shown, "Shields technology must be from 0 to 1e+15, not -1.");
    // The refusal comes before anything is started, so no batch is running.
    EXPECT_FALSE(app.Batches().Active());

    // A battle without groups has nothing to sweep.
    modals.AnswerBox(QMessageBox::No); // no ship data to import
    app.FileNew();
    modals.AnswerBox(QMessageBox::Ok, &shown);
    Trigger(Main(), "sweep");
    EXPECT_EQ(shown, "The battle has no group to sweep. Add one with Forces > Groups > New first.");
}

// The window words every refused range as skirma-cli does, as a sentence of its own.
TEST(RangeRefusals, TheWindowSaysWhatTheCommandLineSays)
{
    // Each case holds a fault, the field it concerns and one or two numbers. The division 1.0 /
    // 0.0 is a floating-point infinity, so the wording of a number that is not finite is compared
    // too.
    for (const CRangeRefusal& refusal : {
             CRangeRefusal{RangeFault::ShipsOutOfRange, SweepField::Ships, 3e9},
             CRangeRefusal{RangeFault::TechnologyOutOfRange, SweepField::Cargo, 1.0 / 0.0},
             CRangeRefusal{RangeFault::ShipStepNotWhole, SweepField::Ships, 0.5},
             CRangeRefusal{RangeFault::StepNotPositive, SweepField::Drive, -1},
             CRangeRefusal{RangeFault::EndBelowStart, SweepField::Ships, 0, 40},
             CRangeRefusal{RangeFault::TooManyValues, SweepField::Ships, 1001},
             CRangeRefusal{RangeFault::StepTooSmall, SweepField::Drive, 1e-12, 1},
             CRangeRefusal{RangeFault::GoalStepRefused, SweepField::Ships, 0.25},
             CRangeRefusal{RangeFault::TooManyGoalValues, SweepField::Weapons, 1e-9},
         }) {
        std::string words = RangeRefusalText(refusal);
        // The command line's text starts in lower case and has no full stop, so the first letter
        // is raised and a full stop added below. The cast to unsigned char is needed because
        // toupper is undefined for negative values other than EOF.
        words[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(words[0])));
        EXPECT_EQ(CSweepRangeRows::RefusalText(refusal).toStdString(), words + '.');
    }
}

} // namespace
