#include "textio/import.h"

#include <cerrno>

#include "model/battle.h"
#include "textio/linereader.h"
#include "textio/scanning.h"

// Every line of a ship data file is a design: race, name, D, A, W, S, C. Headings,
// comments and blank lines are read as designs too.
int ImportShipData(CBattle& battle, const std::string& path)
{
    CLineReader lines(path, *battle.messages);
    std::string line;
    while (lines.Next(line)) {
        CleanLine(line);
        const Words words = SplitWords(line);
        const std::string* race = WordAt(words, 0);
        bool unwritable = false;
        battle.AddShipType(DesignAt(words, 1, race != nullptr ? *race : std::string(), unwritable));
        if (unwritable)
            lines.Report(kUnwritableNumbers, line);
    }
    // A read error stops the import; the designs read so far stay.
    if (lines.Error() != 0) {
        errno = lines.Error();
        return -1;
    }
    return 0;
}
