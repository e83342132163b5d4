#pragma once

#include <string>

#include "analysis/exactodds.h"

// Why the computation of the battle's odds stopped, for a message: "the battle needs
// more than 4000000 states at once".
std::string ExactStopText(const CBattle& battle, ExactStop stop, const CExactBudget& budget);
