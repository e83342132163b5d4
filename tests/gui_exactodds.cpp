// Battle > Exact Odds: the odds of a duel in their window, and a battle too large for
// them, for which a batch is offered instead.
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QLabel>
#include <QProgressDialog>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>

#include "analysis/exactodds.h"
#include "app/exactoddswindow.h"
#include "app/simulationsdlg.h"
#include "tests/guitest.h"

namespace {

using namespace guitest;

// Runs the Exact Odds command on three battles and checks each way it can end. For a small duel
// the figures window must show what ComputeExactOdds returns for the same battle. For a battle
// beyond the budget a question offers a batch, and for one that takes long a progress box lets the
// player stop. Answers to boxes and dialogs are queued before Trigger, since they come up while
// the command runs.
class ExactOdds : public AppTest {
protected:
    void Trigger()
    {
        auto* action = Main().findChild<QAction*>(QStringLiteral("exactOdds"));
        // A fatal failure here leaves only this helper and not the calling test, so the tests go
        // on to check the outcome themselves.
        ASSERT_NE(action, nullptr);
        // Triggering a disabled action does nothing, which would otherwise look like a command
        // without effect.
        ASSERT_TRUE(action->isEnabled());
        action->trigger();
    }
};

TEST_F(ExactOdds, ShowsTheOddsOfTheDuel)
{
    CSkirmaDoc* document = Open(QStringLiteral(SKIRMA_TEST_DATA "/duel.txt"));
    ASSERT_NE(document, nullptr);
    Trigger();
    // The cast gives null for a figures window of another kind, so the check below covers both a
    // missing and a wrong window.
    auto* window = qobject_cast<CExactOddsWindow*>(Main().ActiveFiguresWindow());
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->windowTitle(), "duel.txt - Exact Odds");

    // Computed with the window's own budget, so that the test and the window work under the same
    // limit. The result must be complete before its distributions are compared.
    const CExactOdds odds = ComputeExactOdds(document->battle, CExactOddsWindow::Budget());
    ASSERT_TRUE(odds.Complete());
    const COddsDistribution& zorg = odds.races[0].groups[0].left;
    EXPECT_EQ(Find<QComboBox>(*window, "groups")->currentText(), "Zorg group 1 (3 Gun)");
    EXPECT_EQ(Find<QLabel>(*window, "average")->text(), QString::asprintf("%.3f", zorg.Mean()));
    EXPECT_EQ(Find<QLabel>(*window, "p50")->text(), QString::number(zorg.Percentile(50)));
    QChart& chart = *Find<QChartView>(*window, "histogram")->chart();
    ASSERT_EQ(chart.series().size(), 1);
    const QBarSet& bars = *qobject_cast<QBarSeries*>(chart.series().front())->barSets().front();
    ASSERT_EQ(bars.count(), 4) << "none to 3 ships left";
    // The bar at position n stands for n ships left, in percent: a probability of 0.25 is drawn as
    // 25.
    for (int ships = 0; ships <= 3; ++ships)
        EXPECT_DOUBLE_EQ(bars.at(ships), zorg.ProbabilityOf(ships) * 100) << ships;
    for (const QAbstractAxis* axis : chart.axes())
        EXPECT_FALSE(axis->titleText().isEmpty());

    const QTableWidget& survival = *Find<QTableWidget>(*window, "survival");
    ASSERT_EQ(survival.rowCount(), 2);
    EXPECT_EQ(survival.item(1, 0)->text(), "Xan");
    // Row 1 is the second race, and its survival is shown in percent with four decimals.
    EXPECT_EQ(survival.item(1, 1)->text(), QString::asprintf("%.4f", odds.races[1].survival * 100));

    // Another group, and the command again brings the same window forward.
    Find<QComboBox>(*window, "groups")->setCurrentIndex(1);
    // The second entry of the list is the first group of the second race, since the groups are
    // listed race by race.
    EXPECT_EQ(Find<QLabel>(*window, "average")->text(),
              QString::asprintf("%.3f", odds.races[1].groups[0].left.Mean()));
    Trigger();
    EXPECT_EQ(Main().ActiveFiguresWindow(), window);
    // The choice made above is kept, so the command has neither rebuilt nor reset the window.
    EXPECT_EQ(Find<QComboBox>(*window, "groups")->currentIndex(), 1);
}

TEST_F(ExactOdds, OffersABatchForABattleTooLarge)
{
    ASSERT_NE(Open(QStringLiteral(SKIRMA_EXAMPLES "/skirmish.txt")), nullptr);
    QString text;
    modals.AnswerBox(QMessageBox::No, &text);
    Trigger();
    // Only the beginning is compared, because the text goes on after it.
    EXPECT_TRUE(text.startsWith("The battle is too large for exact odds: it could need far more than"))
        << text.toStdString();
    EXPECT_EQ(Main().ActiveFiguresWindow(), nullptr);

    bool offered = false;
    modals.AnswerBox(QMessageBox::Yes);
    // Yes leads from the question to the simulations dialog, so both answers have to be waiting.
    // Rejecting the dialog keeps a batch from being fought.
    modals.Answer<CSimulationsDlg>([&offered](CSimulationsDlg& dialog) {
        offered = true;
        dialog.reject();
    });
    Trigger();
    // The flag is set only inside the dialog's answer, so it proves that the dialog came up.
    EXPECT_TRUE(offered);
}

// A battle of four groups of eight ships takes many seconds: Stop in the box that
// comes up ends it, with neither a window nor a message.
TEST_F(ExactOdds, StopEndsTheComputation)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("four.txt"));
    QByteArray file = Bytes(QStringLiteral(SKIRMA_TEST_DATA "/duel.txt"));
    // The replaced pieces have the same width as the originals, which keeps the table's columns in
    // place. With the groups added below, each of the four groups can end with 0 to 8 ships, which
    // makes 9 * 9 * 9 * 9 = 6561 combinations against 4 * 3 = 12 for the duel.
    file.replace("   3  Gun", "   8  Gun").replace("   2  Gun", "   8  Gun");
    file += "\n\t\tQuelt Ship Types\nN  D A W S C\nGun 6.00 1 1.00 1.00 0.00\n\n\t\tQuelt Groups\n\n"
            "   #  T  D W S C T Q L\n   8  Gun  1.00 2.00 1.00 1.00 -  0.00  8\n"
            "   8  Gun  1.00 1.50 1.00 1.00 -  0.00  8\n";
    WriteBytes(path, file);
    ASSERT_NE(Open(path), nullptr);
    bool stopped = false;
    modals.Answer<QProgressDialog>([&stopped](QProgressDialog& box) {
        stopped = true;
        // The click comes while the computation is still running inside Trigger, so the captured
        // flag is alive then.
        QTest::mouseClick(box.findChild<QPushButton*>(), Qt::LeftButton);
    });
    Trigger();
    // Without this the test would also pass if no progress box had come up at all.
    EXPECT_TRUE(stopped);
    EXPECT_EQ(Main().ActiveFiguresWindow(), nullptr);
}

} // namespace
