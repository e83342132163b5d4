// New, Open, Save and Save As in the main window, the recent-file list, and the
// settings file that keeps the font and the recent files between runs.
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QFontDialog>
#include <QLineEdit>
#include <QMdiArea>
#include <QMimeData>
#include <QStatusBar>
#include <QTest>
#include <cerrno>

#include "app/batchdriver.h"
#include "app/installedfiles.h"
#include "app/settingsfile.h"
#include "tests/guitest.h"

namespace {

using namespace guitest;

// Drives the file commands of the main window through its actions and dialogs, and the settings
// file through successive application objects. A test queues the answers to the dialogs first and
// triggers the command after, because the command does not return while a dialog waits; the
// answers are used in the order they were queued. The tests then compare titles, paths, the
// recent-file list and the bytes on disk. Files begins with no document, Modified with a copy of
// the example open, and Settings builds its own applications so that a second run reads what the
// first one wrote.
const QString kSkirmish = QStringLiteral(SKIRMA_EXAMPLES "/skirmish.txt");
const QString kShips = QStringLiteral(SKIRMA_EXAMPLES "/ships.txt");

// What a file dialog showed.
struct SeenDialog {
    QString title;
    // The filters are the texts in the type box and the patterns are the globs that the file model
    // applies, so a text and its effect are checked apart.
    QStringList filters;
    QStringList patterns;
    // The file name as it stood in the dialog before the answer typed over it.
    QString proposed;
};

// Keeps what the next file dialog shows, then chooses the path (or cancels for an empty one).
void AnswerFileDialogSeeing(ModalAnswers& modals, SeenDialog& seen, const QString& path)
{
    // The answer runs later, when the dialog opens and this function has long returned. The path
    // is therefore copied into it, while seen is held by reference and must outlive the command
    // that opens the dialog.
    modals.Answer<QFileDialog>([&seen, path](QFileDialog& dialog) {
        seen.title = dialog.windowTitle();
        // The children are looked up by the object names that Qt's own file dialog gives them. If
        // one is not found its field stays empty, and the caller's comparison fails instead of the
        // lookup crashing.
        if (auto* types = dialog.findChild<QComboBox*>("fileTypeCombo"))
            for (int i = 0; i < types->count(); ++i)
                seen.filters << types->itemText(i);
        if (auto* model = dialog.findChild<QFileSystemModel*>())
            seen.patterns = model->nameFilters();
        if (auto* name = dialog.findChild<QLineEdit*>("fileNameEdit"))
            seen.proposed = name->text();
        // This comes after the reading above, since typing a path would replace the proposed name.
        if (path.isEmpty()) {
            dialog.reject();
            return;
        }
        TypeFileName(dialog, path);
        // QFileDialog makes accept() protected, while QDialog has it public. The call is virtual,
        // so the file dialog's own version still runs with its checks of the name.
        static_cast<QDialog&>(dialog).accept();
    });
}

class Files : public AppTest {};

// New is run three times, once for each way through the import question: declined, accepted with a
// file, and accepted with the file dialog cancelled. A document is made in each case and takes the
// next number, even when no designs were read.
TEST_F(Files, NewDocumentsAreNumberedAndOfferTheShipImport)
{
    QString question;
    modals.AnswerBox(QMessageBox::No, &question);
    CSkirmaDoc* first = app.FileNew();
    EXPECT_EQ(question, "Import Ship Data from File?");
    EXPECT_EQ(first->Title(), "Skirma1");
    EXPECT_TRUE(first->battle.ShipTypes().empty());
    // The [*] is Qt's placeholder for the modified mark. windowTitle() returns it unreplaced, so
    // this text is the same with and without changes, and the state has to be asked for
    // separately.
    EXPECT_EQ(Main().windowTitle(), "Orvane Battle Simulator - Skirma1[*]");
    EXPECT_FALSE(first->IsModified()) << "the ship import is no edit of the forces";

    SeenDialog seen;
    QString told;
    modals.AnswerBox(QMessageBox::Yes);
    // The import takes three answers in this order: Yes to the question, the file to read, and
    // then the box that reports the designs and asks about their races.
    AnswerFileDialogSeeing(modals, seen, kShips);
    modals.AnswerBox(QMessageBox::No, &told);
    Trigger(Main(), "fileNew");
    CSkirmaDoc* second = Main().ActiveDocument();
    EXPECT_EQ(second->Title(), "Skirma2");
    EXPECT_EQ(told, "Ship designs read from " + QDir::toNativeSeparators(kShips) +
                        ": 12.\n\nAdd the races of the designs to the battle?\nZorg, Xan, Quelt, Vorn");
    EXPECT_TRUE(second->IsModified()) << "the designs are not saved yet";
    EXPECT_EQ(second->UndoStack().undoText(), "Import Ship Designs");
    // The spaces at the ends of the texts are part of what is shown, but the pattern taken from
    // the first text has none.
    EXPECT_EQ(seen.filters, (QStringList{"Text File (*.txt) ", " All Files (*.*) "}));
    EXPECT_EQ(seen.patterns, (QStringList{"*.txt"}));
    EXPECT_EQ(second->battle.ShipTypes().size(), 12u);
    EXPECT_EQ(second->battle.Races().raceCount, 0) << "the races were declined";

    modals.AnswerBox(QMessageBox::Yes);
    modals.Cancel<QFileDialog>();
    CSkirmaDoc* third = app.FileNew();
    EXPECT_EQ(third->Title(), "Skirma3");
    EXPECT_TRUE(third->battle.ShipTypes().empty());
}

TEST_F(Files, OpenOffersBattleFilesAndEveryFileAndKeepsTheRecentFiles)
{
    SeenDialog seen;
    AnswerFileDialogSeeing(modals, seen, kSkirmish);
    Trigger(Main(), "fileOpen");
    EXPECT_EQ(seen.title, "Open");
    EXPECT_EQ(seen.filters, (QStringList{"Battle files (*.txt)", "All Files (*.*)"}))
        << "names without a dot are offered too";
    EXPECT_EQ(seen.patterns, (QStringList{"*.txt"}));
    ASSERT_NE(Main().ActiveDocument(), nullptr);
    EXPECT_EQ(Main().ActiveDocument()->Title(), "skirmish.txt");
    // The list is expected to hold absolute paths, so the example's path is made absolute for the
    // comparison.
    EXPECT_EQ(app.RecentFiles().Paths(), (QStringList{QFileInfo(kSkirmish).absoluteFilePath()}));
    EXPECT_EQ(Main().statusBar()->currentMessage(), "Saved figures are not read back: fight to see them");

    // The document has to be gone before the recent entry is triggered. Otherwise the active
    // document checked below could be the one still open, and the test would pass without the
    // entry opening anything.
    Trigger(Main(), "fileClose");
    DeleteClosedWindows();
    QAction* recent = ActionNamed(Main(), "recentFile1");
    ASSERT_NE(recent, nullptr);
    // The ampersand makes the digit the key that picks the entry in the menu, and the path is
    // shortened as the list itself shortens it.
    EXPECT_EQ(recent->text(), "&1 " + CRecentFileList::Abbreviate(QFileInfo(kSkirmish).absoluteFilePath()));
    recent->trigger();
    ASSERT_NE(Main().ActiveDocument(), nullptr);
    EXPECT_EQ(Main().ActiveDocument()->battle.Races().raceCount, 3);
}

TEST_F(Files, OpenStartsAmongTheExamplesUntilAFileIsOpenedThenBesideTheLastOne)
{
    // The build folder holds the examples where an installation has them from the programs.
    const QString examples = QFileInfo(ExamplesFolder()).canonicalFilePath();
    // canonicalFilePath() is empty for a path that does not exist, so this also proves that the
    // folder is there. It resolves links too, which lets two routes to the same file compare
    // equal.
    ASSERT_FALSE(examples.isEmpty());
    EXPECT_EQ(QFileInfo(examples + "/skirmish.txt").canonicalFilePath(),
              QFileInfo(kSkirmish).canonicalFilePath());
    const QString elsewhere = config.filePath("elsewhere.txt");
    ASSERT_TRUE(QFile::copy(kSkirmish, elsewhere));

    QStringList startedIn;
    // An empty name cancels the dialog. The first cancel must leave the starting folder alone, the
    // second round still starts among the examples and opens the file elsewhere, and the third
    // shows that the starting folder has moved beside that file.
    for (const QString& chosen : {QString(), elsewhere, QString()}) {
        modals.Answer<QFileDialog>([&startedIn, chosen](QFileDialog& dialog) {
            startedIn << QFileInfo(dialog.directory().absolutePath()).canonicalFilePath();
            if (chosen.isEmpty()) {
                dialog.reject();
                return;
            }
            TypeFileName(dialog, chosen);
            static_cast<QDialog&>(dialog).accept();
        });
        Trigger(Main(), "fileOpen");
    }
    EXPECT_EQ(startedIn, (QStringList{examples, examples, QFileInfo(config.path()).canonicalFilePath()}));
    // The two cancelled dialogs added nothing to the list.
    EXPECT_EQ(app.RecentFiles().Paths(), QStringList{elsewhere});
}

TEST_F(Files, ARecentFileThatIsGoneLeavesTheList)
{
    const QString copy = config.filePath("gone.txt");
    ASSERT_TRUE(QFile::copy(kSkirmish, copy));
    // Opening the copy puts it first in the list. It is closed again before the file is removed,
    // so that the recent entry has to go back to the disk.
    Open(copy);
    Trigger(Main(), "fileClose");
    DeleteClosedWindows();
    QFile::remove(copy);
    // The failed opening is told in a box, and the path then leaves the list.
    modals.AnswerBox(QMessageBox::Ok);
    Trigger(Main(), "recentFile1");
    EXPECT_TRUE(app.RecentFiles().Paths().isEmpty());
    EXPECT_TRUE(ActionNamed(Main(), "recentFile")->isVisible());
}

// The comparison is between two files that the program wrote, one from the example and one from
// reading that first file back. It therefore does not depend on the example being laid out as the
// program writes it.
TEST_F(Files, SaveAndReopenGiveTheSameFile)
{
    Open(kSkirmish);
    const QString first = config.filePath("first.txt");
    SeenDialog seen;
    AnswerFileDialogSeeing(modals, seen, first);
    Trigger(Main(), "fileSaveAs");
    EXPECT_EQ(seen.title, "Save As");
    EXPECT_EQ(seen.filters, (QStringList{"Battle files (*.txt)", "All Files (*.*)"}));
    EXPECT_EQ(seen.proposed, "skirmish.txt");
    EXPECT_EQ(Main().ActiveDocument()->Title(), "first.txt");
    EXPECT_EQ(Main().ActiveDocument()->PathName(), first);
    // The path just saved to stands at the front of the list, before the example that was opened
    // earlier.
    EXPECT_EQ(app.RecentFiles().Paths().first(), first);

    CSkirmaDoc* reopened = Open(first);
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(reopened, Main().ActiveDocument()) << "the open document itself";
    // Opening a path that is already open returns the open document, as just seen. It must be
    // closed here, or the next Open would read nothing from the disk and the round trip would not
    // be tested.
    Trigger(Main(), "fileClose");
    DeleteClosedWindows();
    Open(first);
    const QString second = config.filePath("second.txt");
    modals.AnswerFileDialog(second);
    Trigger(Main(), "fileSaveAs");
    EXPECT_EQ(Bytes(second), Bytes(first));

    // Save writes to the document's own path without asking.
    QFile::remove(second);
    // The file was removed just before, so finding it again with the same bytes proves that Save
    // wrote it.
    Trigger(Main(), "fileSave");
    EXPECT_EQ(Bytes(second), Bytes(first));
}

TEST_F(Files, DetailedFightAsksForACombatLog)
{
    Open(kSkirmish);
    SeenDialog seen;
    // The empty path cancels the dialog. The log's name is asked for before the fight starts, so
    // cancelling leaves the battle count at 0.
    AnswerFileDialogSeeing(modals, seen, QString());
    Trigger(Main(), "detailedFight");
    EXPECT_EQ(seen.title, "Save Combat Log As");
    EXPECT_EQ(seen.filters, (QStringList{"Combat logs (*.txt)", "All Files (*.*)"}));
    EXPECT_EQ(seen.patterns, (QStringList{"*.txt"}));
    EXPECT_EQ(Main().ActiveDocument()->battle.Statistics().battleCount, 0) << "cancelled: no battle";
}

TEST_F(Files, SavingAnUntitledDocumentAsksForANameProposingTheTitle)
{
    modals.AnswerBox(QMessageBox::No);
    app.FileNew();
    SeenDialog seen;
    // A proposed name is not yet the document's name: after the cancel the title is still without
    // the extension and the path is still empty.
    AnswerFileDialogSeeing(modals, seen, QString());
    Trigger(Main(), "fileSave");
    EXPECT_EQ(seen.title, "Save As");
    EXPECT_EQ(seen.proposed, "Skirma1.txt") << "a battle file's extension";
    EXPECT_EQ(Main().ActiveDocument()->Title(), "Skirma1");
    EXPECT_TRUE(Main().ActiveDocument()->PathName().isEmpty());
}

// Whatever the target, a failed save names the file and the reason; the document keeps
// its path, title and battle.
TEST_F(Files, AFailedSaveIsReportedAndKeepsPathTitleAndBattle)
{
    Open(kSkirmish);
    const QString nowhere = config.filePath("no such folder/battle.txt");
    // The first target cannot be created because its folder is missing. The second is a Linux
    // device that can be opened but refuses the data written to it, so the save also has to notice
    // a failure that comes after the opening.
    const struct Case {
        QString path, reason;
        bool exists;
    } cases[] = {{nowhere, "No such file or directory", false},
                 {"/dev/full", "No space left on device", true}};
    for (const Case& c : cases) {
        QString message;
        modals.AnswerFileDialog(c.path);
        // A target that exists brings one more box, between the file dialog and the report of the
        // failure, and its answer has to be queued in that place.
        if (c.exists)
            modals.AnswerBox(QMessageBox::Yes); // replace it?
        modals.AnswerBox(QMessageBox::Ok, &message);
        Trigger(Main(), "fileSaveAs");
        // Checked within the loop, so that an answer left over from one case cannot be taken by
        // the next.
        modals.ExpectAllAnswered();
        EXPECT_EQ(message, "The battle file " + c.path + " cannot be saved: " + c.reason + ".");
    }
    EXPECT_EQ(Main().ActiveDocument()->Title(), "skirmish.txt");
    EXPECT_EQ(Main().ActiveDocument()->PathName(), QFileInfo(kSkirmish).absoluteFilePath());
    EXPECT_EQ(ShownTitle(*Main().ActiveWindow()), "skirmish.txt");
    EXPECT_EQ(Main().ActiveDocument()->battle.Races().raceCount, 3);
    // The one entry is the example; the targets that could not be written were not added.
    EXPECT_EQ(app.RecentFiles().Paths().size(), 1);
}

// A copy of the example open in its window, and the commands that change it.
class Modified : public AppTest {
protected:
    // The tests save over the path, so they work on a copy and leave the example as it is. A
    // failed ASSERT here is fatal to SetUp, and googletest then does not run the test body, which
    // can therefore use the document without checking it.
    void SetUp() override
    {
        AppTest::SetUp();
        path = config.filePath("battle.txt");
        ASSERT_TRUE(QFile::copy(kSkirmish, path));
        document = Open(path);
        ASSERT_NE(document, nullptr);
        window = Main().ActiveWindow();
        window->ForcesView()->viewport()->repaint(); // the font's metrics place a click
    }

