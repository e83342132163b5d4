#include "app/menumnemonics.h"

#include <QAction>
#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>

namespace {

// The letter after the '&' of a menu text, upper case; null without one ("&&" is an
// ampersand, not a mnemonic).
QChar Mnemonic(const QString& text)
{
    for (qsizetype i = text.indexOf('&'); i >= 0 && i + 1 < text.size(); i = text.indexOf('&', i + 2)) {
        if (text[i + 1] != '&')
            return text[i + 1].toUpper();
    }
    return {};
}

bool HasItemWith(const QMenu& menu, QChar mnemonic)
{
    for (const QAction* action : menu.actions())
        if (action->isVisible() && !action->isSeparator() && Mnemonic(action->text()) == mnemonic)
            return true;
    return false;
}

} // namespace

CMenuMnemonics::CMenuMnemonics(QMenuBar& bar) : QObject(&bar), bar_(bar)
{
    // The bar's own mnemonics reach it as shortcuts; those that several menus share
    // are ambiguous, and Qt would take them in turns from one press to the next,
    // whatever happened in between.
    bar_.installEventFilter(this);
}

void CMenuMnemonics::Watch(QMenu& menu)
{
    menu.installEventFilter(this);
}

bool CMenuMnemonics::OpenNext(QChar mnemonic)
{
    QList<QAction*> sharing;
    for (QAction* action : bar_.actions())
        if (action->isVisible() && action->isEnabled() && Mnemonic(action->text()) == mnemonic)
            sharing << action;
    if (sharing.size() < 2)
        return false;
    altDown_ = nullptr;
    const qsizetype open = sharing.indexOf(bar_.activeAction());
    bar_.setActiveAction(sharing[open < 0 ? 0 : (open + 1) % sharing.size()]);
    return true;
}

bool CMenuMnemonics::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == &bar_ && event->type() == QEvent::Shortcut) {
        const auto* shortcut = static_cast<QShortcutEvent*>(event);
        const QKeyCombination key = shortcut->key()[0];
        if (shortcut->isAmbiguous() && key.keyboardModifiers() == Qt::AltModifier)
            return OpenNext(QChar(key.key()).toUpper());
        return false;
    }
    auto* menu = qobject_cast<QMenu*>(watched);
    if (menu == nullptr || (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease))
        return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Alt) {
        // Alt alone closes an open menu; held for Alt+F, it must not close the menu
        // that the F moves on from. So a menu closes when Alt comes up untouched.
        if (event->type() == QEvent::KeyPress && !replaying_) {
            altDown_ = menu;
            return true;
        }
        if (event->type() == QEvent::KeyRelease && altDown_ == menu) {
            altDown_ = nullptr;
            QKeyEvent press(QEvent::KeyPress, Qt::Key_Alt, Qt::AltModifier);
            replaying_ = true;
            QCoreApplication::sendEvent(menu, &press);
            replaying_ = false;
        }
        return false;
    }
    if (event->type() != QEvent::KeyPress)
        return false;
    altDown_ = nullptr;
    const Qt::KeyboardModifiers modifiers = key->modifiers();
    if ((modifiers != Qt::NoModifier && modifiers != Qt::AltModifier) || key->text().size() != 1)
        return false;
    const QChar letter = key->text()[0].toUpper();
    // An item of the open menu that has the letter takes it, as always.
    if (letter != Mnemonic(menu->title()) || HasItemWith(*menu, letter))
        return false;
    return OpenNext(letter);
}
