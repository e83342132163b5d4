// Batches of battles fought in idle time, the progress box, and the other Battle commands.
#include <algorithm>

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTest>
#include <QTimer>

#include "app/batchdriver.h"
#include "app/progressdlg.h"
#include "app/simulationsdlg.h"
#include "random/battlerandom.h"
#include "tests/failingalloc.h"
#include "tests/guitest.h"
#include "tests/testutil.h"

namespace {

using namespace guitest;

class Batch : public ExampleTest {
protected:
    // What skirma-cli saves after the commands on the example.
    QByteArray SavedByCli(QStringList arguments)
    {
        const QString written = config.filePath("cli.txt");
        arguments.prepend(ExamplePath());
        arguments << "--save" << written;
        QProcess cli;
        cli.start(QStringLiteral(SKIRMA_CLI), arguments);
        EXPECT_TRUE(cli.waitForFinished(60000));
        EXPECT_EQ(cli.exitCode(), 0) << cli.readAllStandardError().toStdString();
        return Bytes(written);
    }

    const CRaceTable& Races() const { return document->battle.Races(); }

    static bool BoxShown()
    {
        const QList<CProgressDlg*> boxes = TopLevels<CProgressDlg>();
        return std::any_of(boxes.begin(), boxes.end(),
                           [](const CProgressDlg* box) { return box->isVisible(); });
    }

    void StopAfter(int k, bool allCores);