    void SelectRow(int row)
    {
        CForcesView& forces = *window->ForcesView();
        const int line = forces.Table().Metrics().height;
        QTest::mouseClick(forces.viewport(), Qt::LeftButton, {}, QPoint(40, row * line + line / 2));
    }

    // Deletes the first group of the first race, as Groups > Delete does.
    void DeleteAGroup()
    {
        // The command acts on the selected row, so the click has to come first.
        SelectRow(1);
        Trigger(Main(), "groupsDelete");
    }

    // Closes the window with its close box and deletes it if it closed.
    bool CloseWindow(CSkirmaSplitter* closed)
    {
        // close() tells whether the window agreed to close. The result is kept before the closed
        // windows are deleted, and the caller must not use the pointer again after a true result.
        const bool accepted = closed->close();
        DeleteClosedWindows();
        return accepted;
    }

    QString path;
    // The fixture owns neither the document nor the window. Once the document is closed, both
    // pointers must be set again before they are used, as the test that reopens the file does.
    CSkirmaDoc* document = nullptr;
    CSkirmaSplitter* window = nullptr;
};

TEST_F(Modified, EditsAndBattlesMarkTheDocumentAndSavingClearsTheMark)
{
    EXPECT_FALSE(document->IsModified()) << "opened";
    EXPECT_EQ(ShownTitle(*window), "battle.txt");
    // Commands that change nothing leave it unmarked.
    Trigger(Main(), "clearStatistics");
    modals.Cancel();
    Trigger(Main(), "races");
    modals.Cancel();
    Trigger(Main(), "groupsNew");
    // Selecting a group is no edit either, though the edit below begins with the same kind of
    // click.
    SelectRow(2);
    EXPECT_FALSE(document->IsModified());

    DeleteAGroup();
    EXPECT_TRUE(document->IsModified());
    EXPECT_EQ(ShownTitle(*window), "battle.txt*");
    EXPECT_EQ(Main().windowTitle(), "Orvane Battle Simulator - battle.txt[*]");
    EXPECT_TRUE(Main().isWindowModified());
    Trigger(Main(), "fileSave");
    EXPECT_FALSE(document->IsModified());
    EXPECT_FALSE(Main().isWindowModified());
    EXPECT_EQ(ShownTitle(*window), "battle.txt");

    // The command only starts the batch, so the mark is looked at after the batch has ended.
    Fight("2");
    ASSERT_TRUE(WaitForTheBatch());
    EXPECT_TRUE(document->IsModified()) << "a batch";
    const QString other = config.filePath("other.txt");
    // Saving under another name clears the mark, which lets the next check show that the detailed
    // fight sets it by itself.
    modals.AnswerFileDialog(other);
    Trigger(Main(), "fileSaveAs");
    EXPECT_FALSE(document->IsModified());
    EXPECT_EQ(ShownTitle(*window), "other.txt");

    // A detailed fight needs two answers: the file for the log, and then a box to acknowledge.
    modals.AnswerFileDialog(config.filePath("combat.txt"));
    modals.AnswerBox(QMessageBox::Ok);
    Trigger(Main(), "detailedFight");
    EXPECT_TRUE(document->IsModified()) << "a detailed fight";
    modals.Cancel<QFileDialog>();
    Trigger(Main(), "fileSaveAs");
    EXPECT_TRUE(document->IsModified()) << "a save that was cancelled";
}

TEST_F(Modified, TheLastWindowOfAModifiedDocumentAsksBeforeItCloses)
{
    // The new window becomes the active one and shows the same document, so an edit marks the
    // titles of both.
    Trigger(Main(), "newWindow");
    CSkirmaSplitter* second = Main().ActiveWindow();
    DeleteAGroup();
    EXPECT_EQ(ShownTitle(*second), "battle.txt:2*");
    EXPECT_TRUE(CloseWindow(second)) << "another window still shows the document";
    // No box has appeared so far, so the second window closed without a question.
    EXPECT_TRUE(modals.seen.empty());

    QString question;
    modals.AnswerBox(QMessageBox::Cancel, &question);
    EXPECT_FALSE(CloseWindow(window));
    EXPECT_EQ(question, "Save changes to battle.txt?");
    EXPECT_EQ(modals.seen.back().buttons, QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel);
    EXPECT_EQ(Main().DocumentWindows().size(), 1u);
    EXPECT_TRUE(document->IsModified());

    // The document has a path, so Save writes there and no file dialog needs an answer.
    modals.AnswerBox(QMessageBox::Save);
    EXPECT_TRUE(CloseWindow(window));
    EXPECT_TRUE(app.Documents().empty());
    const QByteArray saved = Bytes(path);
    EXPECT_NE(saved, Bytes(kSkirmish)) << "saved without the group";

    document = Open(path);
    window = Main().ActiveWindow();
    // The reopened document has a new view, which must be painted once before a click can be
    // placed by its line height, as in SetUp.
    window->ForcesView()->viewport()->repaint();
    DeleteAGroup();
    modals.AnswerBox(QMessageBox::Discard);
    EXPECT_TRUE(CloseWindow(window));
    EXPECT_TRUE(app.Documents().empty());
    EXPECT_EQ(Bytes(path), saved) << "the changes discarded";
}

TEST_F(Modified, CloseAndExitAskAboutEveryModifiedDocumentAndCancelKeepsThemAll)
{
    DeleteAGroup();
    modals.AnswerBox(QMessageBox::No); // no ship import
    CSkirmaDoc* untitled = app.FileNew();
    // The batch is fought by the active document, which is the new one. Together with the group
    // deleted above, both documents now have unsaved changes.
    Fight("1");
    ASSERT_TRUE(WaitForTheBatch());
    ASSERT_TRUE(untitled->IsModified());

    QString question;
    modals.AnswerBox(QMessageBox::Cancel, &question);
    Trigger(Main(), "fileClose");
    EXPECT_EQ(question, "Save changes to Skirma1?");
    // Close asked about the active document only, and the Cancel kept it open beside the other
    // one.
    EXPECT_EQ(app.Documents().size(), 2u);

    // Exit: the first is discarded, the second cancelled, and nothing closes.
    modals.AnswerBox(QMessageBox::Discard);
    modals.AnswerBox(QMessageBox::Cancel);
    Trigger(Main(), "exit");
    // The texts cover the whole test so far: the first two come from New and Close, and the last
    // two from the exit. The discarded battle.txt is still open afterwards, so exit asks about the
    // documents before it closes one.
    EXPECT_EQ(modals.Texts(), "Import Ship Data from File?|Save changes to Skirma1?|"
                              "Save changes to battle.txt?|Save changes to Skirma1?");
    EXPECT_TRUE(Main().isVisible());
    EXPECT_EQ(app.Documents().size(), 2u);

    // The first saved, the second's Save As cancelled: nothing closes, the first stays saved.
    modals.AnswerBox(QMessageBox::Save);
    // The untitled document has no path, so its Save leads to the Save As dialog, and cancelling
    // that stops the exit just as Cancel in the question does.
    modals.AnswerBox(QMessageBox::Save);
    modals.Cancel<QFileDialog>();
    Trigger(Main(), "exit");
    EXPECT_FALSE(document->IsModified());
    EXPECT_NE(Bytes(path), Bytes(kSkirmish));
    EXPECT_TRUE(Main().isVisible());
    EXPECT_EQ(app.Documents().size(), 2u);

    // One answer is enough now, because battle.txt was saved during the exit that was stopped.
    modals.AnswerBox(QMessageBox::Discard);
    Trigger(Main(), "exit");
    DeleteClosedWindows();
    EXPECT_FALSE(Main().isVisible());
    EXPECT_TRUE(app.Documents().empty());
    // One box for the import, one for Close, two for each of the two stopped exits and one for the
    // last exit make 1 + 1 + 2 + 2 + 1 = 7. The file dialog is not among them.
    EXPECT_EQ(modals.seen.size(), 7u) << "the saved document was not asked about again";
}

TEST_F(Files, FilesNamedOnTheCommandLineOpenInOrder)
{
    const QString first = config.filePath("first.txt");
    const QString second = config.filePath("-second.txt");
    ASSERT_TRUE(QFile::copy(kSkirmish, first));
    ASSERT_TRUE(QFile::copy(kSkirmish, second));
    const QStringList files =
        CSkirmaApp::FilesOnCommandLine({"skirma", first, "--", second, config.filePath("missing.txt")});
    // The program's name and the -- are dropped and the order is kept. The missing file stays in
    // the list, since its absence is found only when it is opened.
    EXPECT_EQ(files, (QStringList{first, second, config.filePath("missing.txt")}));
    QString message;
    modals.AnswerBox(QMessageBox::Ok, &message);
    app.OpenFiles(files);
    EXPECT_EQ(message, "The battle file " + config.filePath("missing.txt") +
                           " cannot be read: No such file or directory.");
    ASSERT_EQ(app.Documents().size(), 2u);
    EXPECT_EQ(app.Documents()[0]->PathName(), first);
    EXPECT_EQ(app.Documents()[1]->PathName(), second);
    // The missing file came last but made no document, so the last one that could be read is
    // active.
    EXPECT_EQ(Main().ActiveDocument(), app.Documents()[1]);
}

TEST_F(Files, FilesDroppedOnTheMainWindowOpen)
{
    const QString dropped = config.filePath("dropped.txt");
    ASSERT_TRUE(QFile::copy(kSkirmish, dropped));
    // Sends the two events of a drop by hand, and the drop itself only if the window accepted the
    // enter event, as Qt does in a real drag. The result tells whether the drop was taken.
    auto drop = [this](const QList<QUrl>& urls) {
        QMimeData data;
        data.setUrls(urls);
        const QPoint at = Find<QMdiArea>(Main(), "documentArea")->geometry().center();
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&Main(), &enter);
        if (!enter.isAccepted())
            return false;
        QDropEvent dropEvent(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&Main(), &dropEvent);
        // Lets anything the drop has queued run before the caller counts the documents.
        QApplication::processEvents();
        return dropEvent.isAccepted();
    };
    EXPECT_FALSE(drop({QUrl("https://example.org/battle.txt")})) << "only files";
    EXPECT_TRUE(app.Documents().empty());
    EXPECT_TRUE(drop({QUrl::fromLocalFile(dropped), QUrl::fromLocalFile(kSkirmish)}));
    ASSERT_EQ(app.Documents().size(), 2u);
    EXPECT_EQ(app.Documents()[0]->PathName(), dropped);
    EXPECT_EQ(app.Documents()[1]->battle.Races().raceCount, 3);
}

