#pragma once

// The battles the benchmarks fight, from a duel to ten thousand groups. Each is built
// from a fixed seed, so every run measures the same battles.

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "battle/battle.h"
#include "random/battlerandom.h"
#include "tests/recordingsink.h"
#include "textio/import.h"
#include "textio/messagetext.h"
#include "textio/reader.h"

namespace bench {

// How long a battle of a shape takes, which decides how many are timed.
enum class CPace {
    Quick,   // battles one after the other, five repetitions
    Slow,    // a tenth of a second or more: the battle from the generator state 1, three repetitions
    Lengthy, // seconds: that battle twice, and no set-up made for it alone
};

struct CShape {
    const char* name;
    const char* description;
    void (*build)(CBattle&);
    CPace pace = CPace::Quick;
    bool literal = true; // timed with the literal rules too: they fight it in half a minute or less
    bool Slow() const { return pace != CPace::Quick; }
};

inline std::string Numbered(const char* prefix, int number)
{
    std::string name = prefix;
    name += std::to_string(number);
    return name;
}

// Races R0, R1, ... all at war with each other.
inline void AddRaces(CBattle& battle, int races)
{
    for (int i = 0; i < races; ++i)
        battle.AddRace(Numbered("R", i), CStderrMessageSink::Instance());
}

inline void BuildDuel(CBattle& battle)
{
    AddRaces(battle, 2);
    for (const char* race : {"R0", "R1"})
        battle.AddShipType({"Gun", race, 1, 1, 1, 1, 0});
    battle.CreateGroup(0, {50, "Gun", 1, 1, 1, 1, std::nullopt, 0}, CStderrMessageSink::Instance());
    battle.CreateGroup(1, {50, "Gun", 1, 1.1, 1, 1, std::nullopt, 0}, CStderrMessageSink::Instance());
}

inline void BuildExample(CBattle& battle)
{
    ReadBattleFile(battle, SKIRMA_EXAMPLES "/skirmish.txt", CStderrMessageSink::Instance());
}

// Who is at war with whom: everybody with everybody, or a mix of war both ways, peace
// and war one way only.
enum class CRelations { AllAtWar, Mixed };

// Races of groups of a few designs each, technology levels from a short list as in a
// real game, ships per group between the bounds; guns up to maxGuns, shields (in tenths)
// between the bounds.
struct CForces {
    int races;
    int groupsPerRace;
    int designsPerRace;
    int minShips;
    int maxShips;
    int maxGuns;
    std::uint32_t seed;
    int minShields = 5;
    int maxShields = 80;
    CRelations relations = CRelations::AllAtWar;
    bool technologyPerGroup = false; // every group's own levels, so that no two share a class
};

// Races i < k: at war both ways, at peace, or i at war with k alone, in turn; the first
// two races always at war both ways.
inline void MixRelations(CBattle& battle)
{
    const int races = battle.Races().raceCount;
    for (int i = 0; i < races; ++i) {
        for (int k = i + 1; k < races; ++k) {
            const int kind = (i + k) % 3;
            if (kind == 1 && !(i == 0 && k == 1)) {
                battle.SetAtWar(i, k, false);
                battle.SetAtWar(k, i, false);
            } else if (kind == 2) {
                battle.SetAtWar(k, i, false);
            }
        }
    }
}

inline void BuildForces(CBattle& battle, const CForces& forces)
{
    std::mt19937 random(forces.seed);
    const auto pick = [&](int low, int high) { return low + static_cast<int>(random() % (high - low + 1)); };
    static const double levels[] = {1, 1.2, 1.5, 1.8, 2.1};
    AddRaces(battle, forces.races);
    for (int i = 0; i < forces.races; ++i) {
        const std::string race = Numbered("R", i);
        for (int d = 0; d < forces.designsPerRace; ++d) {
            const int guns = d % (forces.maxGuns + 1);
            const double weapons = guns == 0 ? 0 : pick(10, 40) / 10.0;
            const double shields = pick(forces.minShields, forces.maxShields) / 10.0;
            const double drive = pick(10, 100) / 10.0;
            battle.AddShipType({Numbered("D", d), race, drive, guns, weapons, shields, 0});
        }
        for (int g = 0; g < forces.groupsPerRace; ++g) {
            const std::string design = Numbered("D", pick(0, forces.designsPerRace - 1));
            const int ships = pick(forces.minShips, forces.maxShips);
            double weaponsTech = levels[pick(0, 4)];
            double shieldsTech = levels[pick(0, 4)];
            if (forces.technologyPerGroup) {
                // Levels from 1 to 2 in steps that no other group of the race takes.
                const double step = 1.0 / forces.groupsPerRace;
                weaponsTech = 1 + g * step;
                shieldsTech = 1 + (g * 7919 % forces.groupsPerRace) * step;
            }
            battle.CreateGroup(i, {ships, design, 1, weaponsTech, shieldsTech, 1, std::nullopt, 0},
                               CStderrMessageSink::Instance());
        }
    }
    if (forces.relations == CRelations::Mixed)
        MixRelations(battle);
}

inline void BuildTwelves(CBattle& battle)
{
    BuildForces(battle, {3, 12, 5, 5, 60, 4, 12});
}

// Six races of 12 groups, at peace, at war and at war one way.
inline void BuildTwelvesMixed(CBattle& battle)
{
    BuildForces(battle, {6, 12, 5, 5, 60, 4, 13, 5, 80, CRelations::Mixed});
}

// Two races of 20 groups and the given number of ships in all.
inline void BuildTwenties(CBattle& battle, const CForces& forces, int total)
{
    BuildForces(battle, forces);
    int ships = 0;
    for (const auto& race : battle.Races().races)
        for (const auto& group : race->groups)
            ships += group->ships;
    const CGroup& first = *battle.Races().races[0]->groups[0];
    CGroupValues values = first.Values();
    values.ships += total - ships;
    battle.SetGroup(0, 0, values, first.defence);
}

// Two races of 20 groups, 28 000 ships in all, designs of 0 to 6 guns.
inline void BuildLarge(CBattle& battle)
{
    BuildTwenties(battle, {2, 20, 7, 400, 1000, 6, 20}, 28000);
}

// The same size, strong shields: most shots fail, and battles last long.
inline void BuildLargeShielded(CBattle& battle)
{
    BuildTwenties(battle, {2, 20, 7, 400, 1000, 6, 27, 40, 120}, 27000);
}

inline void BuildFiveHundred(CBattle& battle)
{
    BuildForces(battle, {5, 100, 6, 1, 60, 4, 500});
}

// Ten races of 50 groups, at peace, at war and at war one way.
inline void BuildFiveHundredMixed(CBattle& battle)
{
    BuildForces(battle, {10, 50, 6, 1, 60, 4, 501, 5, 80, CRelations::Mixed});
}

inline void BuildTenThousand(CBattle& battle)
{
    BuildForces(battle, {2, 5000, 8, 1, 5, 4, 10000});
}

// Four races of 2 500 groups, at peace, at war and at war one way.
inline void BuildTenThousandMixed(CBattle& battle)
{
    BuildForces(battle, {4, 2500, 8, 1, 5, 4, 10001, 5, 80, CRelations::Mixed});
}

// Two races of 5 000 groups of 1 to 5 ships, designs of 0 to 6 guns and shields of 4
// to 12, every group at levels of its own: as many classes as groups, too many pairs of
// them to tabulate.
inline void BuildTenThousandClasses(CBattle& battle)
{
    CForces forces{2, 5000, 7, 1, 5, 6, 10002, 40, 120};
    forces.technologyPerGroup = true;
    BuildForces(battle, forces);
}

// The example with Zorg's 20 Fighters made many: each round every Fighter is chosen to
// fire, most find nothing they can damage, and the few shots are drawn from totals
// beyond one draw.
template <int Fighters> void BuildManyFighters(CBattle& battle)
{
    BuildExample(battle);
    const CGroup& fighters = *battle.Races().races[0]->groups[0];
    CGroupValues values = fighters.Values();
    values.ships = Fighters;
    battle.SetGroup(0, 0, values, fighters.defence);
}

// 39 000 armed ships that fire nothing and one gun that rarely kills one of 30 walls:
// a thousand rounds of firing choices from totals around one draw.
inline void BuildLongBattle(CBattle& battle)
{
    const int zorg = *battle.AddRace("Zorg", CStderrMessageSink::Instance());
    const int xan = *battle.AddRace("Xan", CStderrMessageSink::Instance());
    battle.SetAtWar(xan, zorg, false);
    battle.AddShipType({"Dud", "Zorg", 1, 0, 1, 1, 0});
    battle.AddShipType({"Gun", "Zorg", 1, 1, 1, 1, 0});
    battle.AddShipType({"Wall", "Xan", 0, 0, 0, 1, 0}); // defence 3.107: the gun's ratio is 0.26
    battle.CreateGroup(zorg, {39000, "Dud", 1, 1, 1, 1, std::nullopt, 0}, CStderrMessageSink::Instance());
    battle.CreateGroup(zorg, {1, "Gun", 1, 0.26 * 3.107232505954, 1, 1, std::nullopt, 0},
                       CStderrMessageSink::Instance());
    battle.CreateGroup(xan, {30, "Wall", 1, 0, 1, 1, std::nullopt, 0}, CStderrMessageSink::Instance());
}

// A battle of some 45 000 ships in 6 groups of 3 races, its designs imported from a
// ship list, that lasts about 31 000 rounds: billions of choices of firing ships for
// a few hundred thousand shots.
inline void BuildLongBattleInFull(CBattle& battle)
{
    // The files are odd on purpose; their warnings are not the bench's to show.
    if (!ReadBattleFile(battle, SKIRMA_BENCH_BATTLES "/long-battle.txt", Quiet()) ||
        !ImportShipData(battle, SKIRMA_BENCH_BATTLES "/long-battle-ships.txt", Quiet())) {
        std::fprintf(stderr, "cannot read the long battle from %s\n", SKIRMA_BENCH_BATTLES);
        std::exit(1);
    }
}

inline const std::vector<CShape>& Shapes()
{
    static const std::vector<CShape> shapes = {
        {"duel", "duel, 50 v 50", BuildDuel},
        {"example", "examples/skirmish.txt", BuildExample},
        {"twelves", "3 races x 12 groups", BuildTwelves},
        {"twelvesMixed", "6 x 12, peace, one-sided war", BuildTwelvesMixed},
        {"large", "2 x 20 groups, 28 000 ships", BuildLarge},
        {"largeShielded", "2 x 20, 27 000, strong shields", BuildLargeShielded},
        {"g500", "500 groups", BuildFiveHundred},
        {"g500Mixed", "10 x 50, peace, one-sided war", BuildFiveHundredMixed},
        {"g10000", "10 000 groups", BuildTenThousand, CPace::Slow},
        {"g10000Mixed", "4 x 2 500, peace, one-sided", BuildTenThousandMixed, CPace::Slow},
        {"g10000Classes", "10 000 groups, a class each", BuildTenThousandClasses, CPace::Slow},
        {"fighters1e4", "example, 10^4 Fighters", BuildManyFighters<10000>},
        {"fighters1e6", "example, 10^6 Fighters", BuildManyFighters<1000000>, CPace::Slow},
        {"long", "39 000 armed, 1 000 rounds", BuildLongBattle, CPace::Slow},
        {"longBattle", "long-battle.txt, 31 000 rounds", BuildLongBattleInFull, CPace::Lengthy, false},
    };
    return shapes;
}

// The battle of the shape, drawing from the generator given.
inline std::unique_ptr<CBattle> Build(const CShape& shape, CBattleRandom& random)
{
    auto battle = std::make_unique<CBattle>(random);
    shape.build(*battle);
    return battle;
}

} // namespace bench
