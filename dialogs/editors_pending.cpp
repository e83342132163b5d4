// Placeholders until the editing dialogs exist: the editor ends as if cancelled.
#include "editors.h"

void EditRaces(CBattle&, QWidget*) {}