// The settings file of a run of its own, read at start-up and written at exit.
class Settings : public ::testing::Test {
protected:
    // Runs before a test body makes its first CSkirmaApp, so the settings are looked for in this
    // folder and not in the user's own. The folder is a member and is thus already constructed
    // here, although it is declared further down.
    Settings() { qputenv("XDG_CONFIG_HOME", folder.path().toLocal8Bit()); }

    QString Path() const { return folder.filePath("skirma.INI"); }

    // The section of the main window's place, as a run that ends with the window so writes it.
    static QByteArray PlacementSection(const QRect& normal, bool maximized)
    {
        // The tests compare whole files byte for byte, so the order of the keys and the line ends
        // matter. The numbers are those of the window's normal state, even when Maximized is 1.
        return QStringLiteral("[Main Window]\nLeft=%1\nTop=%2\nWidth=%3\nHeight=%4\nMaximized=%5\n")
            .arg(normal.left())
            .arg(normal.top())
            .arg(normal.width())
            .arg(normal.height())
            .arg(maximized ? 1 : 0)
            .toUtf8();
    }
    // Reads the place from a running application, for tests that do not set it themselves. It must
    // be called before that application is destroyed.
    static QByteArray PlacementSection(const CSkirmaApp& app)
    {
        return PlacementSection(app.MainFrame()->normalGeometry(), app.MainFrame()->isMaximized());
    }

