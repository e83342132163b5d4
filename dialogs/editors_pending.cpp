// Placeholders until the editing dialogs exist: each editor ends as if cancelled.
#include "editors.h"

void EditRaces(CBattle&, QWidget*) {}

void EditShipDesign(CBattle&, QWidget*) {}
