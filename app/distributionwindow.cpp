/*
 * Shows the outcomes of the battles fought: a histogram and figures of one group's ships left,
 * above a table of the races' survival. The constructor lays the widgets out once; Refresh, run at
 * its end and upon the document's viewsUpdated, then rebuilds the group list, the chart with its
 * figures, and the table, in that order. Picking a group in the list repeats just the middle step.
 * An entry of the list carries its race and group indices as a QPoint, by which the battle's data
 * are looked up.
 */
#include "app/distributionwindow.h"

#include <QBarSeries>
#include <QBarSet>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLegend>
#include <QPoint>
#include <QTableWidget>
#include <QVBoxLayout>
#include <QValueAxis>

#include "app/chartstyle.h"
#include "app/figuretext.h"
#include "app/skirmadoc.h"
#include "results/figures.h"
#include "results/statistics.h"

namespace {

// Object name and label text of the group's figures. The constructor names the value labels by the
// first column and ShowGroup finds them by it, so a name changed here must change there too. The
// texts are marked for translation here and translated by tr in the constructor.
const char* const kFigures[][2] = {
    {"battles", QT_TRANSLATE_NOOP("CDistributionWindow", "&Battles fought:")},
    {"average", QT_TRANSLATE_NOOP("CDistributionWindow", "A&verage ships left:")},
    {"standardError", QT_TRANSLATE_NOOP("CDistributionWindow", "Standard &error:")},
    {"p5", QT_TRANSLATE_NOOP("CDistributionWindow", "&5th percentile:")},
    {"p50", QT_TRANSLATE_NOOP("CDistributionWindow", "&Median:")},
    {"p95", QT_TRANSLATE_NOOP("CDistributionWindow", "9&5th percentile:")},
};

} // namespace

CDistributionWindow::CDistributionWindow(std::shared_ptr<CSkirmaDoc> document, const QFont& displayFont)
    : CFiguresWindow(std::move(document))
{
    setObjectName(QStringLiteral("distribution"));
    SetSubject(tr("Distribution"));
    content_ = new QWidget;
    auto* layout = new QVBoxLayout(content_);

    groups_ = AddGroupChoice(layout);

    // What the chart shows, or why it shows nothing, in as many lines as the width needs.
    state_ = new QLabel;
    state_->setObjectName(QStringLiteral("state"));
    state_->setWordWrap(true);
    layout->addWidget(state_);

    QChartView* chartView = NewChartView(QStringLiteral("histogram"), 18);
    chartView->setAccessibleName(tr("Histogram of the ships left"));
    chart_ = chartView->chart();
    // The figures beside the chart, so that the races' table below has the height.
    auto* middle = new QHBoxLayout;
    middle->addWidget(chartView, 1);
    layout->addLayout(middle, 1);

    auto* figures = new QFormLayout;
    for (const auto& [name, text] : kFigures) {
        auto* value = new QLabel;
        value->setObjectName(QString::fromLatin1(name));
        value->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
        auto* label = new QLabel(tr(text));
        label->setBuddy(value);
        // The label's text without mnemonic and colon: "9&5th percentile:" becomes "95th
        // percentile".
        value->setAccessibleName(label->text().remove('&').remove(':'));
        figures->addRow(label, value);
    }
    auto* figuresColumn = new QVBoxLayout;
    figuresColumn->addStretch();
    figuresColumn->addLayout(figures);
    figuresColumn->addStretch();
    middle->addLayout(figuresColumn);

    survivalTitle_ = new QLabel(tr("&Survival of each race: the probability of keeping at least one ship, "
                                   "with its 95 % interval"));
    survivalTitle_->setWordWrap(true);
    layout->addWidget(survivalTitle_);
    survival_ = new QTableWidget(0, 4);
    survival_->setObjectName(QStringLiteral("survival"));
    survival_->setAccessibleName(tr("Survival of each race"));
    survivalTitle_->setBuddy(survival_);
    survival_->setHorizontalHeaderLabels(
        {tr("Race"), tr("Survived battles"), tr("Survival (%)"), tr("95 % interval (%)")});
    survival_->verticalHeader()->hide();
    survival_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    survival_->setSelectionMode(QAbstractItemView::NoSelection);
    survival_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // Every race's row: the chart takes the room that is left, and the window scrolls
    // when even that is not enough.
    survival_->setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContents);
    survival_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    survival_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Without scroll bars the table must itself be as high as its rows: its height is fixed to the
    // size hint, which follows the contents.
    survival_->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
    layout->addWidget(survival_);
    SetContent(content_);

    connect(groups_, &QComboBox::currentIndexChanged, this, &CDistributionWindow::ShowGroup);
    connect(&Document(), &CSkirmaDoc::viewsUpdated, this, &CDistributionWindow::Refresh);
    // The font comes before the figures, for ShowGroup gives displayFont_ to the axes it makes.
    SetDisplayFont(displayFont);
    Refresh();
}

