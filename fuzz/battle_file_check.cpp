/*
 * Runs arbitrary bytes through the battle file reader and writer and through two implementations
 * of combat, and aborts at the first disagreement. CheckBattleFile stores the bytes, reads them
 * into a battle, checks its numbers and hands it to CheckRoundTrip; a small battle then goes to
 * FightBothWays, which reads the same input again into two fresh battles. Results are compared as
 * whole texts or states, not field by field. The scratch files have fixed names, so two checks
 * must not use one folder at the same time.
 */
#include "fuzz/battle_file_check.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <initializer_list>
#include <sstream>

#include "battle/battle.h"
#include "forces/valuelimit.h"
#include "random/battlerandom.h"
#include "tests/battlestate.h"
#include "tests/literal_fight.h"
#include "tests/recordingsink.h"
#include "textio/combatlog.h"
#include "textio/reader.h"
#include "textio/writer.h"

namespace {

// Aborting, unlike throwing, cannot be caught on the way out, and a fuzzer records it as a crash
// together with the input.
[[noreturn]] void Fail(const std::string& what)
{
    std::fprintf(stderr, "battle file check failed: %s\n", what.c_str());
    std::abort();
}

std::string Bytes(const std::string& path)
{
    // Binary mode keeps line endings as they are, so comparisons are truly byte for byte. A file
    // that cannot be opened gives an empty string.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

void Read(CBattle& battle, const std::string& path, CMessageSink& messages)
{
    if (!ReadBattleFile(battle, path, messages))
        Fail("cannot read " + path);
}

std::string Written(const CBattle& battle, const std::string& path)
{
    if (!WriteBattleFile(battle, path))
        Fail("cannot write " + path);
    return Bytes(path);
}

bool Writable(std::initializer_list<double> values)
{
    // The comparison is negated so that NaN is refused too: NaN <= 1e15 is false. The limit itself
    // passes.
    for (const double value : values)
        if (!(std::fabs(value) <= MAX_VALUE_MAGNITUDE))
            return false;
    return true;
}

// The reader gives no number that the writer cannot write back.
void ExpectWritableNumbers(const CBattle& battle)
{
    for (const auto& race : battle.Races().races)
        for (const auto& g : race->groups)
            if (!Writable({g->driveTech, g->weaponsTech, g->shieldsTech, g->cargoTech, g->cargoQuantity}))
                Fail("the reader gave a group a number that the writer cannot write back");
    for (const CShipType& type : battle.ShipTypes())
        if (!Writable({type.drive, type.weapons, type.shields, type.cargo}))
            Fail("the reader gave a design a number that the writer cannot write back");
}

} // namespace

std::string ForcesText(const CBattle& battle)
{
    std::string text;
    // Only numbers go through the fixed buffer; names, whose length nothing here bounds, are
    // appended directly.
    const auto add = [&text](const char* format, auto... values) {
        char buffer[128];
        std::snprintf(buffer, sizeof buffer, format, values...);
        text += buffer;
    };
    const CRaceTable& table = battle.Races();
    for (const auto& race : table.races) {
        text += "race " + race->name + " at war:";
        // The race's entry for itself is left out, so a difference there does not count as a
        // difference of forces.
        for (int j = 0; j < table.raceCount; ++j)
            if (table.races[j].get() != race.get())
                add(" %d", race->atWar[j]);
        text += "\n";
        // As the file holds them: a race's designs in the order of the collection.
        for (const CShipType& type : battle.ShipTypes())
            if (type.race == race->name) {
                text += "  design " + type.name;
                // %a writes a double in hexadecimal without rounding, so two values that differ in
                // their last bit give different text.
                add(" %a %d %a %a %a\n", type.drive, type.attacks, type.weapons, type.shields, type.cargo);
            }
        for (const auto& g : race->groups) {
            text += "  group " + g->typeName + " " + g->cargoType;
            add(" %d %a %a %a %a %a\n", g->ships, g->driveTech, g->weaponsTech, g->shieldsTech, g->cargoTech,
                g->cargoQuantity);
        }
    }
    return text;
}

std::string CheckRoundTrip(const CBattle& battle, const std::string& folder)
{
    // Takes the messages of both reads, but they are examined before the second one, so only those
    // about the first file count.
    CRecordingMessageSink quiet;
    const std::string once = Written(battle, folder + "/once.txt");
    CBattle second(battle.Random());
    Read(second, folder + "/once.txt", quiet);
    // What the writer writes, the reader takes without a word; a race called Your is
    // reported whenever it is met, and the file of a battle without races holds none.
    for (const std::string& message : quiet.messages)
        if (message != "'Your' race not specified.\n" &&
            (battle.Races().raceCount > 0 || message.find(" holds no battle: ") == std::string::npos))
            Fail("the battle's file reads back with a message: " + message);
    ExpectWritableNumbers(second);
    const std::string twice = Written(second, folder + "/twice.txt");
    CBattle third(battle.Random());
    Read(third, folder + "/twice.txt", quiet);
    if (Written(third, folder + "/thrice.txt") != twice)
        Fail("a battle read back from its file is written differently");
    // Not implied by the equal files: those show numbers in fixed point, while this text also
    // shows a difference too small for their digits.
    if (ForcesText(third) != ForcesText(second))
        Fail("a battle read back from its file has other forces:\n" + ForcesText(second) + "now:\n" +
             ForcesText(third));
    return ForcesText(second);
}

namespace {

// Small enough to fight a few times within the fuzzer's time limit.
bool SmallBattle(const CBattle& battle)
{
    long ships = 0;
    int groups = 0;
    for (const auto& race : battle.Races().races)
        for (const auto& group : race->groups) {
            // Magnitudes are summed because negative counts would cancel positive ones: 1000 and
            // -1000 would total 0. Widening first lets the lowest int be negated where long is
            // wider.
            ships += std::abs(static_cast<long>(group->ships));
            ++groups;
            if (group->type->attacks > 4 || group->type->attacks < -4)
                return false;
        }
    // With the limit on attacks above, this leaves at most 12 * 4 = 48 guns in a battle.
    return ships <= 12 && groups <= 12;
}

// Two battles with each, then, when they were short, one with the combat log.
void FightBothWays(const std::string& input, const std::string& folder)
{
    CRecordingMessageSink quiet;
    // Each with a generator of its own, so that both draw the same sequence; the
    // signatures hold the generators' states too.
    CBattleRandom engineRandom, literalRandom;
    CBattle engine(engineRandom), literal(literalRandom);
    Read(engine, input, quiet);
    Read(literal, input, quiet);
    const auto both = [&](bool detailed) {
        Fight(engine, detailed, folder + "/engine.log");
        LiteralFight(literal, detailed, folder + "/literal.log");
        // Compared after each fight, so a divergence shows at the battle that caused it.
        if (BattleState(engine) != BattleState(literal) || engineRandom.state != literalRandom.state)
            Fail("the engine and the literal rules fought different battles");
    };
    both(false);
    both(false);
    // Past 50 the logged fight and the log comparison are skipped; the states have been compared
    // already and the battle files still are.
    if (engine.Statistics().longestBattle <= 50) {
        both(true);
        if (Bytes(folder + "/engine.log") != Bytes(folder + "/literal.log"))
            Fail("the engine and the literal rules wrote different combat logs");
    }
    if (Written(engine, folder + "/engine.txt") != Written(literal, folder + "/literal.txt"))
        Fail("the engine and the literal rules give different battle files");
}

} // namespace

void CheckBattleFile(const std::uint8_t* data, std::size_t size, const std::string& folder)
{
    const std::string input = folder + "/input.txt";
    // The stream is a temporary that closes at the end of this statement, so the bytes are on file
    // before Read opens it.
    std::ofstream(input, std::ios::binary)
        .write(reinterpret_cast<const char*>(data), static_cast<long>(size));

    CRecordingMessageSink quiet;
    CBattleRandom random;
    CBattle first(random);
    Read(first, input, quiet);
    // Done before anything is written, so a number out of range is reported as the reader's and
    // not as a failed round trip.
    ExpectWritableNumbers(first);
    CheckRoundTrip(first, folder);
    // The first battle only decides whether to fight; both sides start from the input file itself.
    if (SmallBattle(first))
        FightBothWays(input, folder);
}