    // The progress box's "battle/battles", from its bar, which its text repeats.
    static QString Progress() { return ProgressText("battle") + "/" + ProgressText("battles"); }
    static QString ProgressText(const char* field)
    {
        const auto* bar = Find<QProgressBar>(ProgressBox(), "bar");
        const int value = QString(field) == "battle" ? bar->value() : bar->maximum();
        EXPECT_EQ(Find<QLabel>(ProgressBox(), "battleText")->text(),
                  QStringLiteral("Battle %1 of %2").arg(bar->value()).arg(bar->maximum()));
        return QString::number(value);
    }
};

TEST_F(Batch, ABatchOfOne)
{
    struct Seen {
        QString battle, battles;
        bool mainEnabled = true;
        bool boxVisible = false;
        QPoint offCentre;
    } seen;
    QObject::connect(&app.Batches(), &CBatchDriver::battleFought, &app, [&] {
        seen = {ProgressText("battle"), ProgressText("battles"), Main().isEnabled(),
                ProgressBox().isVisible(),
                ProgressBox().frameGeometry().center() - Main().frameGeometry().center()};
    });
    QSignalSpy redraws(document, &CSkirmaDoc::viewsUpdated);

    Fight("1");
    EXPECT_TRUE(app.Batches().Active()) << "pending";
    EXPECT_FALSE(BoxShown()) << "the box comes with the first idle call";
    EXPECT_EQ(document->battle.Statistics().battleCount, 0);

    ASSERT_TRUE(WaitForTheBatch());
    EXPECT_EQ(seen.battle, "1");
    EXPECT_EQ(seen.battles, "1");
    EXPECT_FALSE(seen.mainEnabled) << "the main window is disabled while the battle is fought";
    EXPECT_TRUE(seen.boxVisible);
    EXPECT_LE(seen.offCentre.manhattanLength(), 4) << "the box stands in the middle of the main window";
    EXPECT_EQ(document->battle.Statistics().battleCount, 1);
    EXPECT_TRUE(Main().isEnabled());
    EXPECT_FALSE(BoxShown());
    EXPECT_EQ(redraws.count(), 1);
    EXPECT_EQ(Record(*window->ForcesView()).RowTexts(1).size(), 16u) << "the statistics columns appear";
    EXPECT_EQ(Record(*window->ResultView()).RowTexts(0).size(), 4u);
    EXPECT_EQ(Find<QLabel>(*Main().statusBar(), "battlesFought")->text(), "Battles fought: 1")
        << "the number of battles fought stays in view";
    EXPECT_EQ(Main().statusBar()->currentMessage(), "The batch fought 1 battle");
}

TEST_F(Batch, ThePanesShowTheFiguresOfTheBattlesFought)
{
    Fight("3");
    ASSERT_TRUE(WaitForTheBatch());
    EXPECT_EQ(Main().statusBar()->currentMessage(), "The batch fought 3 battles");
    EXPECT_EQ(Record(*window->ForcesView()).RowTexts(1),
              (std::vector<std::string>{"20", "Fighter", "1 x", "1.44", "1.85", "-", "0.00", "6", "10.667",
                                        "6", "15", "3.682", "4.6", "9.7", "29.000", "1.333"}));
    EXPECT_EQ(Record(*window->ForcesView()).RowTexts(9),
              (std::vector<std::string>{"5", "Freighter", "0 x", "0.00", "0.00", "MAT", "12.50", "0", "0.000",
                                        "0", "0", "0.000", "n/a", "0.0", "0.000", "0.000"}));
    const CRecordingCanvas results = Record(*window->ResultView());
    EXPECT_EQ(results.RowTexts(0), (std::vector<std::string>{"Results", "6.33", "4", "8"}));
    EXPECT_EQ(results.RowTexts(1), (std::vector<std::string>{"Zorg", "3", "100.000", "37", "271.00", "21.33",
                                                             "57.66", "167.47", "61.80"}));
    EXPECT_EQ(results.RowTexts(2), (std::vector<std::string>{"Xan", "0", "0.000", "19", "265.00", "0.00",
                                                             "0.00", "0.00", "0.00"}));

    // Saved, the window's battle is the file that skirma-cli writes after the same battles.
    EXPECT_EQ(SavedAs("window.txt"), SavedByCli({"--fight", "3"}));
}

// On every core the window fights seeded battles: its file is the one skirma-cli saves
// with the window's seed on as many threads, and a second batch counts on from the first.
TEST_F(Batch, OnEveryCoreTheBatchIsTheSeededOneOfSkirmaCli)
{
    Fight("300", true);
    ASSERT_TRUE(WaitForTheBatch());
    Fight("200", true);
    ASSERT_TRUE(WaitForTheBatch());
    EXPECT_EQ(document->battle.Statistics().battleCount, 500);
    EXPECT_EQ(document->battle.Random().state, 1u) << "seeded battles leave the generator alone";
    EXPECT_EQ(SavedAs("window.txt"), SavedByCli({"--seed", QString::number(CBatchDriver::kSeed), "--threads",
                                                 "0", "--fight", "500"}));
}

// The classic generator is one stream for the whole run: a second document's battles
// continue where the first document's left it, as a second batch of skirma-cli does.
TEST_F(Batch, EveryDocumentContinuesTheOneStreamOfTheRun)
{
    Fight("3");
    ASSERT_TRUE(WaitForTheBatch());
    const QString second = config.filePath("second.txt");
    ASSERT_TRUE(QFile::copy(ExamplePath(), second));
    ASSERT_NE(Open(second), nullptr);
    Fight("3");
    ASSERT_TRUE(WaitForTheBatch());
    EXPECT_EQ(SavedAs("window.txt"), SavedByCli({"--fight", "3", "--clear", "--fight", "3"}));
}

TEST_F(Batch, StopAfterKBattlesKeepsExactlyK)
{
    for (const bool allCores : {false, true}) {
        SCOPED_TRACE(allCores ? "on every core" : "one after the other");
        Trigger(Main(), "clearStatistics");
        StopAfter(7, allCores);
    }
}

// Stops a batch of 20000 from the progress box once k battles are fought: results come
// from the workers in chunks, which join while they wait, so the stop comes at the end
// of the first that reaches k, one after the other as on every core.
void Batch::StopAfter(int k, bool allCores)
{
    constexpr int kBattles = 20000;
    QStringList fields;
    int stoppedAt = 0;
    const QMetaObject::Connection fought =
        QObject::connect(&app.Batches(), &CBatchDriver::battleFought, &app, [&](int battle, int battles) {
            EXPECT_EQ(battles, kBattles);
            if (fields.isEmpty())
                fields << Progress();
            if (battle >= k && stoppedAt == 0) {
                stoppedAt = battle;
                ClickStop();
                fields << Progress();
            }
        });

    Fight(QString::number(kBattles), allCores);
    ASSERT_TRUE(WaitForTheBatch());
    QObject::disconnect(fought);
    ASSERT_GE(stoppedAt, k);
    EXPECT_LT(stoppedAt, kBattles) << "stopped before the end";
    EXPECT_EQ(fields.size(), 2);
    EXPECT_EQ(fields.back(), QString::number(stoppedAt) + "/" + QString::number(kBattles))
        << "the battle Stop ended";
    EXPECT_EQ(document->battle.Statistics().battleCount, stoppedAt);
    for (const CRaceStatistics& race : document->battle.Statistics().races)
        for (const CGroupStatistics& group : race.groups)
            EXPECT_EQ(group.battles, stoppedAt);
    EXPECT_TRUE(Main().isEnabled());
    EXPECT_EQ(Record(*window->ResultView()).RowTexts(1).size(), 9u);
}

// A worker that runs out of memory, in its set-up or later, ends the batch with a message
// once the window is given back; the battles added before it count, in every group.
TEST_F(Batch, AWorkerOutOfMemoryEndsTheBatchWithTheBattlesCounted)
{
    for (const bool allCores : {false, true})
        for (const long allocation : {0L, 40L}) {
            SCOPED_TRACE((allCores ? "on every core, allocation " : "one after the other, allocation ") +
                         std::to_string(allocation));
            Trigger(Main(), "clearStatistics");
            QString shown;
            Fight("20000", allCores);
            modals.AnswerBox(QMessageBox::Ok, &shown);
            failing_alloc::Arm(allocation, true);
            const bool ended = WaitForTheBatch();
            failing_alloc::Disarm();
            ASSERT_TRUE(ended);
            const std::int64_t fought = document->battle.Statistics().battleCount;
            EXPECT_LT(fought, 20000);
            EXPECT_TRUE(shown.startsWith(
                QStringLiteral(
                    "There is not enough memory to fight more battles: the batch stopped after %1 ")
                    .arg(fought)))
                << shown.toStdString();
            for (const CRaceStatistics& race : document->battle.Statistics().races)
                for (const CGroupStatistics& group : race.groups)
                    EXPECT_EQ(group.battles, fought);
            EXPECT_TRUE(Main().isEnabled());
            EXPECT_FALSE(BoxShown());
        }
}

// A slice adds what the workers fought, for a slice of time at most, and the events that
// wait meanwhile, a click on Stop among them, are handled between two slices.
TEST_F(Batch, TicksAddWhatTheWorkersFoughtAndStopComesBetweenThem)
{
    for (const bool allCores : {false, true}) {
        SCOPED_TRACE(allCores ? "on every core" : "one after the other");
        Trigger(Main(), "clearStatistics");
        int ticks = 0;
        QTimer otherEvents;
        otherEvents.setInterval(0);
        QObject::connect(&otherEvents, &QTimer::timeout, &app, [&] { ++ticks; });
        int fought = 0;
        const QMetaObject::Connection counted =
            QObject::connect(&app.Batches(), &CBatchDriver::battleFought, &app, [&](int battle) {
                if (fought == 0)
                    QTimer::singleShot(0, &ProgressBox(), [] { ClickStop(); });
                fought = battle;
            });
        Fight("20000", allCores);
        otherEvents.start();
        ASSERT_TRUE(WaitForTheBatch());
        otherEvents.stop();
        QObject::disconnect(counted);
        EXPECT_GE(fought, 1);
        EXPECT_LT(fought, 20000) << "stopped";
        EXPECT_EQ(document->battle.Statistics().battleCount, fought);
        // Workers fight the battles in both modes, so a slice records the chunks they
        // finished in it, as few as one under load, and costs them nothing: how many
        // battles a slice holds is no measure of the window's cost any more.
        EXPECT_GT(ticks, 0) << "other events are handled while the batch runs";
    }
}

// The status bar's battles fought grow during a batch, not only at its end.
TEST_F(Batch, BattlesFoughtMoveDuringTheBatch)
{
    QStringList shown;
    QObject::connect(&app.Batches(), &CBatchDriver::battleFought, &app, [&](int battle, int battles) {
        const std::int64_t count = document->battle.Statistics().battleCount;
        if (count > 0 && battle < battles && shown.isEmpty()) {
            shown << Find<QLabel>(Main(), "battlesFought")->text()
                  << QStringLiteral("Battles fought: %1").arg(count);
            ClickStop();
        }
    });
    Fight("20000");
    ASSERT_TRUE(WaitForTheBatch());
    ASSERT_EQ(shown.size(), 2) << "battles were added before the batch ended";
    EXPECT_EQ(shown[0], shown[1]);
}

TEST_F(Batch, TheBoxShowsTheLastBattleOfTheBatch)
{
    QString last;
    QObject::connect(&app.Batches(), &CBatchDriver::battleFought, &app, [&](int battle, int battles) {
        if (battle == battles)
            last = ProgressText("battle");
    });
    Fight("300");
    ASSERT_TRUE(WaitForTheBatch());
    EXPECT_EQ(last, "300");
}

// Escape and the close box stop the batch as Stop does, asking nothing: the battles
// fought until then are kept.
TEST_F(Batch, EscapeAndTheCloseBoxStopTheBatch)
{
    const std::pair<const char*, void (*)(CProgressDlg&)> ways[] = {
        {"Escape", [](CProgressDlg& box) { QTest::keyClick(&box, Qt::Key_Escape); }},
        {"the close box", [](CProgressDlg& box) { box.close(); }},
    };
    for (const auto& [way, stop] : ways) {
        SCOPED_TRACE(way);
        Trigger(Main(), "clearStatistics");
        // The box hears of battles as the workers hand them over, a few at a time.
        int reports = 0;
        int stoppedAt = 0;
        const QMetaObject::Connection counted =
            QObject::connect(&app.Batches(), &CBatchDriver::battleFought, &app, [&](int battle) {
                if (++reports == 2) {
                    stop(ProgressBox());
                    stoppedAt = battle;
                }
            });
        Fight("20000");
        ASSERT_TRUE(WaitForTheBatch());
        QObject::disconnect(counted);
        EXPECT_GT(stoppedAt, 0);
        EXPECT_EQ(document->battle.Statistics().battleCount, stoppedAt);
        EXPECT_FALSE(ProgressBox().isVisible());
        EXPECT_TRUE(Main().isEnabled());
    }
}

// Ten million Fighters make a battle of many seconds: the window answers while it is
// fought, and Stop ends it at once, leaving no battle and the generator as it was.
TEST_F(Batch, ALongBattleLeavesTheWindowAnsweringAndStopEndsIt)
{
    CBattle& battle = document->battle;
    const int zorg = *battle.FindRace("Zorg");
    const CGroup& fighters = *battle.Races().races[zorg]->groups[0];
    ASSERT_EQ(fighters.typeName, "Fighter");
    CGroupValues values = fighters.Values();
    values.ships = 10000000;
    ASSERT_TRUE(battle.SetGroup(zorg, 0, values, fighters.defence));
    const std::uint32_t generator = battle.Random().state;

    // After a second of the battle the box shows where it is.
    bool answered = false;
    QString pace;
    QTimer::singleShot(1500, &app, [&] {
        answered = true;
        if (const auto* label = Find<QLabel>(ProgressBox(), "pace"); label->isVisible())
            pace = label->text();
        ClickStop();
    });
    Fight("1");
    ASSERT_TRUE(WaitForTheBatch());
    EXPECT_TRUE(answered);
    EXPECT_TRUE(QRegularExpression("^Battle 1 at round [1-9][0-9]*, shot [0-9]+$").match(pace).hasMatch())
        << pace.toStdString();
    EXPECT_EQ(battle.Statistics().battleCount, 0) << "stopped before the battle ended";
    EXPECT_EQ(battle.Random().state, generator);
    EXPECT_FALSE(document->IsModified()) << "no battle fought, nothing to undo";

    // The box comes up for the next batch as new: its battles, without the pace of the
    // battle before.
    struct CShownBox : QObject {
        QStringList seen;
        bool eventFilter(QObject* box, QEvent* event) override
        {
            if (event->type() == QEvent::Show)
                seen << Find<QLabel>(*static_cast<QWidget*>(box), "battleText")->text()
                     << (Find<QLabel>(*static_cast<QWidget*>(box), "pace")->isVisible() ? "pace shown"
                                                                                        : "no pace");
            return false;
        }
    } shown;
    ProgressBox().installEventFilter(&shown);
    values.ships = 20;
    ASSERT_TRUE(battle.SetGroup(zorg, 0, values, fighters.defence));
    Fight("2");
    ASSERT_TRUE(WaitForTheBatch());
    EXPECT_EQ(shown.seen, (QStringList{"Battle 0 of 2", "no pace"}));
}

TEST_F(Batch, TheBatchsWindowIsActiveAfterwards)
{
    // A second document, opened after the example, so that its window is not the first.
    const QString copy = config.filePath("second.txt");
    ASSERT_TRUE(QFile::copy(ExamplePath(), copy));
    Open(copy);
    CSkirmaSplitter* second = Main().ActiveWindow();
    for (const bool stopped : {false, true}) {
        for (CSkirmaSplitter* batchWindow : {window, second}) {
            Main().ActivateWindow(batchWindow);
            QMetaObject::Connection stop;
            if (stopped)
                stop =
                    QObject::connect(&app.Batches(), &CBatchDriver::battleFought, &app, [] { ClickStop(); });
            Fight("3");
            ASSERT_TRUE(WaitForTheBatch());
            QObject::disconnect(stop);
            // As the window system gives the window the keyboard back from the box.
            Main().activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&Main()));
            EXPECT_EQ(Main().ActiveWindow(), batchWindow) << ShownTitle(*batchWindow).toStdString();
            EXPECT_EQ(QApplication::focusWidget(), batchWindow->ForcesView());
        }
    }
}

