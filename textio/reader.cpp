#include "textio/reader.h"

#include <cinttypes>
#include <cstdint>
#include <cstdio>

#include "model/battle.h"
#include "textio/linereader.h"
#include "textio/scanning.h"

namespace {

struct ReadState {
    explicit ReadState(const std::string& path) : path(path) {}
    const std::string& path;
    ScanState scan;
    std::int64_t lineNumber = 0;
    std::string raceName; // of the last ship types or groups heading
    int raceIndex = -1;   // -1 also when that race could not be added
};

void ReadShipTypeRow(CBattle& battle, ReadState& state, const Words& words)
{
    const std::string* name = WordAt(words, 0);
    if (name != nullptr && *name == "Tech") {
        // A technology row is no design; a blank line right after it must not close the table.
        state.scan.tableOpen = false;
        return;
    }
    if (state.raceIndex == -1)
        return;
    battle.AddShipType(name != nullptr ? *name : std::string(), state.raceName, RealAt(words, 1),
                       IntAt(words, 2), RealAt(words, 3), RealAt(words, 4), RealAt(words, 5));
}

void ReadGroupsRow(CBattle& battle, const ReadState& state, const Words& words)
{
    if (state.raceIndex == -1)
        return;
    const std::string* typeName = WordAt(words, 1);
    const std::string* cargoType = WordAt(words, 6);
    battle.CreateGroup(state.raceIndex, IntAt(words, 0), typeName != nullptr ? *typeName : std::string(),
                       RealAt(words, 2), RealAt(words, 3), RealAt(words, 4), RealAt(words, 5),
                       cargoType != nullptr ? cargoType->c_str() : nullptr, RealAt(words, 7));
}

void ReadRelationRow(CBattle& battle, const ReadState& state, const std::string& line, const Words& words)
{
    if (words.size() < 3)
        return;
    const std::string& relation = words[1];
    const int a = battle.AddRace(words[0]);
    const int b = battle.AddRace(words[2]);
    int atWar;
    if (relation[0] == 'p' || relation[0] == 'P') {
        atWar = 0;
    } else if (relation[0] == 'w' || relation[0] == 'W') {
        atWar = 1;
    } else {
        char number[24];
        std::snprintf(number, sizeof number, "%" PRId64, state.lineNumber);
        battle.messages->ShowMessage("File " + state.path + ", line " + number +
                                     ": expected War or Peace, found " + relation + "\nLine: " + line);
        return;
    }
    if (a != -1 && b != -1)
        battle.raceTable.races[a]->atWar[b] = atWar;
}

} // namespace

int ReadBattleFile(CBattle& battle, const std::string& path)
{
    CLineReader reader(path);
    if (!reader.IsOpen())
        return -1;
    ReadState state(path);
    std::string line;
    while (reader.Next(line)) {
        ++state.lineNumber;
        CleanLine(line);
        const int kind = ClassifyLine(state.scan, line);
        if (kind == LineSkip)
            continue;
        const Words words = SplitWords(line);
        switch (kind) {
        case LineTableHeading:
            state.raceName = HeadingRaceName(line);
            state.raceIndex = battle.AddRace(state.raceName);
            break;
        case SectShipTypes:
            ReadShipTypeRow(battle, state, words);
            break;
        case SectYourGroups:
        case SectGroups:
            ReadGroupsRow(battle, state, words);
            break;
        case SectAtWar:
            ReadRelationRow(battle, state, line, words);
            break;
        default:
            break;
        }
    }
    // A read error stops the reading; what was read stays in the model.
    return reader.Failed() ? -1 : 0;
}
