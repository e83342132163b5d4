#include "fuzz/battle_file_check.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <initializer_list>
#include <sstream>

#include "model/battle.h"
#include "model/battlerandom.h"
#include "model/valuelimit.h"
#include "tests/battle_suite.h"
#include "tests/literal_fight.h"
#include "tests/recordingsink.h"
#include "textio/combatlog.h"
#include "textio/linereader.h"
#include "textio/reader.h"
#include "textio/writer.h"

namespace {

[[noreturn]] void Fail(const std::string& what)
{
    std::fprintf(stderr, "battle file check failed: %s\n", what.c_str());
    std::abort();
}

std::string Bytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

void Read(CBattle& battle, const std::string& path)
{
    if (ReadBattleFile(battle, path) < 0)
        Fail("cannot read " + path);
}

std::string Written(const CBattle& battle, const std::string& path)
{
    if (WriteBattleFile(battle, path) != 0)
        Fail("cannot write " + path);
    return Bytes(path);
}

// Whether a name comes back from a file as it was written.
bool Survives(const std::string& name)
{
    if (name.empty() || name == "Tech" || name == "Your" || name.rfind("Research", 0) == 0)
        return false;
    for (const char c : name)
        if (c <= ' ' || c > '~' || c == '[' || c == ',' || c == ']')
            return false;
    for (const char* special : {"Planets", "Groups", "Results", "Fleet", "Incoming", "Destroyed"})
        if (name.find(special) != std::string::npos)
            return false;
    return true;
}

// Whether the battle comes back from its file as it was written: its names survive and
// no line is so long that the reader passes it over.
bool SurvivesItsFile(const CBattle& battle, const std::string& file)
{
    for (const auto& race : battle.raceTable.races) {
        if (!Survives(race->name))
            return false;
        for (const auto& g : race->groups)
            if (!Survives(g->typeName) || !Survives(g->cargoType))
                return false;
    }
    for (const CShipType& type : battle.ShipTypes())
        if (!Survives(type.name) || !Survives(type.race))
            return false;
    std::istringstream lines(file);
    for (std::string line; std::getline(lines, line);)
        if (line.size() > CLineReader::kMaxLineLength)
            return false;
    return true;
}

bool Writable(std::initializer_list<double> values)
{
    for (const double value : values)
        if (!(std::fabs(value) <= MAX_VALUE_MAGNITUDE))
            return false;
    return true;
}

// The reader gives no number that the writer cannot write back.
void ExpectWritableNumbers(const CBattle& battle)
{
    for (const auto& race : battle.raceTable.races)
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
    const auto add = [&text](const char* format, auto... values) {
        char buffer[128];
        std::snprintf(buffer, sizeof buffer, format, values...);
        text += buffer;
    };
    const CRaceTable& table = battle.raceTable;
    for (const auto& race : table.races) {
        text += "race " + race->name + " at war:";
        for (int j = 0; j < table.raceCount; ++j)
            if (table.races[j] != race)
                add(" %d", race->atWar[j]);
        text += "\n";
        // As the file holds them: a race's designs in the order of the collection.
        for (const CShipType& type : battle.ShipTypes())
            if (type.race == race->name) {
                text += "  design " + type.name;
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
    CRecordingMessageSink quiet;
    const std::string once = Written(battle, folder + "/once.txt");
    CBattle second;
    second.messages = &quiet;
    Read(second, folder + "/once.txt");
    ExpectWritableNumbers(second);
    const std::string twice = Written(second, folder + "/twice.txt");
    CBattle third;
    third.messages = &quiet;
    Read(third, folder + "/twice.txt");
    if (SurvivesItsFile(second, twice)) {
        if (Written(third, folder + "/thrice.txt") != twice)
            Fail("a battle read back from its file is written differently");
        if (ForcesText(third) != ForcesText(second))
            Fail("a battle read back from its file has other forces:\n" + ForcesText(second) + "now:\n" +
                 ForcesText(third));
    }
    return ForcesText(second);
}

namespace {

// Small enough to fight a few times within the fuzzer's time limit.
bool SmallBattle(const CBattle& battle)
{
    long ships = 0;
    int groups = 0;
    for (const auto& race : battle.raceTable.races)
        for (const auto& group : race->groups) {
            ships += std::abs(static_cast<long>(group->ships));
            ++groups;
            if (group->type->attacks > 4 || group->type->attacks < -4)
                return false;
        }
    return ships <= 12 && groups <= 12;
}

std::uint64_t Signature(const CBattle& battle)
{
    suite::CSignature signature;
    signature.AddBattle(battle);
    return signature.Value();
}

// Two battles with each, then, when they were short, one with the combat log.
void FightBothWays(const std::string& input, const std::string& folder)
{
    CRecordingMessageSink quiet;
    CBattle engine, literal;
    engine.messages = literal.messages = &quiet;
    Read(engine, input);
    Read(literal, input);
    const auto both = [&](int detailed) {
        const std::uint32_t start = CBattleRandom::state;
        Fight(engine, detailed, folder + "/engine.log");
        const std::uint32_t engineState = CBattleRandom::state;
        CBattleRandom::state = start;
        LiteralFight(literal, detailed, folder + "/literal.log");
        if (Signature(engine) != Signature(literal) || CBattleRandom::state != engineState)
            Fail("the engine and the literal rules fought different battles");
    };
    both(0);
    both(0);
    if (engine.raceTable.longestBattle <= 50) {
        both(1);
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
    std::ofstream(input, std::ios::binary)
        .write(reinterpret_cast<const char*>(data), static_cast<long>(size));

    CRecordingMessageSink quiet;
    CBattle first;
    first.messages = &quiet;
    Read(first, input);
    ExpectWritableNumbers(first);
    CheckRoundTrip(first, folder);
    if (SmallBattle(first))
        FightBothWays(input, folder);
}
