#pragma once

#include <cstdio>
#include <string>

struct CGroup;

// The columns that a group's row has in the battle file and in the combat log alike:
// # T D W S C T Q L, with the number of ships in a field of the given width, appended
// to the row.
void AppendGroupColumns(std::string& row, const CGroup& group, int left, int shipsWidth);

// The heading of those columns, the number of ships right-aligned in the same width.
void WriteGroupColumnsHeading(std::FILE* out, int shipsWidth);
