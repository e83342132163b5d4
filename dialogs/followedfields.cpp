/*
 * Tells typing apart from texts the program sets, by a flag that Set holds while its function
 * runs.
 */
#include "dialogs/followedfields.h"

#include <QLineEdit>
#include <QScopedValueRollback>

void CFollowedFields::Follow(std::initializer_list<QLineEdit*> fields, QObject* context,
                             const std::function<void()>& typed)
{
    for (QLineEdit* field : fields)
        QObject::connect(field, &QLineEdit::textChanged, context, [this, typed] {
            if (!setting_)
                typed();
        });
}

void CFollowedFields::Set(const std::function<void()>& set)
{
    // Restores the earlier value, so a nested Set does not end the outer one.
    const QScopedValueRollback guard(setting_, true);
    set();
}
