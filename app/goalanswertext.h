#pragma once

#include <QString>

class CBattle;
class CGoalSearch;

// The goal search's answer in one line, in the window's language: "Zorg needs at least
// 23 Fighter ships: survival 95.4 % (95.1–95.7 %) at 23, 94.6 % (94.3–94.9 %) at 22".
QString GoalAnswerWindowText(const CBattle& battle, const CGoalSearch& search);
