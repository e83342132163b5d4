/*
 * Catches a failed allocation at the point where Qt hands each event to its receiver and turns it
 * into a warning over the active window. Other exceptions pass through.
 */
#include "app/guardedapplication.h"

#include <new>

#include "app/messageboxsink.h"

bool CGuardedApplication::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::bad_alloc&) {
        ShowOutOfMemory(QCoreApplication::translate("CGuardedApplication",
                                                    "There is not enough memory to complete the command."));
        // Tells Qt that the event was not handled; the handler's locals are already destroyed
        // here.
        return false;
    }
}

void ShowOutOfMemory(const QString& what)
{
    ShowMessageBox(QApplication::activeWindow(), QMessageBox::Warning,
                   what + QLatin1Char(' ') +
                       QCoreApplication::translate("CGuardedApplication",
                                                   "The documents are as the command left them; close other "
                                                   "programs or windows, then save your work."));
}
