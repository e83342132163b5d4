/*
 * Reads the keyboard indicators from the X server when built with Xkb and running on an X display;
 * otherwise the all-off defaults are returned.
 */
#include "app/lockkeys.h"

#include <QGuiApplication>

#ifdef SKIRMA_HAVE_XKB
#include <X11/XKBlib.h>
#endif

LockKeys ReadLockKeys()
{
    LockKeys keys;
#ifdef SKIRMA_HAVE_XKB
    // The X keyboard extension knows the indicators by name, whatever their order.
    auto* x11 = qGuiApp != nullptr ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    Display* display = x11 != nullptr ? x11->display() : nullptr;
    if (display == nullptr)
        return keys;
    auto on = [display](const char* name) {
        // True asks only for an atom that exists: a name unknown to the server gives None, and the
        // key counts as off.
        const Atom atom = XInternAtom(display, name, True);
        Bool state = False;
        return atom != None && XkbGetNamedIndicator(display, atom, nullptr, &state, nullptr, nullptr) &&
               state;
    };
    keys.capsLock = on("Caps Lock");
    keys.numLock = on("Num Lock");
    keys.scrollLock = on("Scroll Lock");
#endif
    return keys;
}
