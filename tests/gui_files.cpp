// New, Open, Save and Save As in the main window, the recent-file list, and the
// settings file that keeps the font and the recent files between runs.
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QFontDialog>
#include <QLineEdit>
#include <QTest>

#include "app/settingsfile.h"
#include "tests/guitest.h"

namespace {

using namespace guitest;

const QString kSkirmish = QStringLiteral(SKIRMA_EXAMPLES "/skirmish.txt");
const QString kShips = QStringLiteral(SKIRMA_EXAMPLES "/ships.txt");

QByteArray Bytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
}

void WriteBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// What a file dialog showed.
struct SeenDialog {
    QString title;
    QStringList filters;
    QStringList patterns;
    QString proposed;
};

// Keeps what the next file dialog shows, then chooses the path (or cancels for an empty one).
void AnswerFileDialogSeeing(ModalAnswers& modals, SeenDialog& seen, const QString& path)
{
    modals.Answer<QFileDialog>([&seen, path](QFileDialog& dialog) {
        seen.title = dialog.windowTitle();
        if (auto* types = dialog.findChild<QComboBox*>("fileTypeCombo"))
            for (int i = 0; i < types->count(); ++i)
                seen.filters << types->itemText(i);
        if (auto* model = dialog.findChild<QFileSystemModel*>())
            seen.patterns = model->nameFilters();
        if (auto* name = dialog.findChild<QLineEdit*>("fileNameEdit"))
            seen.proposed = name->text();
        if (path.isEmpty()) {
            dialog.reject();
            return;
        }
        TypeFileName(dialog, path);
        static_cast<QDialog&>(dialog).accept();
    });
}

class Files : public AppTest {};

TEST_F(Files, NewDocumentsAreNumberedAndOfferTheShipImport)
{
    QString question;
    modals.AnswerBox(QMessageBox::No, &question);
    CSkirmaDoc* first = app.FileNew();
    EXPECT_EQ(question, "Import Ship Data from File?");
    EXPECT_EQ(first->Title(), "Skirma1");
    EXPECT_TRUE(first->battle.ShipTypes().empty());
    EXPECT_EQ(Main().windowTitle(), "Orvane Battle Simulator - Skirma1");

    SeenDialog seen;
    modals.AnswerBox(QMessageBox::Yes);
    AnswerFileDialogSeeing(modals, seen, kShips);
    Choose(Main(), {"&File", "&New"});
    CSkirmaDoc* second = Main().ActiveDocument();
    EXPECT_EQ(second->Title(), "Skirma2");
    EXPECT_EQ(seen.filters, (QStringList{"Text File (*.txt) ", " All Files (*.*) "}));
    EXPECT_EQ(seen.patterns, (QStringList{"*.txt"}));
    EXPECT_EQ(second->battle.ShipTypes().size(), 12u);
    EXPECT_EQ(second->battle.raceTable.raceCount, 0) << "the import adds designs only";

    modals.AnswerBox(QMessageBox::Yes);
    modals.Cancel<QFileDialog>();
    CSkirmaDoc* third = app.FileNew();
    EXPECT_EQ(third->Title(), "Skirma3");
    EXPECT_TRUE(third->battle.ShipTypes().empty());
}

TEST_F(Files, OpenOffersEveryFileAndKeepsTheRecentFiles)
{
    SeenDialog seen;
    AnswerFileDialogSeeing(modals, seen, kSkirmish);
    Choose(Main(), {"&File", "&Open..."});
    EXPECT_EQ(seen.title, "Open");
    EXPECT_EQ(seen.filters, (QStringList{"All Files (*.*)"}));
    EXPECT_EQ(seen.patterns, (QStringList{"*"})) << "names without a dot are offered too";
    ASSERT_NE(Main().ActiveDocument(), nullptr);
    EXPECT_EQ(Main().ActiveDocument()->Title(), "skirmish.txt");
    EXPECT_EQ(app.RecentFiles().Paths(), (QStringList{QFileInfo(kSkirmish).absoluteFilePath()}));

    Choose(Main(), {"&File", "&Close"});
    DeleteClosedWindows();
    QAction* recent = MenuAction(
        Main(), {"&File", "&1 " + CRecentFileList::Abbreviate(QFileInfo(kSkirmish).absoluteFilePath())});
    ASSERT_NE(recent, nullptr);
    recent->trigger();
    ASSERT_NE(Main().ActiveDocument(), nullptr);
    EXPECT_EQ(Main().ActiveDocument()->battle.raceTable.raceCount, 3);
}

TEST_F(Files, ARecentFileThatIsGoneLeavesTheList)
{
    const QString copy = config.filePath("gone.txt");
    ASSERT_TRUE(QFile::copy(kSkirmish, copy));
    Open(copy);
    Choose(Main(), {"&File", "&Close"});
    DeleteClosedWindows();
    QFile::remove(copy);
    modals.AnswerBox(QMessageBox::Ok);
    MenuAction(Main(), {"&File", "&1 " + CRecentFileList::Abbreviate(copy)})->trigger();
    EXPECT_TRUE(app.RecentFiles().Paths().isEmpty());
    EXPECT_TRUE(MenuAction(Main(), {"&File", "Recent File"})->isVisible());
}

