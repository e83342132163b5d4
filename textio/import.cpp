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
        const std::string* name = WordAt(words, 1);
        bool unwritable = false;
        CShipDesign design;
        design.race = race != nullptr ? *race : std::string();
        design.name = name != nullptr ? *name : std::string();
        design.drive = BoundedRealAt(words, 2, unwritable);
        design.attacks = IntAt(words, 3);
        design.weapons = BoundedRealAt(words, 4, unwritable);
        design.shields = BoundedRealAt(words, 5, unwritable);
        design.cargo = BoundedRealAt(words, 6, unwritable);
        battle.AddShipType(design);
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
