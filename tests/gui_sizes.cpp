// Windows and dialogs within the screen, and charts whose texts and markers show whole,
// on a screen of 1280 by 900 pixels at the scale the test runs with (1 and 2).
#include <QAbstractButton>
#include <QChart>
#include <QChartView>
#include <QGraphicsScene>
#include <QGraphicsTextItem>
#include <QLineEdit>
#include <QMdiArea>
#include <QScatterSeries>
#include <QScreen>
#include <QStatusBar>
#include <QTest>
#include <QValueAxis>

#include "app/finddlg.h"
#include "app/findwindow.h"
#include "app/helpwindow.h"
#include "app/sweepdlg.h"
#include "app/sweepwindow.h"
#include "tests/guitest.h"

namespace {

using namespace guitest;

QString Describe(const QRect& rect)
{
    return QStringLiteral("%1,%2 %3x%4").arg(rect.x()).arg(rect.y()).arg(rect.width()).arg(rect.height());
}

// The window's frame lies within its screen's available geometry, and its buttons
// within the window, each push button as wide as its text.
void ExpectWithinTheScreen(const QWidget& window, const QString& name)
{
    ASSERT_NE(window.screen(), nullptr);
    const QRect room = window.screen()->availableGeometry();
    EXPECT_TRUE(room.contains(window.frameGeometry()))
        << name.toStdString() << ": " << Describe(window.frameGeometry()).toStdString() << " beyond "
        << Describe(room).toStdString();
    for (const QAbstractButton* button : window.findChildren<QAbstractButton*>()) {
        if (!button->isVisibleTo(&window) || button->objectName().startsWith(QStringLiteral("qt_")))
            continue;
        const QRect place(button->mapTo(&window, QPoint()), button->size());
        EXPECT_TRUE(window.rect().contains(place))
            << name.toStdString() << ": " << button->text().toStdString() << " at "
            << Describe(place).toStdString();
        if (qobject_cast<const QPushButton*>(button) != nullptr) {
            EXPECT_GE(button->width(), button->minimumSizeHint().width())
                << name.toStdString() << ": " << button->text().toStdString();
        }
    }
}

// The texts that a chart cut short (its title, the axes' titles and labels, the legend)
// or left out for want of room: a label that would overlap the one before it.
QStringList CutTexts(const QChartView& view)
{
    QStringList cut;
    for (const QGraphicsItem* item : view.scene()->items()) {
        const auto* text = dynamic_cast<const QGraphicsTextItem*>(item);
        if (text == nullptr || text->toPlainText().isEmpty())
            continue;
        const QString shown = text->toPlainText();
        if (!text->isVisible() && (text->parentItem() == nullptr || text->parentItem()->isVisible()))
            cut << "left out: " + shown;
        else if (text->isVisible() && (shown.contains(QStringLiteral("...")) || shown.contains(QChar(0x2026))))
            cut << shown;
    }
    return cut;
}

// The markers of the chart's scatter series that the plot's edges cut.
QStringList CutMarkers(QChart& chart)
{
    QStringList cut;
    const QRectF plot = chart.plotArea();
    for (QAbstractSeries* series : chart.series())
        if (const auto* markers = qobject_cast<QScatterSeries*>(series)) {
            const qreal half = markers->markerSize() / 2;
            for (const QPointF& point : markers->points()) {
                const QPointF at = chart.mapToPosition(point, series);
                if (!plot.adjusted(half, half, -half, -half).contains(at))
                    cut << QStringLiteral("%1 at %2,%3").arg(markers->name()).arg(point.x()).arg(point.y());
            }
        }
    return cut;
}

// The chart of the window as it first shows, laid out.
QChartView& ShownChart(QWidget& window, const char* name)
{
    QChartView* view = Find<QChartView>(window, name);
    window.repaint();
    QApplication::processEvents();
    return *view;
}

class Sizes : public ExampleTest {};

TEST_F(Sizes, TheMainWindowAndTheGuideFitTheScreen)
{
    DeleteClosedWindows();
    ExpectWithinTheScreen(Main(), QStringLiteral("main window"));
    EXPECT_TRUE(Main().rect().contains(Main().statusBar()->geometry())) << "the status bar shows";
    Trigger(Main(), "contents");
    CHelpWindow* help = TopLevel<CHelpWindow>();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(help));
    ExpectWithinTheScreen(*help, QStringLiteral("guide"));
    help->close();
}

