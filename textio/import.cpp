#include "textio/import.h"

#include "battle/battle.h"
#include "textio/linereader.h"
#include "textio/reader.h"
#include "textio/scanning.h"

// Every line of a ship data file is a design: race, name, D, A, W, S, C. Headings and
// comments are read as designs too, when their first two words can be names.
COutcome<void> ImportShipData(CBattle& battle, const std::string& path, CMessageSink& messages)
{
    CLineReader lines(path, messages);
    std::string line;
    while (lines.Next(line)) {
        if (CleanLine(line))
            lines.Report(MessageKind::NulAsSpace, {}, line);
        const Words words = SplitWords(line);
        const std::string* race = WordAt(words, 0);
        const std::string* name = WordAt(words, 1);
        // A blank line has nothing to import; a line whose names no battle file could
        // hold would save as a row that reads back as another design.
        if (race == nullptr)
            continue;
        if (!WritableName(lines, line, NamedThing::Race, *race, NameConsequence::LinePassedOver) ||
            !WritableName(lines, line, NamedThing::Design, name != nullptr ? *name : std::string(),
                          NameConsequence::LinePassedOver))
            continue;
        if (BattleRows(battle) >= static_cast<std::size_t>(kMaxBattleRows)) {
            lines.Report(MessageKind::TooManyRows, {}, line);
            break;
        }
        bool unwritable = false;
        battle.AddShipType(DesignAt(words, 1, *race, unwritable));
        if (unwritable)
            lines.Report(MessageKind::UnwritableNumbers, {}, line);
    }
    // A read error stops the import; the designs read so far stay.
    if (lines.Error() != 0)
        return CFailure{lines.Error(), path};
    return {};
}
