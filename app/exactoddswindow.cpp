/*
 * Computes the exact odds of a battle's forces on a worker thread and shows the result for one
 * group and for the races. The static part needs no window: Compute runs within Budget behind a
 * progress box, and StopText words the reason if it gave up. The window starts empty and is filled
 * by SetOdds, which stores the odds with the matching names, refills the group list and redraws.
 * What it shows then stays until the next SetOdds, whatever happens to the document's forces;
 * picking a group merely redraws from the stored odds.
 */
#include "app/exactoddswindow.h"

#include <QBarSeries>
#include <QBarSet>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QEventLoop>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QProgressDialog>
#include <QTableWidget>
#include <QVBoxLayout>
#include <QValueAxis>
#include <algorithm>
#include <thread>

#include "app/chartstyle.h"
#include "app/distributionwindow.h"
#include "app/figuretext.h"
#include "app/skirmadoc.h"
#include "dialogs/dialogstyle.h"

namespace {

// The figures shown of the group, by name.
const char* const kFigures[] = {"average", "p5", "p50", "p95", "length"};

} // namespace

CExactOddsWindow::CExactOddsWindow(std::shared_ptr<CSkirmaDoc> document, const QFont& displayFont)
    : CFiguresWindow(std::move(document))
{
    setObjectName(QStringLiteral("exactOdds"));
    const auto title = [this] { setWindowTitle(tr("%1 - Exact Odds").arg(Document().Title())); };
    title();
    auto* content = new QWidget;
    auto* layout = new QVBoxLayout(content);

    auto* bound = new QLabel;
    bound->setObjectName(QStringLiteral("errorBound"));
    bound->setWordWrap(true);
    layout->addWidget(bound);

    groups_ = AddGroupChoice(layout);

    QChartView* chartView = NewChartView(QStringLiteral("histogram"), 18);
    chart_ = chartView->chart();
    layout->addWidget(chartView, 1);

    // In the order of kFigures, for the loop below pairs the two by index.
    const QString texts[] = {tr("Expected ships left"), tr("5th percentile"), tr("Median"),
                             tr("95th percentile"), tr("Expected battle length")};
    auto* figures = new QFormLayout;
    for (std::size_t i = 0; i < std::size(kFigures); ++i) {
        auto* value = new QLabel;
        value->setObjectName(QString::fromLatin1(kFigures[i]));
        value->setTextInteractionFlags(Qt::TextSelectableByMouse);
        figures->addRow(texts[i] + ':', value);
    }
    // The group's figures beside the races' survival, so that the chart keeps the height.
    auto* below = new QHBoxLayout;
    below->addLayout(figures);
    auto* races = new QVBoxLayout;
    survivalTitle_ = new QLabel(tr("Survival of each race: the probability of keeping a ship"));
    survivalTitle_->setWordWrap(true);
    races->addWidget(survivalTitle_);
    survival_ = new QTableWidget(0, 2);
    survival_->setObjectName(QStringLiteral("survival"));
    survival_->setAccessibleName(tr("Survival of each race"));
    survival_->setHorizontalHeaderLabels({tr("Race"), tr("Survival (%)")});
    survival_->verticalHeader()->hide();
    survival_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    survival_->setSelectionMode(QAbstractItemView::NoSelection);
    survival_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    survival_->setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContents);
    survival_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    races->addWidget(survival_);
    races->addStretch();
    below->addLayout(races, 1);
    layout->addLayout(below);
    // From here on widget() is the scroll area around the content; Figure and SetDisplayFont reach
    // the labels through it, so they must not run earlier.
    SetContent(content);

    connect(groups_, &QComboBox::currentIndexChanged, this, &CExactOddsWindow::ShowGroup);
    // The base class connected its ShowTitle to the same signal before. Slots run in the order
    // they were connected, so the title set here is the one that stays.
    connect(&Document(), &CSkirmaDoc::titleChanged, this, title);
    SetDisplayFont(displayFont);
}

// Compute and StopText both take the limits from here, so a message quotes those that were in
// force. Fields not set here, such as rounds, keep the defaults of CExactBudget.
CExactBudget CExactOddsWindow::Budget()
{
    CExactBudget budget;
    budget.states = 1'000'000;
    // 256 MiB, that is 268,435,456 bytes; StopText shifts back by 20 to show 256.
    budget.memoryBytes = std::size_t{256} << 20;
    budget.work = 30'000'000;
    return budget;
}

