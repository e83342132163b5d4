/*
 * Gives the reciprocal table the one definition that the header's inline functions share.
 */
#include "model/drawreduction.h"

constexpr CReciprocals kReciprocals;
