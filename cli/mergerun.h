#pragma once

#include "cli/commandline.h"
#include "cli/commands.h"

// skirma-cli --merge: reads the reports, adds them up and writes the sum. A failure
// names the report at fault.
CliEnd RunMerge(const CMergeOption& option);