TEST_F(Batch, StatisticsGrowAcrossBatchesUntilCleared)
{
    Fight("3");
    ASSERT_TRUE(WaitForTheBatch());
    Fight("4");
    ASSERT_TRUE(WaitForTheBatch());
    EXPECT_EQ(document->battle.Statistics().battleCount, 7);

    QSignalSpy redraws(document, &CSkirmaDoc::viewsUpdated);
    Trigger(Main(), "clearStatistics");
    EXPECT_EQ(redraws.count(), 1);
    EXPECT_EQ(document->battle.Statistics().battleCount, 0);
    EXPECT_EQ(Record(*window->ForcesView()).RowTexts(1).size(), 8u);
    EXPECT_EQ(Record(*window->ResultView()).RowTexts(0), (std::vector<std::string>{"Results"}));
    Trigger(Main(), "clearStatistics");
    EXPECT_EQ(redraws.count(), 2) << "redrawn also without battles";
}

// "Use all processor cores" is remembered in the settings file, in a section of its own
// beside the sections already there, which stay as they are.
TEST(BatchSettings, UseAllProcessorCoresIsRememberedInASectionOfItsOwn)
{
    QTemporaryDir folder;
    qputenv("XDG_CONFIG_HOME", folder.path().toLocal8Bit());
    const QString path = folder.filePath("skirma.INI");
    WriteBytes(path, "[Font]\nHeight=-13\nFaceName=DejaVu Sans\n\n[Recent File List]\nFile1=" +
                         QByteArray(SKIRMA_EXAMPLES "/skirmish.txt") + "\n");
    for (const bool allCores : {true, false}) {
        const QByteArray before = Bytes(path);
        ModalAnswers modals;
        CSkirmaApp app;
        EXPECT_EQ(app.Batches().AllCores(), !allCores) << "as the last run left it";
        app.OpenRecentFile(0);
        bool shown = !allCores;
        modals.Answer<CSimulationsDlg>([&](CSimulationsDlg& dialog) {
            auto* allCoresBox = Find<QCheckBox>(dialog, "allCores");
            shown = allCoresBox->isChecked();
            QTest::mouseClick(allCoresBox, Qt::LeftButton, {}, QPoint(4, 4));
            dialog.accept();
        });
        Trigger(*app.MainFrame(), "fight");
        EXPECT_EQ(shown, !allCores);
        EXPECT_EQ(app.Batches().AllCores(), allCores);
        ASSERT_TRUE(RunUntil([&] { return !app.Batches().Active(); }));
        QByteArray expected = before;
        if (allCores)
            expected += "\n[Simulations]\nUseAllCores=1\n";
        else
            expected.replace("UseAllCores=1", "UseAllCores=0");
        EXPECT_EQ(QString(Bytes(path)), QString(expected));
        modals.ExpectAllAnswered();
        app.SaveSettings();
        DeleteClosedWindows();
    }
}

