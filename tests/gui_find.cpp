/*
 * Runs Battle > Find and Battle > Fight until precise through their dialogs and compares what the
 * window shows with other sources for the same result. The answer and the table of a search are
 * held against the output of skirma-cli for the same question, and the status messages of a batch
 * against the figures of the battle. Searches and batches started from the window run on after
 * their dialog has closed, so a test waits for the end before it reads a result.
 */
#include <QAbstractAxis>
#include <QAbstractSeries>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QStatusBar>
#include <QTableWidget>

#include "app/batchdriver.h"
#include "app/finddlg.h"
#include "app/findwindow.h"
#include "app/goalanswertext.h"
#include "app/simulationsdlg.h"
#include "results/figures.h"
#include "tests/guicli.h"
#include "tests/guitest.h"
#include "textio/goaltext.h"

// Battle > Find in the window, and Battle > Fight until precise.

namespace {

using namespace guitest;

class BattleFind : public PanesTest {
protected:
    // Battle > Fight of at most that many battles until precise to the width typed; the
    // batch is then pending.
    void FightUntilPrecise(const QString& most, const QString& width)
    {
        // The texts are copied into the answer, which is used only when the command opens the
        // dialog.
        modals.Answer<CSimulationsDlg>([most, width](CSimulationsDlg& dialog) {
            Find<QLineEdit>(dialog, "simulations")->setText(most);
            // The click aims at the box near the left edge. A check box can be wider than its
            // text, and a click in the empty part beyond the text does not toggle it.
            QTest::mouseClick(Find<QCheckBox>(dialog, "until"), Qt::LeftButton, {}, QPoint(4, 4));
            Find<QLineEdit>(dialog, "width")->setText(width);
            dialog.accept();
        });
        Trigger(Main(), "fight");
    }

    // What skirma-cli writes for the example with the arguments.
    QByteArray CliOutput(const QStringList& arguments)
    {
        return RunCli(QStringList{ExamplePath()} + arguments);
    }

