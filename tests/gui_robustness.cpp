#include <QCoreApplication>
#include <QEvent>
#include <gtest/gtest.h>
#include <new>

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
    EXPECT_EQ(document->battle.raceTable.raceCount, 3);
    Fight("5");
    EXPECT_TRUE(WaitForTheBatch());
    EXPECT_EQ(document->battle.raceTable.battleCount, 5) << "the window still fights";
}

} // namespace