TEST_F(Batch, TheSimulationsDialogTakesOneTo20000)
{
    struct Case {
        QString typed;
        QString message; // empty: accepted
    };
    for (const Case& c :
         {Case{"0", "Please enter an integer between 1 and 20000."},
          Case{"20001", "Please enter an integer between 1 and 20000."}, Case{"", "Please enter an integer."},
          Case{"12x", "Please enter an integer."}, Case{" 20000 ", ""}, Case{"1", ""}}) {
        CSimulationsDlg dialog(&Main(), 1, false);
        EXPECT_EQ(dialog.windowTitle(), "Battle Simulations");
        auto* field = Find<QLineEdit>(dialog, "simulations");
        EXPECT_EQ(field->text(), "1");
        field->setText(c.typed);
        QString shown;
        if (!c.message.isEmpty())
            modals.AnswerBox(QMessageBox::Ok, &shown);
        dialog.show();
        dialog.accept();
        RunUntil([&] { return QApplication::activeModalWidget() == nullptr; });
        EXPECT_EQ(shown, c.message) << c.typed.toStdString();
        EXPECT_EQ(dialog.result() == QDialog::Accepted, c.message.isEmpty()) << c.typed.toStdString();
        EXPECT_EQ(dialog.Result().has_value(), c.message.isEmpty()) << c.typed.toStdString();
        if (dialog.Result()) {
            EXPECT_EQ(dialog.Result()->simulations, c.typed.trimmed().toInt());
        }
        modals.ExpectAllAnswered();
    }
}