TEST_F(Sizes, EveryDialogFitsTheScreen)
{
    window->ForcesView()->setFocus();
    for (const char* action :
         {"races", "ships", "groupsNew", "sweep", "battleFind", "fight", "about", "font", "fileOpen", "fileSaveAs"}) {
        bool answered = false;
        modals.Answer<QDialog>([&answered, action](QDialog& dialog) {
            answered = true;
            ExpectWithinTheScreen(dialog, QString::fromLatin1(action));
            dialog.reject();
        });
        Trigger(Main(), action);
        EXPECT_TRUE(RunUntil([&answered] { return answered; })) << action;
    }
}

// The sweep that the dialog proposes, in its window as it first shows.
TEST_F(Sizes, TheSweepChartShowsItsTextsAndMarkersWhole)
{
    modals.Answer<CSweepDlg>([](CSweepDlg& dialog) { dialog.accept(); });
    Trigger(Main(), "sweep");
    ASSERT_TRUE(WaitForTheBatch());
    auto* sweep = qobject_cast<CSweepWindow*>(Main().ActiveFiguresWindow());
    ASSERT_NE(sweep, nullptr);
    const QChartView& view = ShownChart(*sweep, "chart");
    EXPECT_EQ(CutTexts(view), QStringList());
    EXPECT_EQ(CutMarkers(*view.chart()), QStringList());
    EXPECT_GE(view.height(), view.minimumSizeHint().height()) << "the window scrolls rather than squeeze it";
}

TEST_F(Sizes, TheFindChartShowsItsTextsWhole)
{
    modals.Answer<CFindDlg>([](CFindDlg& dialog) {
        Find<QLineEdit>(dialog, "cap")->setText(QStringLiteral("2000"));
        dialog.accept();
    });
    Trigger(Main(), "battleFind");
    ASSERT_TRUE(RunUntil([this] { return !app.Batches().Active(); }, 120000));
    auto* find = qobject_cast<CFindWindow*>(Main().ActiveFiguresWindow());
    ASSERT_NE(find, nullptr);
    EXPECT_EQ(CutTexts(ShownChart(*find, "chart")), QStringList());
}

TEST_F(Sizes, TheHistogramsShowTheirTextsWhole)
{
    Fight("200");
    ASSERT_TRUE(WaitForTheBatch());
    Trigger(Main(), "distribution");
    // The exact odds of a battle small enough for them.
    ASSERT_NE(Open(QStringLiteral(SKIRMA_TEST_DATA "/duel.txt")), nullptr);
    Trigger(Main(), "exactOdds");
    for (const char* name : {"distribution", "exactOdds"}) {
        CFiguresWindow* figures = Main().findChild<CFiguresWindow*>(name);
        ASSERT_NE(figures, nullptr) << name;
        EXPECT_TRUE(Find<QMdiArea>(Main(), "documentArea")->viewport()->rect().contains(figures->geometry()))
            << name;
        EXPECT_EQ(CutTexts(ShownChart(*figures, "histogram")), QStringList()) << name;
    }
}

// With one battle fought, the axis of the battles counts whole battles.
TEST_F(Sizes, TheDistributionCountsWholeBattles)
{
    Fight("1");
    ASSERT_TRUE(WaitForTheBatch());
    Trigger(Main(), "distribution");
    QChartView& view = ShownChart(*Main().ActiveFiguresWindow(), "histogram");
    const QList<QAbstractAxis*> axes = view.chart()->axes(Qt::Vertical);
    ASSERT_EQ(axes.size(), 1);
    const auto* battles = qobject_cast<QValueAxis*>(axes.front());
    ASSERT_NE(battles, nullptr);
    const double apart = battles->tickType() == QValueAxis::TicksDynamic
                             ? battles->tickInterval()
                             : (battles->max() - battles->min()) / (battles->tickCount() - 1);
    EXPECT_GE(apart, 1) << "ticks between whole battles would be labelled as such";
}

} // namespace
