/*
 * The header's extern declaration gives this constant table its external linkage.
 */
#include "engine/drawreduction.h"

constexpr CReciprocals kReciprocals;
