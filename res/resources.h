#pragma once

class QIcon;
class QString;

// Makes the icons, toolbar images and the user guide of the static resource library
// available under ":/".
void InitSkirmaResources();

// The toolbar image of the name ("new", "open", ...): 16 x 15 pixels, drawn again at
// 1.5 and 2 times that for screens that scale.
QIcon ToolbarIcon(const QString& name);

// The icon of the program ("skirma") or of its battle windows ("document"), from 16 to
// 64 pixels square.
QIcon WindowIcon(const QString& name);