    QTemporaryDir folder;
};

TEST_F(Settings, AFirstRunWithoutAFontWritesNoFontKeys)
{
    {
        CSkirmaApp app;
        EXPECT_EQ(app.SettingsPath(), Path());
        // A height of 0 stands for no font chosen, and the display then uses the application's
        // default font.
        EXPECT_EQ(app.FontDescription().height, 0);
        EXPECT_EQ(app.DisplayFont(), QGuiApplication::font());
        app.SaveSettings();
    }
    EXPECT_FALSE(Bytes(Path()).contains("[Font]"));
}

TEST_F(Settings, AChosenFontIsWrittenAtExitAndReadAtTheNextStart)
{
    const QString battle = folder.filePath("battle.txt");
    ASSERT_TRUE(QFile::copy(kSkirmish, battle));
    // Declared outside the block because the file is compared after the application, and its
    // window with it, is gone.
    QByteArray placement;
    {
        CSkirmaApp app;
        QFont chosen(QStringLiteral("DejaVu Sans Mono"));
        chosen.setPixelSize(17);
        chosen.setBold(true);
        chosen.setStrikeOut(true);
        ModalAnswers modals;
        modals.Answer<QFontDialog>([chosen](QFontDialog& dialog) {
            dialog.setCurrentFont(chosen);
            dialog.accept();
        });
        app.OnFont();
        modals.ExpectAllAnswered();
        EXPECT_TRUE(app.DisplayFont().strikeOut());
        app.OpenDocumentFile(battle);
        app.SaveSettings();
        placement = PlacementSection(app);
    }
    // The font's 17 pixels are written as a negative height, -17, and bold as the weight 700.
    // Strike-out was set above but has no key, which is why the next run starts without it.
    EXPECT_EQ(Bytes(Path()), "[Font]\n"
                             "Height=-17\n"
                             "Weight=700\n"
                             "PitchAndFamily=49\n"
                             "FaceName=DejaVu Sans Mono\n"
                             "\n"
                             "[Recent File List]\n"
                             "File1=" +
                                 battle.toUtf8() + "\n\n" + placement);
    {
        CSkirmaApp app;
        EXPECT_EQ(app.DisplayFont().family(), "DejaVu Sans Mono");
        EXPECT_EQ(app.DisplayFont().pixelSize(), 17);
        EXPECT_TRUE(app.DisplayFont().bold());
        EXPECT_FALSE(app.DisplayFont().strikeOut()) << "strike-out lasts only for the run";
        EXPECT_EQ(app.RecentFiles().Paths(), QStringList{battle});
        app.SaveSettings();
    }
    EXPECT_TRUE(Bytes(Path()).startsWith("[Font]\nHeight=-17\nWeight=700\n")) << "unchanged keys stay";
}

