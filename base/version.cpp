#include "base/version.h"

// SKIRMA_VERSION is given by the build from the project's version, so that the
// programs, the package and the manual pages all say the same.
const char* const kSkirmaVersion = SKIRMA_VERSION;