TEST_F(Batch, CancelStartsNoBatch)
{
    modals.Cancel<CSimulationsDlg>();
    Trigger(Main(), "fight");
    EXPECT_FALSE(app.Batches().Active());
    EXPECT_EQ(app.Batches().BattlesRemaining(), 0);
}

TEST_F(Batch, DetailedFightWritesTheLogAndRedrawsThePanes)
{
    QSignalSpy redraws(document, &CSkirmaDoc::viewsUpdated);
    const QString typed = config.filePath("combat");
    QString title, message;
    modals.AnswerFileDialog(typed, &title);
    modals.AnswerBox(QMessageBox::Ok, &message);
    Trigger(Main(), "detailedFight");
    EXPECT_EQ(title, "Save Combat Log As");
    EXPECT_EQ(message, "Battle simulation complete. Every shot of it is in the combat log " +
                           QDir::toNativeSeparators(typed + ".txt") + ".");
    EXPECT_TRUE(QFile::exists(typed + ".txt")) << "the default extension is added";
    EXPECT_GT(QFile(typed + ".txt").size(), 0);
    EXPECT_EQ(document->battle.Statistics().battleCount, 1);
    EXPECT_EQ(redraws.count(), 1) << "the panes show the battle at once";
    EXPECT_EQ(Record(*window->ResultView()).RowTexts(0).size(), 4u);
}

