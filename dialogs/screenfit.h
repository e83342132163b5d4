#pragma once

#include <QRect>

class QWidget;

// Top-level windows within the screen they show on: a window is never larger than the
// screen's available geometry, frame included, whatever its font and scale, unless its
// least size is larger still.

// The room of the window's own geometry: its screen's available geometry less the frame
// that the window manager puts around it.
QRect ScreenRoom(const QWidget& window);

// The geometry bounded by the room on the screen it lies on (else the window's), not
// below the window's least size, and moved into it as little as it takes.
QRect WithinScreen(const QWidget& window, const QRect& geometry);

// The first size of a window not yet shown: what its content wants, within the room.
// The window manager places it.
void FitToScreen(QWidget& window);

// The window takes its first size as it is first shown, from its content as it is then,
// unless the program has sized it before.
void FitToScreenWhenShown(QWidget& window);
