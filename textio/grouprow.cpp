/*
 * Lays out a group as a row of fixed-width columns and writes the heading that goes above such
 * rows. The two line up only when both are given the same shipsWidth.
 */
#include "textio/grouprow.h"

#include "base/format.h"
#include "forces/group.h"

void AppendGroupColumns(std::string& row, const CGroup& group, int left, int shipsWidth)
{
    // "%*i  %-20s %6.2f %6.2f %6.2f %6.2f %-3s  %8.2f %5i"
    AppendWhole(row, group.ships, shipsWidth);
    row += "  ";
    AppendLeftAligned(row, group.typeName, 20);
    for (const double tech : {group.driveTech, group.weaponsTech, group.shieldsTech, group.cargoTech}) {
        row += ' ';
        AppendFixed(row, tech, 6, 2);
    }
    row += ' ';
    AppendLeftAligned(row, group.cargoType, 3);
    row += "  ";
    AppendFixed(row, group.cargoQuantity, 8, 2);
    row += ' ';
    AppendWhole(row, left, 5);
}

void WriteGroupColumnsHeading(std::FILE* out, int shipsWidth)
{
    // The gaps are typed to suit the widths in AppendGroupColumns, so a width changed there has to
    // be changed here too.
    std::fprintf(out, "%*s  T                       D      W      S      C   T         Q       L", shipsWidth,
                 "#");
}
