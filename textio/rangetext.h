#pragma once

#include <string>

#include "analysis/sweep.h"

// Why a range is refused, in words: "the step must be above 0, not 0".
std::string RangeRefusalText(const CRangeRefusal& refusal);