    static QAction& Action(QMainWindow& window, const char* name)
    {
        auto* action = window.findChild<QAction*>(QString::fromLatin1(name));
        EXPECT_NE(action, nullptr) << name;
        return *action;
    }
};

// The Tab key goes through the group, field and range rows, then the dialog's own.
TEST_F(BattleFind, TheSweepAndFindDialogsTakeTheTabKeyRowByRow)
{
    // These five rows are common to both dialogs and are put before each case's own.
    const QStringList range{"group", "field", "from", "to", "step"};
    const struct {
        const char* action;
        QStringList after;
    } cases[] = {{"sweep", {"battles", "ok", "cancel", "group"}},
                 {"battleFind", {"goalRace", "goalKind", "threshold", "cap", "ok", "cancel", "group"}}};
    for (const auto& c : cases) {
        QStringList visited;
        modals.Answer([&](QDialog& dialog) {
            // The walk starts at the group and takes as many steps as names are expected, 5 + 4 =
            // 9 for the sweep and 5 + 7 = 12 for the search. Each list ends with the group again,
            // which shows that the keyboard comes full circle.
            visited = KeyboardOrder(*Find<QComboBox>(dialog, "group"), range.size() + c.after.size());
            dialog.reject();
        });
        Action(Main(), c.action).trigger();
        // The goal's group is asked for keeps only, and the keyboard passes it by.
        EXPECT_EQ(visited, range + c.after) << c.action;
    }
}

TEST_F(BattleFind, TheAnswerIsShownInWordsWithItsChartAndTable)
{
    QStringList proposed;
    modals.Answer<CFindDlg>([&proposed](CFindDlg& dialog) {
        // The proposals are read before the threshold is typed, so they are what the dialog offers
        // by itself.
        proposed << Find<QComboBox>(dialog, "group")->currentText() << Find<QLineEdit>(dialog, "from")->text()
                 << Find<QLineEdit>(dialog, "to")->text() << Find<QLineEdit>(dialog, "step")->text()
                 << Find<QComboBox>(dialog, "goalRace")->currentText()
                 << Find<QComboBox>(dialog, "goalKind")->currentText();
        // The other fields keep their proposals, so the search asks the question that is put to
        // skirma-cli below.
        Find<QLineEdit>(dialog, "threshold")->setText(QStringLiteral("96"));
        dialog.accept();
    });
    QAction& find = Action(Main(), "battleFind");
    ASSERT_TRUE(find.isEnabled());
    find.trigger();
    // The search goes on after the dialog has closed, and it gets up to 120000 ms, two minutes, to
    // finish.
    ASSERT_TRUE(RunUntil([this] { return !app.Batches().Active(); }, 120000));
    EXPECT_EQ(proposed, (QStringList{"Zorg group 1 (20 Fighter)", "0", "40", "1", "Zorg", "survives"}));
    EXPECT_EQ(document->battle.Statistics().battleCount, 0) << "the battle itself is not fought";

    auto* window = qobject_cast<CFindWindow*>(Main().ActiveFiguresWindow());
    ASSERT_NE(window, nullptr);
    // The proposed group, range and goal in the notation of the command line. The proposed step of
    // 1 is not given here, so the comparison also relies on it being what skirma-cli uses when
    // none is named.
    const QStringList cli{"--find", "Zorg/1/ships=0..40", "--goal", "Zorg survives >= 96%"};
    const QString answer = QString::fromUtf8(CliOutput(cli)).trimmed();
    EXPECT_TRUE(answer.startsWith(QStringLiteral("Zorg needs at least "))) << answer.toStdString();
    EXPECT_EQ(Find<QLabel>(*window, "answer")->text(), answer);

    const QString csv = QString::fromUtf8(CliOutput(cli + QStringList{"--report-csv", "-"}));
    const QTableWidget& table = *Find<QTableWidget>(*window, "values");
    // The first line of the CSV is the heading, so 10 line ends, for example, make 9 rows in the
    // table.
    EXPECT_EQ(table.rowCount(), csv.count('\n') - 1);
    QStringList series;
    for (const QAbstractSeries* one : window->findChild<QChartView*>("chart")->chart()->series())
        series << one->name();
    EXPECT_EQ(series, (QStringList{"95 % interval", "Survival (%)", "Goal: 96 %"}));
    QStringList axes;
    for (const QAbstractAxis* axis : window->findChild<QChartView*>("chart")->chart()->axes())
        axes << axis->titleText();
    EXPECT_EQ(axes, (QStringList{"Ships of Zorg group 1 (Fighter)", "Survival (%)"}));

    // File > Save As and Save on the window write the CSV that skirma-cli writes.
    ExpectCsvSaves(*window, "find.csv", "Save As", csv.toUtf8(), "The values cannot be saved to");
}

// The window words the answer of a search as skirma-cli does, whatever its kind.
TEST_F(BattleFind, TheWindowWordsEveryKindOfAnswerAsSkirmaCliDoes)
{
    struct CCase {
        CGoal goal;
        double from, to;
        int cap;
        GoalAnswerKind kind;
        // The defaults serve the cases that vary the number of ships one by one; the last case
        // names another field.
        SweepField field = SweepField::Ships;
        double step = 1;
    };
    // The first two cases differ only in cap: with 1000000 the search finds a boundary, with 20
    // the answer stays unclear. The third and fourth set a threshold so low or so high for their
    // range that the goal is met throughout or nowhere.
    const CCase cases[] = {
        {{GoalKind::Survives, 0, 0, 0.96}, 0, 40, 1000000, GoalAnswerKind::Boundary},
        {{GoalKind::Survives, 0, 0, 0.96}, 0, 40, 20, GoalAnswerKind::Unclear},
        {{GoalKind::Survives, 0, 0, 0.0001}, 30, 40, 2000, GoalAnswerKind::AlwaysMet},
        {{GoalKind::Survives, 0, 0, 1}, 0, 4, 2000, GoalAnswerKind::NeverMet},
        {{GoalKind::Keeps, 0, 0, 4.7}, 0, 40, 1000000, GoalAnswerKind::Boundary},
        {{GoalKind::Destroyed, 1, 0, 0.95}, 0, 40, 1000000, GoalAnswerKind::Boundary},
        {{GoalKind::Survives, 0, 0, 0.999}, 0, 8, 1000000, GoalAnswerKind::Boundary, SweepField::Weapons, 1},
    };
    for (const CCase& one : cases) {
        // Settings that a case does not name keep their defaults.
        CGoalSearchSettings settings;
        settings.from = one.from;
        settings.to = one.to;
        settings.cap = one.cap;
        settings.target.field = one.field;
        settings.step = one.step;
        CGoalSearch search(document->battle, one.goal, settings);
        search.Run();
        const std::string words = GoalAnswerText(document->battle, search);
        // The kind is checked beside the words, so a case that slipped into another kind would
        // fail instead of leaving its own wording untested.
        EXPECT_EQ(search.Answer().kind, one.kind) << words;
        EXPECT_EQ(GoalAnswerWindowText(document->battle, search).toStdString(), words);
    }
}

TEST_F(BattleFind, FightUntilPreciseStopsWhenEveryIntervalIsNarrowEnough)
{
    FightUntilPrecise(QStringLiteral("20000"), QStringLiteral("1"));
    ASSERT_TRUE(WaitForTheBatch());
    const CBattleFigures figures = BattleFigures(document->battle);
    EXPECT_GT(figures.battles, 0);
    // Fewer battles than the most allowed means that the precision, not the limit, ended the
    // batch.
    EXPECT_LT(figures.battles, 20000);
    for (const CRaceFigures& race : figures.races) {
        const CInterval interval = race.survival.interval;
        // The width typed is the distance to either side: 1 means ±1 %, so an interval may span 2
        // %, for example from 0.47 to 0.49.
        EXPECT_LE(interval.high - interval.low, 0.02) << race.battles;
    }
    EXPECT_EQ(Main().statusBar()->currentMessage(),
              QStringLiteral("The batch fought %1 battles: precise to \u00b11 %").arg(figures.battles));
}

// A batch that reaches its most battles first says that the precision was not reached.
TEST_F(BattleFind, FightUntilPreciseSaysWhenTheMostBattlesCameFirst)
{
    // A width of 0.1 allows a span of 0.002, which 300 battles are too few to reach, so the limit
    // ends the batch.
    FightUntilPrecise(QStringLiteral("300"), QStringLiteral("0.1"));
    ASSERT_TRUE(WaitForTheBatch());
    // The batch stops exactly at the limit and keeps the battles it fought, although the precision
    // was missed.
    EXPECT_EQ(document->battle.Statistics().battleCount, 300);
    EXPECT_EQ(Main().statusBar()->currentMessage(),
              QStringLiteral(
                  "The batch fought 300 battles: not yet precise to \u00b10.1 % at the most battles asked"));
}

} // namespace
