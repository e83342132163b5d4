#pragma once

#include <QKeySequence>
#include <QList>
#include <initializer_list>

// The platform's keys of a standard command, then each of the usual keys that it lacks:
// some platforms give a command no key at all (Save As on a plain X11 desktop), others
// leave out one that people are used to (Ctrl+Y for Redo).
QList<QKeySequence> StandardKeys(QKeySequence::StandardKey command,
                                 std::initializer_list<QKeySequence> usual);
