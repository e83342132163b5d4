#include "res/resources.h"

#include <QtGlobal>

void InitSkirmaResources()
{
    Q_INIT_RESOURCE(skirma);
}
