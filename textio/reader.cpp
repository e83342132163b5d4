/*
 * Reads battle lines into a CBattle in a single pass. ReadBattleFile and ReadBattleText differ
 * just in the stream behind their CLineReader; ReadBattleLines then cleans, classifies and splits
 * the lines and hands data rows to the reader of their section. ReadState carries what one line
 * leaves for the next: the open table, its race and the count of rows. Order in the text matters,
 * since a row belongs to the race of the last heading and a group is refused unless its design is
 * already in the battle.
 */
#include "textio/reader.h"

#include "battle/battle.h"
#include "textio/linereader.h"
#include "textio/scanning.h"

namespace {

// Lives for one reading and refers to the caller's line reader and messages, which must outlive
// it.
struct ReadState {
    ReadState(CLineReader& lines, CMessageSink& messages) : lines(lines), messages(messages) {}
    CLineReader& lines;
    CMessageSink& messages;
    ScanState scan;
    std::string raceName;         // of the last ship types or groups heading
    std::optional<int> raceIndex; // none also when that race could not be added
    bool found = false;           // a race (and with it maybe designs and groups) was found
    bool unwritable = false;      // the line holds a number that the writer cannot write back
    std::size_t rows = 0;         // designs and groups of the battle
};

// Whether the battle has room for one more design or group; the first row without
// room is reported.
bool RoomForRow(ReadState& state, const std::string& line)
{
    if (state.rows < static_cast<std::size_t>(kMaxBattleRows))
        return true;
    // The count itself remembers the report: at 500000 the message is shown and rows becomes
    // 500001, after which neither test holds and further rows are refused silently.
    if (state.rows == static_cast<std::size_t>(kMaxBattleRows)) {
        state.lines.Report(MessageKind::TooManyRows, {}, line);
        ++state.rows; // reported once
    }
    return false;
}

bool WritableName(ReadState& state, const std::string& line, NamedThing thing, const std::string& name,
                  NameConsequence consequence)
{
    return WritableName(state.lines, line, thing, name, consequence);
}

std::optional<int> AddRace(CBattle& battle, ReadState& state, const std::string& name)
{
    // A refused race leaves found as it was, so a file whose races are all refused ends as
    // NoBattle.
    const std::optional<int> index = battle.AddRace(name, state.messages);
    state.found = state.found || index.has_value();
    return index;
}

void ReadShipTypeRow(CBattle& battle, ReadState& state, const std::string& line, const Words& words)
{
    const std::string* name = WordAt(words, 0);
    if (name != nullptr && *name == "Tech") {
        // A technology row is no design; a blank line right after it must not close the table.
        state.scan.tableOpen = false;
        return;
    }
    // Without a race index the heading's race was refused, and its rows go with it. The name is
    // checked before the room, so a row with a bad name does not trigger the limit's message.
    if (!state.raceIndex || name == nullptr ||
        !WritableName(state, line, NamedThing::Design, *name, NameConsequence::RowPassedOver))
        return;
    if (!RoomForRow(state, line))
        return;
    // The count grows by what AddShipType returns, so a result of 0 takes no room.
    state.rows += battle.AddShipType(DesignAt(words, 0, state.raceName, state.unwritable));
}

// The words of a row are, from 0: ships, design, drive, weapons, shields and cargo technology,
// cargo type, cargo quantity.
void ReadGroupsRow(CBattle& battle, ReadState& state, const std::string& line, const Words& words)
{
    if (!state.raceIndex)
        return;
    const std::string* typeName = WordAt(words, 1);
    const std::string* cargoType = WordAt(words, 6);
    // A row without a design would save as a row whose first number reads as its design.
    if (!WritableName(state, line, NamedThing::Design, typeName != nullptr ? *typeName : std::string(),
                      NameConsequence::RowPassedOver))
        return;
    // An unwritable cargo name costs the group just its cargo type, whereas an unwritable design
    // name above costs the whole row.
    if (cargoType != nullptr &&
        !WritableName(state, line, NamedThing::CargoType, *cargoType, NameConsequence::NoCargo))
        cargoType = nullptr;
    bool& unwritable = state.unwritable;
    CGroupValues values;
    values.ships = BoundedIntAt(words, 0, unwritable);
    // The group is kept with 0 ships rather than dropped.
    if (values.ships < 0) {
        state.lines.Report(MessageKind::NegativeShips, {}, line);
        values.ships = 0;
    }
    if (!RoomForRow(state, line))
        return;
    values.typeName = typeName != nullptr ? *typeName : std::string();
    values.driveTech = BoundedRealAt(words, 2, unwritable);
    values.weaponsTech = BoundedRealAt(words, 3, unwritable);
    values.shieldsTech = BoundedRealAt(words, 4, unwritable);
    values.cargoTech = BoundedRealAt(words, 5, unwritable);
    if (cargoType != nullptr)
        values.cargoType = *cargoType;
    values.cargoQuantity = BoundedRealAt(words, 7, unwritable);
    // Reported here rather than by CreateGroup, so that the message names the line.
    if (battle.FindShipType(values.typeName, battle.Races().races[*state.raceIndex]->name) == nullptr) {
        state.lines.Report(MessageKind::MissingShipType, {values.typeName}, line);
        return;
    }
    // A group that CreateGroup refuses does not count towards the limit.
    if (battle.CreateGroup(*state.raceIndex, values, state.messages))
        ++state.rows;
}

// A row reads race, relation, race, and a row with fewer than three words is ignored without a
// message.
void ReadRelationRow(CBattle& battle, ReadState& state, const std::string& line, const Words& words)
{
    if (words.size() < 3)
        return;
    const std::string& relation = words[1];
    // Both names are checked before either race is added, so a bad second name does not leave the
    // first race behind in the battle.
    for (const std::size_t race : {0, 2})
        if (!WritableName(state, line, NamedThing::Race, words[race], NameConsequence::RowPassedOver))
            return;
    const std::optional<int> a = AddRace(battle, state, words[0]);
    const std::optional<int> b = AddRace(battle, state, words[2]);
    bool atWar;
    // The first letter decides, in either case: "Peace" and "p" both mean peace. The races are
    // added before this test, so they stay in the battle even when the relation is unknown.
    if (relation[0] == 'p' || relation[0] == 'P') {
        atWar = false;
    } else if (relation[0] == 'w' || relation[0] == 'W') {
        atWar = true;
    } else {
        state.lines.Report(MessageKind::UnknownRelation, {relation}, line);
        return;
    }
    if (a && b)
        battle.SetAtWar(*a, *b, atWar);
}

COutcome<ReadResult> ReadBattleLines(CBattle& battle, CLineReader& lines, const std::string& name,
                                     CMessageSink& messages);

} // namespace

