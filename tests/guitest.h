#pragma once

// Helpers of the GUI tests: a started application in a settings folder of its own,
// with answers to its modal dialogs and message boxes, menu actions found by their
// object names, and what a pane draws, recorded.

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <string>

#include "app/batchdriver.h"
#include "app/figureswindow.h"
#include "app/mainframe.h"
#include "app/progressdlg.h"
#include "app/simulationsdlg.h"
#include "app/skirmaapp.h"
#include "app/skirmadoc.h"
#include "app/splitter.h"
#include "app/tableview.h"
#include "tests/dialogtest.h" // prints QString in failed comparisons
#include "tests/modalanswers.h"
#include "tests/recordingcanvas.h"

namespace guitest {

// Processes events until the condition holds; false when it did not within the time.
inline bool RunUntil(const std::function<bool()>& condition, int timeoutMs = 10000)
{
    QElapsedTimer clock;
    clock.start();
    while (!condition()) {
        if (clock.elapsed() > timeoutMs)
            return false;
        QApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

// Windows closed with their close box are deleted later; this deletes them now.
inline void DeleteClosedWindows()
{
    QApplication::processEvents();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The action of the window by its object name; fails the test when it has none.
inline QAction* ActionNamed(QMainWindow& window, const QString& name)
{
    QAction* action = window.findChild<QAction*>(name);
    EXPECT_NE(action, nullptr) << name.toStdString();
    return action;
}

// The object names of the items of a menu, in order, "-" for a separator.
inline QStringList ItemNames(const QMenu& menu)
{
    QStringList names;
    for (const QAction* action : menu.actions())
        names << (action->isSeparator() ? QStringLiteral("-") : action->objectName());
    return names;
}

// The menu shown in the menu bar that holds the action; null when none does.
inline QMenu* MenuOf(QMainWindow& window, const QString& name)
{
    for (QAction* title : window.menuBar()->actions())
        if (QMenu* menu = title->menu(); menu != nullptr && title->isVisible()) {
            const QList<QMenu*> menus = menu->findChildren<QMenu*>() << menu;
            for (QMenu* inner : menus)
                for (QAction* action : inner->actions())
                    if (action->objectName() == name)
                        return inner;
        }
    return nullptr;
}

// Triggers the action as a person choosing its menu item would: fails the test when
// the menu bar does not show it or it is disabled.
inline void Trigger(QMainWindow& window, const QString& name)
{
    QAction* action = ActionNamed(window, name);
    ASSERT_NE(action, nullptr);
    ASSERT_NE(MenuOf(window, name), nullptr) << name.toStdString() << " is in no menu";
    ASSERT_TRUE(action->isEnabled()) << name.toStdString();
    action->trigger();
}

// The Window menu's entry of the window numbered so from 1, filled as it opens.
inline QAction* WindowEntry(QMainWindow& window, int number)
{
    QMenu* menu = MenuOf(window, QStringLiteral("tile"));
    if (menu == nullptr)
        return nullptr;
    emit menu->aboutToShow();
    return window.findChild<QAction*>(QStringLiteral("window%1").arg(number));
}

inline QByteArray Bytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
}

inline void WriteBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// The progress box of the batch that runs, and a click on its Stop.
inline CProgressDlg& ProgressBox()
{
    return *TopLevel<CProgressDlg>();
}

inline void ClickStop()
{
    QTest::mouseClick(Find<QPushButton>(ProgressBox(), "stop"), Qt::LeftButton);
}

// What a pane draws, on a canvas whose font has the given metrics.
inline CRecordingCanvas Record(CTableView& view, CTextMetrics metrics = {13, 7})
{
    CRecordingCanvas canvas(metrics);
    view.DrawOn(canvas);
    return canvas;
}

// A folder of the test in which the application looks for its settings file, from the
// folder's construction on.
class SettingsFolder : public QTemporaryDir {
public:
    SettingsFolder() { qputenv("XDG_CONFIG_HOME", path().toLocal8Bit()); }
};

// A started application with its settings in a folder of the test, saved at the end.
class AppTest : public ::testing::Test {
protected:
    AppTest()
    {
        // Painting and keyboard focus need a window that is shown and active.
        app.MainFrame()->activateWindow();
        started = QTest::qWaitForWindowActive(app.MainFrame());
    }
    ~AppTest() override
    {
        modals.ExpectAllAnswered();
        app.SaveSettings();
        DeleteClosedWindows();
    }

    void SetUp() override { ASSERT_TRUE(started); }

    CMainFrame& Main() { return *app.MainFrame(); }

    // Opens the file as File > Open would, and returns its document.
    CSkirmaDoc* Open(const QString& path)
    {
        CSkirmaDoc* document = app.OpenDocumentFile(path);
        EXPECT_NE(document, nullptr) << path.toStdString();
        return document;
    }

    // Battle > Fight with the count typed into the simulations dialog, and "Use all
    // processor cores" as given; the batch is then pending.
    void Fight(const QString& count, bool allCores = false)
    {
        modals.Answer<CSimulationsDlg>([count, allCores](CSimulationsDlg& dialog) {
            Find<QLineEdit>(dialog, "simulations")->setText(count);
            auto* allCoresBox = Find<QCheckBox>(dialog, "allCores");
            if (allCoresBox->isChecked() != allCores)
                QTest::mouseClick(allCoresBox, Qt::LeftButton, {}, QPoint(4, 4));
            dialog.accept();
        });
        Trigger(Main(), "fight");
    }

    bool WaitForTheBatch()
    {
        return RunUntil([this] { return !app.Batches().Active(); });
    }

    // Lives longer than the application, which may ask something as it exits.
    ModalAnswers modals;
    SettingsFolder config;
    CSkirmaApp app;
    bool started = false;
};

// A started application with the example battle open in its window.
class ExampleTest : public AppTest {
protected:
    static QString ExamplePath() { return QStringLiteral(SKIRMA_EXAMPLES "/skirmish.txt"); }

    void SetUp() override
    {
        AppTest::SetUp();
        document = Open(ExamplePath());
        ASSERT_NE(document, nullptr);
        window = Main().ActiveWindow();
    }

    // File > Save As to a file of the test's folder; the bytes it wrote.
    QByteArray SavedAs(const QString& name)
    {
        const QString path = config.filePath(name);
        modals.AnswerFileDialog(path);
        Trigger(Main(), "fileSaveAs");
        return Bytes(path);
    }

    // File > Save As on the active window of figures asks under the title and writes the
    // CSV; File > Save writes it again without asking; a file that cannot be written is
    // named with the reason after the failure's words.
    void ExpectCsvSaves(CCsvFiguresWindow& figures, const QString& name, const QString& title,
                        const QByteArray& csv, const QString& failure)
    {
        const QString saved = config.filePath(name);
        QString asked;
        modals.AnswerFileDialog(saved, &asked);
        Trigger(Main(), "fileSaveAs");
        EXPECT_EQ(asked, title);
        EXPECT_EQ(Bytes(saved), csv);
        QFile::remove(saved);
        Trigger(Main(), "fileSave");
        EXPECT_EQ(Bytes(saved), csv);
        const QString nowhere = config.filePath("no such folder/" + name);
        QString message;
        modals.AnswerBox(QMessageBox::Ok, &message);
        EXPECT_FALSE(figures.SaveCsv(nowhere));
        EXPECT_EQ(message, failure + " " + nowhere + ": No such file or directory.");
    }

    CSkirmaDoc* document = nullptr;
    CSkirmaSplitter* window = nullptr;
};

// The example battle with both panes at hand; the forces pane has been painted, so
// the model knows its font's metrics and a click can be placed on a row.
class PanesTest : public ExampleTest {
protected:
    void SetUp() override
    {
        ExampleTest::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        forces = window->ForcesView();
        results = window->ResultView();
        forces->viewport()->repaint();
    }

    // A click, or a double click, on a row of the forces pane, as the mouse makes it. A
    // double click edits the group that a first click selected: click once before.
    void ClickRow(int row, bool twice = false)
    {
        const int line = forces->Table().Metrics().height;
        const QPoint at(40, row * line + line / 2);
        if (twice)
            QTest::mouseDClick(forces->viewport(), Qt::LeftButton, {}, at);
        else
            QTest::mouseClick(forces->viewport(), Qt::LeftButton, {}, at);
    }

    CForcesView* forces = nullptr;
    CTableView* results = nullptr;
};

} // namespace guitest
