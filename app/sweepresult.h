#pragma once

#include <QString>
#include <vector>

#include "analysis/sweep.h"

// What a sweep of the window found, with the name of its group when it started.
struct CSweepResult {
    CSweep sweep;
    int battlesPerValue = 0;
    std::vector<CSweepPoint> points; // the values finished, in order
    QString groupName;               // "Zorg group 1 (Fighter)"
};
