#pragma once

#include <QString>

// The files installed beside the program, found from the program's own folder: where
// they were installed, or in the build folder, which links them to the sources at the
// same place. Each is an empty string when it is not there.

// The user guide.
QString GuidePath();
// The folder of the example battles.
QString ExamplesFolder();