std::size_t BattleRows(const CBattle& battle)
{
    std::size_t rows = battle.ShipTypes().size();
    for (const auto& race : battle.Races().races)
        rows += race->groups.size();
    return rows;
}

COutcome<ReadResult> ReadBattleFile(CBattle& battle, const std::string& path, CMessageSink& messages)
{
    CLineReader lines(path, messages);
    return ReadBattleLines(battle, lines, path, messages);
}

COutcome<ReadResult> ReadBattleText(CBattle& battle, const std::string& text, const std::string& name,
                                    CMessageSink& messages)
{
    // An empty buffer is not a stream fmemopen can make.
    std::string buffer = text.empty() ? std::string("\n") : text;
    // The stream reads straight from buffer, which must therefore outlive lines; declared first,
    // it is destroyed last.
    CLineReader lines(fmemopen(buffer.data(), buffer.size(), "rb"), name, messages);
    return ReadBattleLines(battle, lines, name, messages);
}

namespace {

COutcome<ReadResult> ReadBattleLines(CBattle& battle, CLineReader& lines, const std::string& name,
                                     CMessageSink& messages)
{
    ReadState state(lines, messages);
    // Rows already in the battle count too, so reading into a battle that is not empty cannot
    // exceed the limit.
    state.rows = BattleRows(battle);
    std::string line;
    Words words;
    while (lines.Next(line)) {
        const bool nul = CleanLine(line);
        // Runs on skipped lines as well, because state.scan carries the section and the open table
        // from line to line.
        const LineKind kind = ClassifyLine(state.scan, line);
        if (kind == LineKind::Skip)
            continue;
        // Comes after the skip, so NUL bytes in lines that are passed over raise no message.
        if (nul)
            lines.Report(MessageKind::NulAsSpace, {}, line);
        SplitWords(line, words);
        if (kind == LineKind::TableHeading) {
            // Name and index are both replaced at a heading, even when its race is refused;
            // otherwise the rows below would land in the race of the table before.
            state.raceName = HeadingRaceName(line);
            state.raceIndex =
                WritableName(state, line, NamedThing::Race, state.raceName, NameConsequence::TablePassedOver)
                    ? AddRace(battle, state, state.raceName)
                    : std::nullopt;
        } else if (kind == LineKind::DataRow) {
            switch (state.scan.section) {
            case SectShipTypes:
                ReadShipTypeRow(battle, state, line, words);
                break;
            case SectYourGroups:
            case SectGroups:
                ReadGroupsRow(battle, state, line, words);
                break;
            case SectAtWar:
                ReadRelationRow(battle, state, line, words);
                break;
            default:
                break;
            }
        }
        // The flag gathers over the whole row, so a line with several unwritable numbers is
        // reported once. It is cleared afterwards so that the next line starts anew.
        if (state.unwritable)
            lines.Report(MessageKind::UnwritableNumbers, {}, line);
        state.unwritable = false;
    }
    // A read error stops the reading; what was read stays in the model.
    if (lines.Error() != 0)
        return CFailure{lines.Error(), name};
    // Looks at what this reading found, not at what the battle held before. A read error has
    // already returned above, so it takes precedence over NoBattle.
    if (!state.found) {
        messages.ShowMessage({MessageKind::NoBattle, {name}, std::nullopt});
        return ReadResult::NoBattle;
    }
    return ReadResult::Read;
}

} // namespace
