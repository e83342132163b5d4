#include <QCoreApplication>
#include <QEvent>
#include <gtest/gtest.h>
#include <new>
#include <sys/stat.h>

#include "app/battlecommands.h"
#include "tests/testutil.h"

#include "tests/guitest.h"

namespace {

using namespace guitest;

// Stands for a command that runs out of memory while it handles its event.
class CRunsOutOfMemory : public QObject {
protected:
    bool event(QEvent* event) override
    {
        if (event->type() == QEvent::User)
            throw std::bad_alloc();
        return QObject::event(event);
    }
};

using OutOfMemoryInTheWindow = ExampleTest;
using Window = ExampleTest;

// The command ends with a message; the program and the open document go on.
TEST_F(OutOfMemoryInTheWindow, ACommandEndsWithAMessageAndTheDocumentStays)
{
    QString shown;
    modals.AnswerBox(QMessageBox::Ok, &shown);
    CRunsOutOfMemory command;
    QCoreApplication::postEvent(&command, new QEvent(QEvent::User));
    QCoreApplication::processEvents();
    EXPECT_TRUE(shown.startsWith("There is not enough memory to complete the command."))
        << shown.toStdString();
    EXPECT_EQ(app.Documents().size(), 1u);
    EXPECT_EQ(document->battle.Races().raceCount, 3);
    Fight("5");
    EXPECT_TRUE(WaitForTheBatch());
    EXPECT_EQ(document->battle.Statistics().battleCount, 5) << "the window still fights";
}

// A FIFO that nobody reads is reported at once: the window never waits for a reader.
TEST_F(Window, SavingToAFifoWithoutAReaderIsReportedAtOnce)
{
    const std::string fifo = (TestDir() / "no-reader").string();
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    QString shown;
    modals.AnswerFileDialog(QString::fromStdString(fifo));
    modals.AnswerBox(QMessageBox::Yes); // it exists: replace it
    modals.AnswerBox(QMessageBox::Ok, &shown);
    Trigger(Main(), "fileSaveAs");
    EXPECT_EQ(shown, QString::fromStdString("The battle file " + fifo +
                                            " cannot be saved: No such device or address."));
    EXPECT_EQ(document->PathName(), ExamplePath()) << "the document keeps its file";
}

// The ship design editor takes no design without a name, which no battle file could
// give back: it says so and keeps the editor open.
TEST_F(Window, ADesignNeedsAName)
{
    CBattle& battle = document->battle;
    const std::size_t designs = battle.ShipTypes().size();
    modals.Answer([this](QDialog& dialog) {
        QString shown;
        modals.AnswerBox(QMessageBox::Ok, &shown);
        TypeInto(Find<QComboBox>(dialog, "shipType")->lineEdit(), QString());
        ClickOk(dialog);
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_EQ(shown, "Please enter a name for the design.");
        TypeInto(Find<QComboBox>(dialog, "shipType")->lineEdit(), "Probe");
        ClickOk(dialog);
    });
    EditShipDesign(battle, &Main());
    EXPECT_EQ(battle.ShipTypes().size(), designs + 1);
    int probes = 0;
    for (const CShipType& type : battle.ShipTypes()) {
        EXPECT_FALSE(type.name.empty());
        probes += type.name == "Probe" ? 1 : 0;
    }
    EXPECT_EQ(probes, 1);
}

} // namespace
