#include "textio/reader.h"

#include <cerrno>
#include <cstdio>

#include "model/battle.h"
#include "textio/linereader.h"
#include "textio/scanning.h"

namespace {

struct ReadState {
    explicit ReadState(CLineReader& lines) : lines(lines) {}
    CLineReader& lines;
    ScanState scan;
    std::string raceName;    // of the last ship types or groups heading
    int raceIndex = -1;      // -1 also when that race could not be added
    bool found = false;      // a race (and with it maybe designs and groups) was found
    bool unwritable = false; // the line holds a number that the writer cannot write back
};

int AddRace(CBattle& battle, ReadState& state, const std::string& name)
{
    const int index = battle.AddRace(name);
    state.found = state.found || index != -1;
    return index;
}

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
    bool& unwritable = state.unwritable;
    battle.AddShipType(name != nullptr ? *name : std::string(), state.raceName,
                       BoundedRealAt(words, 1, unwritable), IntAt(words, 2),
                       BoundedRealAt(words, 3, unwritable), BoundedRealAt(words, 4, unwritable),
                       BoundedRealAt(words, 5, unwritable));
}

void ReadGroupsRow(CBattle& battle, ReadState& state, const Words& words)
{
    if (state.raceIndex == -1)
        return;
    const std::string* typeName = WordAt(words, 1);
    const std::string* cargoType = WordAt(words, 6);
    bool& unwritable = state.unwritable;
    battle.CreateGroup(state.raceIndex, IntAt(words, 0), typeName != nullptr ? *typeName : std::string(),
                       BoundedRealAt(words, 2, unwritable), BoundedRealAt(words, 3, unwritable),
                       BoundedRealAt(words, 4, unwritable), BoundedRealAt(words, 5, unwritable),
                       cargoType != nullptr ? cargoType->c_str() : nullptr,
                       BoundedRealAt(words, 7, unwritable));
}

void ReadRelationRow(CBattle& battle, ReadState& state, const std::string& line, const Words& words)
{
    if (words.size() < 3)
        return;
    const std::string& relation = words[1];
    const int a = AddRace(battle, state, words[0]);
    const int b = AddRace(battle, state, words[2]);
    int atWar;
    if (relation[0] == 'p' || relation[0] == 'P') {
        atWar = 0;
    } else if (relation[0] == 'w' || relation[0] == 'W') {
        atWar = 1;
    } else {
        state.lines.Report("expected War or Peace, found " + relation, line);
        return;
    }
    if (a != -1 && b != -1)
        battle.raceTable.races[a]->atWar[b] = atWar;
}

int ReadBattleLines(CBattle& battle, CLineReader& lines, const std::string& name)
{
    ReadState state(lines);
    std::string line;
    while (lines.Next(line)) {
        CleanLine(line);
        const int kind = ClassifyLine(state.scan, line);
        if (kind == LineSkip)
            continue;
        const Words words = SplitWords(line);
        switch (kind) {
        case LineTableHeading:
            state.raceName = HeadingRaceName(line);
            state.raceIndex = AddRace(battle, state, state.raceName);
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
        if (state.unwritable)
            lines.Report(kUnwritableNumbers, line);
        state.unwritable = false;
    }
    // A read error stops the reading; what was read stays in the model.
    if (lines.Error() != 0) {
        errno = lines.Error();
        return -1;
    }
    if (!state.found) {
        battle.messages->ShowMessage("File " + name +
                                     " holds no battle: no race, ship design or group was found.");
        return kNoBattle;
    }
    return 0;
}

} // namespace

int ReadBattleFile(CBattle& battle, const std::string& path)
{
    CLineReader lines(path, *battle.messages);
    return ReadBattleLines(battle, lines, path);
}

int ReadBattleText(CBattle& battle, const std::string& text, const std::string& name)
{
    // An empty buffer is not a stream fmemopen can make.
    std::string buffer = text.empty() ? std::string("\n") : text;
    CLineReader lines(fmemopen(buffer.data(), buffer.size(), "rb"), name, *battle.messages);
    return ReadBattleLines(battle, lines, name);
}
