// Placeholders until the editing dialogs exist: every editor ends as if cancelled.
#include "editors.h"

int EditGroup(CBattle&, bool, int, int, QWidget*)
{
    return 0;
}

void EditRaces(CBattle&, QWidget*) {}

void EditShipDesign(CBattle&, QWidget*) {}