// Searches the widgets below content_ by object name. The callers use the result unchecked, so the
// name must be one in kFigures.
QLabel* CDistributionWindow::Figure(const QString& name) const
{
    return content_->findChild<QLabel*>(name);
}

// The font is also kept, for ShowGroup makes new axes that need it later.
void CDistributionWindow::SetDisplayFont(const QFont& font)
{
    displayFont_ = font;
    // The widgets come first: SetChartFont derives the view's least size from the view's own font,
    // which it inherits from content_.
    content_->setFont(font);
    SetChartFont(*chart_, font);
    survival_->resizeRowsToContents();
}

void CDistributionWindow::FillPrintout(CPrintout& printout) const
{
    printout.AddText(state_->text());
    // Without battles or without a group there are no bars, and the text of state_ alone says why.
    if (bars_ != nullptr)
        printout.AddChart(*chart_);
    printout.AddText(FormText(*content_));
    printout.AddText(survivalTitle_->text().remove('&'));
    printout.AddItemTable(*survival_->model());
}

// FillGroupList keeps the list's signals blocked, so ShowGroup has to be called here, after it.
void CDistributionWindow::Refresh()
{
    FillGroupList();
    ShowGroup();
    ShowSurvival();
}

void CDistributionWindow::FillGroupList()
{
    const CBattle& battle = Document().battle;
    const CGroupSelection& selection = Document().selection;
    QPoint chosen = groups_->currentData().toPoint();
    // Without a current entry the data is an invalid variant, whose toPoint() is (0, 0), a real
    // group; (-1, -1) matches none.
    if (groups_->currentIndex() < 0)
        chosen = QPoint(-1, -1);
    // A group newly selected in the forces pane is shown; otherwise the one chosen here stays.
    if (HasSelection(battle, selection) && (selection.race != seenRace_ || selection.group != seenGroup_))
        chosen = QPoint(selection.race, selection.group);
    // Remembered even if the list does not follow it. With group 2 of race 0 still selected in the
    // forces pane, a choice of (1, 0) made here outlasts the next Refresh, for the selection
    // equals the one seen.
    seenRace_ = selection.race;
    seenGroup_ = selection.group;

    // Clearing and filling would emit currentIndexChanged and run ShowGroup on a half-filled list.
    const QSignalBlocker blocker(groups_);
    groups_->clear();
    const CRaceTable& table = battle.Races();
    for (int r = 0; r < table.raceCount; ++r)
        for (int g = 0; g < table.races[r]->groupCount; ++g)
            groups_->addItem(GroupListText(*table.races[r], g), QPoint(r, g));
    // Found by the indices, not the text, so a renamed group stays chosen. If the pair is gone the
    // first group is taken, and -1 if there is none.
    const int index = groups_->findData(chosen);
    groups_->setCurrentIndex(index >= 0 ? index : (groups_->count() > 0 ? 0 : -1));
}

