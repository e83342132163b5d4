#pragma once

// Helpers of the GUI tests: a started application in a settings folder of its own,
// with answers to its modal dialogs and message boxes, menu actions found by their
// texts, and what a pane draws, recorded.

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

// The text of a menu item without its accelerator part ("&Open...\tCtrl+O" is "&Open...").
inline QString ItemText(const QAction* action)
{
    return action->text().section('\t', 0, 0);
}

// The action of the menu bar found by the texts of its menus and item, mnemonics
// included: MenuAction(main, {"&Forces", "&Groups", "&Delete"}). Null when absent.
inline QAction* MenuAction(QMainWindow& window, const QStringList& path)
{
    QList<QAction*> actions = window.menuBar()->actions();
    QAction* found = nullptr;
    for (const QString& text : path) {
        found = nullptr;
        for (QAction* action : actions)
            if (ItemText(action) == text) {
                found = action;
                break;
            }
        if (found == nullptr)
            return nullptr;
        actions = found->menu() != nullptr ? found->menu()->actions() : QList<QAction*>();
    }
    return found;
}

// The texts of the menus of the menu bar, in order.
inline QStringList MenuTitles(QMainWindow& window)
{
    QStringList titles;
    for (QAction* action : window.menuBar()->actions())
        titles << action->text();
    return titles;
}

// Triggers the menu item as a person choosing it would; fails the test when the item
// is missing or disabled.
inline void Choose(QMainWindow& window, const QStringList& path)
{
    QAction* action = MenuAction(window, path);
    ASSERT_NE(action, nullptr) << path.join(" > ").toStdString();
    ASSERT_TRUE(action->isEnabled()) << path.join(" > ").toStdString();
    action->trigger();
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

// A started application with its settings in a folder of the test, exited at the end.
class AppTest : public ::testing::Test {
protected:
    AppTest()
    {
        qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
        started = app.InitInstance();
        if (started) {
            // Painting and keyboard focus need a window that is shown and active.
            app.MainFrame()->activateWindow();
            started = QTest::qWaitForWindowActive(app.MainFrame());
        }
    }
    ~AppTest() override
    {
        modals.ExpectAllAnswered();
        app.ExitInstance();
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
        Choose(Main(), {"&Battle", "&Fight..."});
    }

    bool WaitForTheBatch()
    {
        return RunUntil([this] { return !app.Batches().Active(); });
    }

    // Lives longer than the application, which may ask something as it exits.
    ModalAnswers modals;
    QTemporaryDir config;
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
