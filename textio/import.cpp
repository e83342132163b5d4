#include "textio/import.h"

#include "model/battle.h"
#include "textio/linereader.h"
#include "textio/scanning.h"

// Every line of a ship data file is a design: race, name, D, A, W, S, C. Headings,
// comments and blank lines are read as designs too.
int ImportShipData(CBattle& battle, const std::string& path)
{
    CLineReader reader(path);
    if (!reader.IsOpen())
        return -1;
    std::string line;
    while (reader.Next(line)) {
        CleanLine(line);
        const Words words = SplitWords(line);
        const std::string* race = WordAt(words, 0);
        const std::string* name = WordAt(words, 1);
        battle.AddShipType(name != nullptr ? *name : std::string(), race != nullptr ? *race : std::string(),
                           RealAt(words, 2), IntAt(words, 3), RealAt(words, 4), RealAt(words, 5),
                           RealAt(words, 6));
    }
    // A read error stops the import; the designs read so far stay.
    return reader.Failed() ? -1 : 0;
}
