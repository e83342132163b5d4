#pragma once

#include "cli/commandline.h"

// skirma-cli --merge: reads the reports, adds them up and writes the sum. 0, or the
// exit status after the error has been shown, naming the report at fault.
int RunMerge(const CMergeOption& option);
