#pragma once

#include <QApplication>

// The application object of the desktop program. Memory that runs out while an event
// is handled ends that event's command with a message instead of the program: what the
// command had done stays, and the documents can still be saved.
class CGuardedApplication : public QApplication {
public:
    CGuardedApplication(int& argc, char** argv) : QApplication(argc, argv) {}
    bool notify(QObject* receiver, QEvent* event) override;
};

// Tells the user that a command could not be completed for want of memory.
void ShowOutOfMemory(const QString& what);
