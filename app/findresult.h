#pragma once

#include <QString>
#include <vector>

#include "analysis/goalsearch.h"

// What a goal search of the window found, with the names of its group and goal when it
// started.
struct CFindResult {
    CGoal goal;
    CGoalSearchSettings settings;
    std::vector<CGoalValue> values; // every value fought to its end, in ascending order
    CGoalAnswer answer;
    QString answerText; // the answer in one line
    QString groupName;  // "Zorg group 1 (Fighter)"
};
