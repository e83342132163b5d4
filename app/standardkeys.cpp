/*
 * Merges the platform's shortcuts for a command with extra keys, the platform's first and none
 * added twice.
 */
#include "app/standardkeys.h"

QList<QKeySequence> StandardKeys(QKeySequence::StandardKey command, std::initializer_list<QKeySequence> usual)
{
    QList<QKeySequence> keys = QKeySequence::keyBindings(command);
    for (const QKeySequence& key : usual)
        if (!keys.contains(key))
            keys << key;
    return keys;
}