TEST_F(Batch, DetailedFightAsksBeforeOverwriting)
{
    const QString existing = config.filePath("old.txt");
    {
        QFile file(existing);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("old");
    }
    modals.Answer<QFileDialog>([&](QFileDialog& dialog) {
        TypeFileName(dialog, existing);
        static_cast<QDialog&>(dialog).accept();
        EXPECT_TRUE(dialog.isVisible()) << "No keeps the file dialog open";
    });
    modals.AnswerBox(QMessageBox::No); // do not replace it
    Trigger(Main(), "detailedFight");
    EXPECT_EQ(document->battle.Statistics().battleCount, 0);
    QFile file(existing);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), "old");
}

TEST_F(Batch, ALogThatCannotBeCreatedIsReportedAndNoBattleIsFought)
{
    const QString path = config.filePath("no such folder/combat.txt");
    QString message;
    modals.AnswerFileDialog(path);
    modals.AnswerBox(QMessageBox::Ok, &message);
    Trigger(Main(), "detailedFight");
    EXPECT_EQ(message, "The combat log " + path + " cannot be created: No such file or directory.");
    EXPECT_EQ(document->battle.Statistics().battleCount, 0);
}

// A disk that fills up while the log is written: the old log stays, the battle counts.
TEST_F(Batch, ALogThatCannotBeWrittenWholeIsReportedAndTheBattleCounts)
{
    const QString path = config.filePath("combat.txt");
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("the old log\n");
    old.close();
    QString message;
    modals.AnswerFileDialog(path);
    modals.AnswerBox(QMessageBox::Yes); // replace it?
    modals.AnswerBox(QMessageBox::Ok, &message);
    WithFileSizeLimit(1000, [this] {
        Trigger(Main(), "detailedFight");
        return 0;
    });
    EXPECT_EQ(message, "The battle was fought and counts in the statistics, but its combat log " + path +
                           " could not be written: File too large.");
    EXPECT_EQ(document->battle.Statistics().battleCount, 1);
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), "the old log\n");
}

// The Fight dialog proposes the count asked for last.
TEST_F(Batch, TheSimulationsDialogRemembersTheLastCount)
{
    Fight("300");
    ASSERT_TRUE(WaitForTheBatch());
    QString proposed;
    modals.Answer<CSimulationsDlg>([&proposed](CSimulationsDlg& dialog) {
        proposed = Find<QLineEdit>(dialog, "simulations")->text();
        dialog.reject();
    });
    Trigger(Main(), "fight");
    EXPECT_EQ(proposed, "300");
}

// The time left of a batch, from the time the part done took.
TEST(ProgressBox, TimeLeft)
{
    struct Case {
        qint64 elapsedMs;
        int done, total;
        QString text;
    };
    for (const Case& c :
         {Case{500, 10, 100, ""}, Case{2000, 100, 200, "about 2 s"}, Case{10000, 100, 1000, "about 2 min"},
          Case{60000, 1, 100, "about 1 h 39 min"}, Case{5000, 100, 100, ""}})
        EXPECT_EQ(CProgressDlg::TimeLeftText(c.elapsedMs, c.done, c.total), c.text)
            << c.elapsedMs << " " << c.done << " " << c.total;
}

} // namespace
