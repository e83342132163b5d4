#include "textio/grouprow.h"

#include "forces/group.h"

void WriteGroupColumns(std::FILE* out, const CGroup& group, int left, int shipsWidth)
{
    std::fprintf(out, "%*i  %-20s %6.2f %6.2f %6.2f %6.2f %-3s  %8.2f %5i", shipsWidth, group.ships,
                 group.typeName.c_str(), group.driveTech, group.weaponsTech, group.shieldsTech,
                 group.cargoTech, group.cargoType.c_str(), group.cargoQuantity, left);
}

void WriteGroupColumnsHeading(std::FILE* out, int shipsWidth)
{
    std::fprintf(out, "%*s  T                       D      W      S      C   T         Q       L", shipsWidth,
                 "#");
}