// The texts are clauses to be put into a caller's sentence. None and Cancelled have no reason to
// tell and give an empty string, as would a new value without a case.
QString CExactOddsWindow::StopText(ExactStop stop)
{
    const CExactBudget budget = Budget();
    switch (stop) {
    case ExactStop::None:
        break;
    case ExactStop::TooManyShips:
        return tr("it has more than %1 ships").arg(kExactMostShips);
    case ExactStop::Estimate:
        return tr("it could need far more than %1 states at once").arg(budget.states);
    case ExactStop::States:
        return tr("it needs more than %1 states at once").arg(budget.states);
    case ExactStop::Memory:
        return tr("it needs more than %1 MiB of memory").arg(budget.memoryBytes >> 20);
    case ExactStop::SystemMemory:
        return tr("the system ran out of memory");
    case ExactStop::Work:
        return tr("it needs more than %1 steps").arg(budget.work);
    case ExactStop::Rounds:
        return tr("it is still undecided after %1 rounds").arg(budget.rounds);
    case ExactStop::Cancelled:
        break;
    }
    return {};
}

// Blocks its caller until the worker has ended, but runs an event loop meanwhile, so that the box
// is drawn and its button works. The worker reads battle by reference, so it must stay alive and
// unchanged until the return.
CExactOdds CExactOddsWindow::Compute(const CBattle& battle, QWidget* parent)
{
    // Set by the interface's thread while the worker runs, hence atomic. The budget holds its
    // address, so it must outlive the worker, which the join below ensures.
    std::atomic<bool> cancel{false};
    CExactBudget budget = Budget();
    budget.cancel = &cancel;
    // Minimum and maximum both 0 make the bar a busy indicator, for no progress is reported.
    QProgressDialog progress(tr("Computing the exact odds..."), tr("Stop"), 0, 0, parent);
    progress.setObjectName(QStringLiteral("exactProgress"));
    progress.setWindowTitle(kAppTitle);
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(500);
    progress.setValue(0); // the box comes up once the computation has taken that long
    // Stop just sets the flag. The loop runs on until ComputeExactOdds has returned, so what it
    // returns then is still handed to the caller.
    connect(&progress, &QProgressDialog::canceled, &progress, [&cancel] { cancel = true; });
    // The forces stay as they are meanwhile: the box keeps the window from taking input.
    QEventLoop loop;
    CExactOdds odds;
    std::thread worker([&] {
        odds = ComputeExactOdds(battle, budget);
        // Queued, so that the quit is posted to the thread of the loop. It also keeps a quick
        // computation from hanging: a direct quit before exec() has begun would be lost, while a
        // posted one waits until the loop runs.
        QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    });
    loop.exec();
    // The quit can arrive while the worker is still leaving its function. Joining ends its use of
    // the locals here, makes its write to odds visible, and must come before the thread object is
    // destroyed.
    worker.join();
    return odds;
}

void CExactOddsWindow::FillPrintout(CPrintout& printout) const
{
    printout.AddText(Figure(QStringLiteral("errorBound"))->text());
    printout.AddChart(*chart_);
    printout.AddText(FormText(*widget()));
    printout.AddText(survivalTitle_->text());
    printout.AddItemTable(*survival_->model());
}

// Searches by object name and finds "errorBound" as well as the names in kFigures. The callers use
// the result unchecked.
QLabel* CExactOddsWindow::Figure(const QString& name) const
{
    return widget()->findChild<QLabel*>(name);
}

void CExactOddsWindow::SetDisplayFont(const QFont& font)
{
    displayFont_ = font;
    widget()->setFont(font);
    SetChartFont(*chart_, font);
}

// The forces must be those the odds were computed from: group texts and race names are matched to
// the odds by position alone.
void CExactOddsWindow::SetOdds(CExactOdds odds, CForces forces)
{
    odds_ = std::move(odds);
    // Read before the list is cleared. The choice is kept by its text, so of two groups with equal
    // texts the first is chosen afterwards.
    const QString chosen = groups_->currentText();
    forces_ = std::move(forces);
    Figure(QStringLiteral("errorBound"))
        ->setText(tr("Computed from the rules, every draw taken as equally likely: every probability is at "
                     "most %1 below the true one.")
                      .arg(odds_.errorBound, 0, 'g', 2));
    // Refilling would otherwise emit currentIndexChanged and draw the group more than once;
    // ShowGroup follows explicitly.
    const QSignalBlocker blocker(groups_);
    groups_->clear();
    groups_->addItems(forces_.groups);
    const int index = groups_->findText(chosen);
    groups_->setCurrentIndex(index >= 0 ? index : (groups_->count() > 0 ? 0 : -1));
    ShowGroup();
    ShowSurvival();
}