TEST_F(Files, SaveAndReopenGiveTheSameFile)
{
    Open(kSkirmish);
    const QString first = config.filePath("first.txt");
    SeenDialog seen;
    AnswerFileDialogSeeing(modals, seen, first);
    Choose(Main(), {"&File", "Save &As..."});
    EXPECT_EQ(seen.title, "Save As");
    EXPECT_EQ(seen.filters, (QStringList{"All Files (*.*)"}));
    EXPECT_EQ(seen.proposed, "skirmish.txt");
    EXPECT_EQ(Main().ActiveDocument()->Title(), "first.txt");
    EXPECT_EQ(Main().ActiveDocument()->PathName(), first);
    EXPECT_EQ(app.RecentFiles().Paths().first(), first);

    CSkirmaDoc* reopened = Open(first);
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(reopened, Main().ActiveDocument()) << "the open document itself";
    Choose(Main(), {"&File", "&Close"});
    DeleteClosedWindows();
    Open(first);
    const QString second = config.filePath("second.txt");
    modals.AnswerFileDialog(second);
    Choose(Main(), {"&File", "Save &As..."});
    EXPECT_EQ(Bytes(second), Bytes(first));

    // Save writes to the document's own path without asking.
    QFile::remove(second);
    Choose(Main(), {"&File", "&Save"});
    EXPECT_EQ(Bytes(second), Bytes(first));
}

TEST_F(Files, SavingAnUntitledDocumentAsksForANameProposingTheTitle)
{
    modals.AnswerBox(QMessageBox::No);
    app.FileNew();
    SeenDialog seen;
    AnswerFileDialogSeeing(modals, seen, QString());
    Choose(Main(), {"&File", "&Save"});
    EXPECT_EQ(seen.title, "Save As");
    EXPECT_EQ(seen.proposed, "Skirma1");
    EXPECT_EQ(Main().ActiveDocument()->Title(), "Skirma1");
    EXPECT_TRUE(Main().ActiveDocument()->PathName().isEmpty());
}

TEST_F(Files, AFailedSaveIsReportedAndKeepsPathAndTitle)
{
    Open(kSkirmish);
    const QString nowhere = config.filePath("no such folder/battle.txt");
    QString message;
    modals.AnswerFileDialog(nowhere);
    modals.AnswerBox(QMessageBox::Ok, &message);
    Choose(Main(), {"&File", "Save &As..."});
    EXPECT_EQ(message, "The battle file " + nowhere + " cannot be saved.");
    EXPECT_EQ(Main().ActiveDocument()->Title(), "skirmish.txt");
    EXPECT_EQ(Main().ActiveDocument()->PathName(), QFileInfo(kSkirmish).absoluteFilePath());
    EXPECT_EQ(Main().ActiveWindow()->windowTitle(), "skirmish.txt");
    EXPECT_EQ(app.RecentFiles().Paths().size(), 1);
}

// The settings file of a run of its own, read at start-up and written at exit.
class Settings : public ::testing::Test {
protected:
    Settings() { qputenv("XDG_CONFIG_HOME", folder.path().toLocal8Bit()); }

    QString Path() const { return folder.filePath("skirma.INI"); }

    QTemporaryDir folder;
};

TEST_F(Settings, AFirstRunWithoutAFontWritesNoFontKeys)
{
    {
        CSkirmaApp app;
        ASSERT_TRUE(app.InitInstance());
        EXPECT_EQ(app.SettingsPath(), Path());
        EXPECT_EQ(app.FontDescription().height, 0);
        EXPECT_EQ(app.DisplayFont(), QGuiApplication::font());
        app.ExitInstance();
    }
    EXPECT_FALSE(Bytes(Path()).contains("[Font]"));
}

TEST_F(Settings, AChosenFontIsWrittenAtExitAndReadAtTheNextStart)
{
    const QString battle = folder.filePath("battle.txt");
    ASSERT_TRUE(QFile::copy(kSkirmish, battle));
    {
        CSkirmaApp app;
        ASSERT_TRUE(app.InitInstance());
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
        app.ExitInstance();
    }
    EXPECT_EQ(Bytes(Path()), "[Font]\n"
                             "Height=-17\n"
                             "Weight=700\n"
                             "PitchAndFamily=49\n"
                             "FaceName=DejaVu Sans Mono\n"
                             "\n"
                             "[Recent File List]\n"
                             "File1=" +
                                 battle.toUtf8() + "\n");
    {
        CSkirmaApp app;
        ASSERT_TRUE(app.InitInstance());
        EXPECT_EQ(app.DisplayFont().family(), "DejaVu Sans Mono");
        EXPECT_EQ(app.DisplayFont().pixelSize(), 17);
        EXPECT_TRUE(app.DisplayFont().bold());
        EXPECT_FALSE(app.DisplayFont().strikeOut()) << "strike-out lasts only for the run";
        EXPECT_EQ(app.RecentFiles().Paths(), QStringList{battle});
        app.ExitInstance();
    }
    EXPECT_TRUE(Bytes(Path()).startsWith("[Font]\nHeight=-17\nWeight=700\n")) << "unchanged keys stay";
}

TEST_F(Settings, AFontThatWasNotChangedIsNotWritten)
{
    const QByteArray written =
        "; kept as written\n[font]\nheight=-12\nWeight=400\nItalic=1\nFaceName=" + QByteArray(40, 'F') +
        "\nOther=kept\n";
    WriteBytes(Path(), written);
    {
        CSkirmaApp app;
        ASSERT_TRUE(app.InitInstance());
        EXPECT_EQ(app.FontDescription().faceName, QString(31, 'F')) << "cut to 31 characters";
        EXPECT_EQ(app.FontDescription().italic, 1);
        EXPECT_EQ(app.DisplayFont().pixelSize(), 12);
        app.ExitInstance();
    }
    EXPECT_EQ(QString(Bytes(Path())), QString(written));
}

} // namespace