// Clears chart and figures first, so that the early returns leave nothing of the group shown
// before. The indices from the list are used unchecked: it must have been filled from the battle
// as it now is.
void CDistributionWindow::ShowGroup()
{
    chart_->removeAllSeries();
    // The chart gives up a removed axis, and deletes the series it removes.
    for (QAbstractAxis* axis : chart_->axes()) {
        chart_->removeAxis(axis);
        delete axis;
    }
    // The series it pointed to was deleted with removeAllSeries; FillPrintout tests this pointer.
    bars_ = nullptr;
    for (const auto& [name, text] : kFigures)
        Figure(QString::fromLatin1(name))->setText(tr("n/a"));
    chart_->setTitle(QString());

    const CBattle& battle = Document().battle;
    const QPoint chosen = groups_->currentData().toPoint();
    if (groups_->currentIndex() < 0) {
        state_->setText(tr("The battle has no group."));
        return;
    }
    const CRace& race = *battle.Races().races[chosen.x()];
    const CGroup& group = *race.groups[chosen.y()];
    // A copy that lives to the end of the method, for left refers into it.
    const CGroupFigures figures = BattleFigures(battle).races[chosen.x()].groups[chosen.y()];
    const CDistribution& left = figures.shipsLeft;
    Figure(QStringLiteral("battles"))->setText(QString::number(left.Total()));
    if (left.Empty()) {
        state_->setText(tr("Ships left of %1: no battles fought yet.").arg(GroupListText(race, chosen.y())));
        return;
    }
    state_->setText(
        tr("Ships left of %1 after each of the battles fought.").arg(GroupListText(race, chosen.y())));

    bars_ = new QBarSeries;
    auto* set = new QBarSet(tr("Battles (%1 fought)").arg(left.Total()));
    // The axis reaches at least to the group's ships, even if no battle left that many, and
    // further if a result is larger, so that no result lies beyond the last bar.
    const std::int64_t top = std::max<std::int64_t>(group.ships, left.Largest());
    const std::vector<CDistribution::Bin> bins = left.Bins(0, top, kMaxBars);
    // Bar i stands at x = i. A label under every bar would not fit beside its
    // neighbours beyond a dozen of them: then every second or third bar has one.
    auto* x = new QCategoryAxis;
    x->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    // Half a bar's place beyond the first and last bar: 21 bars at 0 to 20 need -0.5 to 20.5.
    x->setRange(-0.5, static_cast<qreal>(bins.size()) - 0.5);
    // Rounded up, so that at most kMaxLabels bars are labelled: 21 bars give (21 + 5) / 6 = 4,
    // hence labels at 0, 4, 8, 12, 16 and 20, while up to 6 bars have one each.
    const std::size_t labelEvery = (bins.size() + kMaxLabels - 1) / kMaxLabels;
    std::int64_t most = 0;
    for (std::size_t i = 0; i < bins.size(); ++i) {
        const CDistribution::Bin& bin = bins[i];
        *set << static_cast<qreal>(bin.count);
        most = std::max(most, bin.count);
        if (i % labelEvery == 0)
            x->append(bin.from == bin.to ? QString::number(bin.from)
                                         : QStringLiteral("%1\u2013%2").arg(bin.from).arg(bin.to),
                      static_cast<qreal>(i));
    }
    bars_->append(set);
    bars_->setBarWidth(0.9);
    chart_->addSeries(bars_);
    x->setTitleText(tr("Ships left after the battle"));
    auto* y = new QValueAxis;
    y->setRange(0, static_cast<qreal>(most));
    y->setLabelFormat(QStringLiteral("%d"));
    y->applyNiceNumbers();
    // Battles are counted whole: ticks a battle apart at the least, not 0.2 labelled 0.
    if ((y->max() - y->min()) / (y->tickCount() - 1) < 1) {
        // Anchor and interval count only with dynamic ticks; with fixed ones the tick count would
        // decide the spacing.
        y->setTickType(QValueAxis::TicksDynamic);
        y->setTickAnchor(0);
        y->setTickInterval(1);
    }
    y->setTitleText(tr("Battles"));
    // Series and axes must be in the chart before attachAxis can join them.
    chart_->addAxis(x, Qt::AlignBottom);
    chart_->addAxis(y, Qt::AlignLeft);
    bars_->attachAxis(x);
    bars_->attachAxis(y);
    // Last, for it sets the fonts of the axes the chart has by now, and the view's least size
    // depends on the title of the vertical one.
    SetChartFont(*chart_, displayFont_);

    Figure(QStringLiteral("average"))->setText(QString::asprintf("%.3f", figures.average));
    // Otherwise the figure keeps the "n/a" set above.
    if (left.HasStandardError())
        Figure(QStringLiteral("standardError"))->setText(QString::asprintf("%.3f", left.StandardError()));
    Figure(QStringLiteral("p5"))->setText(QString::number(left.Percentile(5)));
    Figure(QStringLiteral("p50"))->setText(QString::number(left.Percentile(50)));
    Figure(QStringLiteral("p95"))->setText(QString::number(left.Percentile(95)));
}

// Covers all races whatever group is chosen, so it runs from Refresh and not when the choice
// changes. SetNamedRow needs the rows to exist, hence the row count first.
void CDistributionWindow::ShowSurvival()
{
    const CBattle& battle = Document().battle;
    const CRaceTable& table = battle.Races();
    const CBattleFigures figures = BattleFigures(battle);
    survival_->setRowCount(table.raceCount);
    for (int r = 0; r < table.raceCount; ++r) {
        const CRace& race = *table.races[r];
        const CRaceFigures& raceFigures = figures.races[r];
        QStringList cells = {QString::fromStdString(race.name), QString::number(raceFigures.survivedBattles),
                             tr("n/a"), tr("n/a")};
        // A race without battles has no estimate: its last two cells stay "n/a" instead of showing
        // a probability of 0.
        if (raceFigures.fought) {
            cells[2] = PercentText(raceFigures.survival.probability);
            cells[3] = IntervalText(raceFigures.survival.interval);
        }
        SetNamedRow(survival_, r, cells);
    }
    survival_->resizeRowsToContents();
}