TEST_F(Settings, AFontThatWasNotChangedIsNotWritten)
{
    QByteArray placement;
    // The section and one key are in lower case, one line is a comment and one key is unknown. The
    // values must be read all the same, and the text must come through a save unchanged.
    const QByteArray written =
        "; kept as written\n[font]\nheight=-12\nWeight=400\nItalic=1\nFaceName=" + QByteArray(40, 'F') +
        "\nOther=kept\n";
    WriteBytes(Path(), written);
    {
        CSkirmaApp app;
        // The name is cut in memory only: the file keeps its 40 characters, as the comparison at
        // the end shows.
        EXPECT_EQ(app.FontDescription().faceName, QString(31, 'F')) << "cut to 31 characters";
        EXPECT_EQ(app.FontDescription().italic, 1);
        EXPECT_EQ(app.DisplayFont().pixelSize(), 12);
        app.SaveSettings();
        placement = PlacementSection(app);
    }
    EXPECT_EQ(QString(Bytes(Path())), QString(written + "\n" + placement))
        << "only the window's section added";
}

TEST_F(Settings, ASettingsFileThatCannotBeWrittenIsReportedWithItsPath)
{
    // A folder where the file would be: every save fails.
    ASSERT_TRUE(QDir().mkpath(Path()));
    CSkirmaApp app;
    const COutcome<void> saved = app.SaveSettings();
    // An outcome is false when it holds a failure, and Failure() is read only after that is
    // established.
    ASSERT_FALSE(saved);
    EXPECT_EQ(saved.Failure().what, Path().toStdString());
    EXPECT_EQ(saved.Failure().error, EISDIR) << "the reason the user is told";
}