void CExactOddsWindow::ShowGroup()
{
    chart_->removeAllSeries();
    for (QAbstractAxis* axis : chart_->axes()) {
        chart_->removeAxis(axis);
        delete axis;
    }
    for (const char* name : kFigures)
        Figure(QString::fromLatin1(name))->setText(tr("n/a"));
    // The groups in race order, as the odds hold them.
    const int chosen = groups_->currentIndex();
    const CExactGroupOdds* group = nullptr;
    // The list is flat, the odds are nested by race, so i counts groups across races. With 2
    // groups in race 0 and 3 in race 1, entry 3 is the second group of race 1. An index of -1
    // matches none and leaves group null.
    for (int r = 0, i = 0; r < static_cast<int>(odds_.races.size()) && group == nullptr; ++r)
        for (const CExactGroupOdds& odds : odds_.races[r].groups)
            if (i++ == chosen)
                group = &odds;
    if (group == nullptr || group->left.Empty()) {
        chart_->setTitle(tr("The battle has no group"));
        return;
    }
    const COddsDistribution& left = group->left;
    chart_->setTitle(tr("Ships left of %1").arg(groups_->currentText()));

    // One bar per number of ships, or bars of equal width beyond kMaxBars of them.
    const std::int64_t top = left.Largest();
    // The top + 1 possible numbers over kMaxBars, rounded up. A top of 20 gives 41 / 21 = 1 and 21
    // bars, 21 gives 42 / 21 = 2 and 11 bars, 100 gives 121 / 21 = 5 and 21 bars.
    const std::int64_t width = (top + CDistributionWindow::kMaxBars) / CDistributionWindow::kMaxBars;
    const auto bars = static_cast<std::size_t>(top / width + 1);
    std::vector<double> percent(bars, 0);
    // Numbers of ships that share a bar add up: at width 5, 15 to 19 all go to bar 3.
    for (const COddsDistribution::Entry& entry : left.Entries())
        percent[static_cast<std::size_t>(entry.value / width)] += entry.probability * 100;
    auto* set = new QBarSet(tr("Probability"));
    auto* x = new QCategoryAxis;
    x->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    x->setRange(-0.5, static_cast<qreal>(bars) - 0.5);
    const std::size_t labelEvery =
        (bars + CDistributionWindow::kMaxLabels - 1) / CDistributionWindow::kMaxLabels;
    for (std::size_t i = 0; i < bars; ++i) {
        *set << percent[i];
        const std::int64_t from = static_cast<std::int64_t>(i) * width;
        // The last bar may be cut short: with top 100 and width 5, bar 20 is labelled 100, not
        // 100–104.
        const std::int64_t to = std::min(top, from + width - 1);
        if (i % labelEvery == 0)
            x->append(from == to ? QString::number(from) : QStringLiteral("%1\u2013%2").arg(from).arg(to),
                      static_cast<qreal>(i));
    }
    auto* series = new QBarSeries;
    series->append(set);
    series->setBarWidth(0.9);
    chart_->addSeries(series);
    x->setTitleText(tr("Ships left after the battle"));
    auto* y = new QValueAxis;
    // There is at least one bar, even for a top of 0, so the maximum exists.
    y->setRange(0, *std::max_element(percent.begin(), percent.end()));
    y->applyNiceNumbers();
    y->setTitleText(tr("Probability (%)"));
    chart_->addAxis(x, Qt::AlignBottom);
    chart_->addAxis(y, Qt::AlignLeft);
    series->attachAxis(x);
    series->attachAxis(y);
    // After the axes were added, for only axes in the chart get the font.
    SetChartFont(*chart_, displayFont_);

    Figure(QStringLiteral("average"))->setText(QString::asprintf("%.3f", left.Mean()));
    Figure(QStringLiteral("p5"))->setText(QString::number(left.Percentile(5)));
    Figure(QStringLiteral("p50"))->setText(QString::number(left.Percentile(50)));
    Figure(QStringLiteral("p95"))->setText(QString::number(left.Percentile(95)));
    // The length belongs to the whole battle and is the same whichever group is chosen.
    Figure(QStringLiteral("length"))->setText(QString::asprintf("%.3f", odds_.lengths.Mean()));
}

// Rows follow the order of the odds. The name is read with value(), which gives an empty string
// rather than failing if there are fewer names than races.
void CExactOddsWindow::ShowSurvival()
{
    survival_->setRowCount(static_cast<int>(odds_.races.size()));
    for (int r = 0; r < static_cast<int>(odds_.races.size()); ++r) {
        // Exact: more decimals than an estimate from battles would bear.
        const QStringList cells = {forces_.races.value(r),
                                   QString::asprintf("%.4f", odds_.races[r].survival * 100)};
        SetNamedRow(survival_, r, cells);
    }
    survival_->resizeRowsToContents();
}
