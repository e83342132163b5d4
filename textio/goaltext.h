#pragma once

#include <string>

#include "analysis/goalsearch.h"

// The answer in one line, such as "Zorg needs at least 23 Fighter ships: survival 95.4 %
// (95.1–95.7 %) at 23, 94.6 % (94.3–94.9 %) at 22".
std::string GoalAnswerText(const CBattle& battle, const CGoalSearch& search);

// The decimals of a figure of the goal in words: more when its interval is narrow.
int GoalFigureDecimals(const CGoal& goal, const CGoalValue& value);