TEST_F(Settings, TheMainWindowKeepsItsPlaceSizeAndMaximizedState)
{
    const QRect normal(40, 30, 620, 410);
    {
        CSkirmaApp app;
        app.MainFrame()->setGeometry(normal);
        app.SaveSettings();
    }
    // With no font chosen and no file opened, the section of the window is the whole file.
    EXPECT_EQ(Bytes(Path()), PlacementSection(normal, false));
    {
        CSkirmaApp app;
        EXPECT_EQ(app.MainFrame()->geometry(), normal);
        EXPECT_FALSE(app.MainFrame()->isMaximized());
        // Maximizing changes the geometry on the screen but not normalGeometry(), which is what
        // gets written.
        app.MainFrame()->showMaximized();
        app.SaveSettings();
    }
    EXPECT_EQ(Bytes(Path()), PlacementSection(normal, true)) << "the size to restore it to, and maximized";
    {
        CSkirmaApp app;
        EXPECT_TRUE(app.MainFrame()->isMaximized());
        EXPECT_EQ(app.MainFrame()->normalGeometry(), normal);
        app.SaveSettings();
    }
    // A place on a screen that has gone since keeps the size only.
    WriteBytes(Path(), PlacementSection(QRect(20000, 20000, 500, 300), false));
    {
        CSkirmaApp app;
        EXPECT_EQ(app.MainFrame()->size(), QSize(500, 300));
        // screenAt() gives null for a point that lies on no screen, so the middle of the window
        // must be on one that exists.
        EXPECT_NE(QGuiApplication::screenAt(app.MainFrame()->geometry().center()), nullptr);
        app.SaveSettings();
    }
}

} // namespace
