#pragma once

// The battles the benchmarks fight, from a duel to ten thousand groups. Each is built
// from a fixed seed, so every run measures the same battles.

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "model/battle.h"
#include "model/battlerandom.h"
#include "textio/reader.h"

namespace bench {

struct CShape {
    const char* name;
    const char* description;
    void (*build)(CBattle&);
    bool slowLiteral = false; // the literal rules take seconds for one battle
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
        battle.AddRace(Numbered("R", i));
}

inline void BuildDuel(CBattle& battle)
{
    AddRaces(battle, 2);
    for (const char* race : {"R0", "R1"})
        battle.AddShipType({"Gun", race, 1, 1, 1, 1, 0});
    battle.CreateGroup(0, {50, "Gun", 1, 1, 1, 1, std::nullopt, 0});
    battle.CreateGroup(1, {50, "Gun", 1, 1.1, 1, 1, std::nullopt, 0});
}

inline void BuildExample(CBattle& battle)
{
    ReadBattleFile(battle, SKIRMA_EXAMPLES "/skirmish.txt");
}

// Races of groups of a few designs each, technology levels from a short list as in a
// real game, ships per group between the bounds; guns up to maxGuns.
struct CForces {
    int races;
    int groupsPerRace;
    int designsPerRace;
    int minShips;
    int maxShips;
    int maxGuns;
    std::uint32_t seed;
};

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
            const double shields = pick(5, 80) / 10.0;
            const double drive = pick(10, 100) / 10.0;
            battle.AddShipType({Numbered("D", d), race, drive, guns, weapons, shields, 0});
        }
        for (int g = 0; g < forces.groupsPerRace; ++g) {
            const std::string design = Numbered("D", pick(0, forces.designsPerRace - 1));
            const int ships = pick(forces.minShips, forces.maxShips);
            const double weaponsTech = levels[pick(0, 4)];
            const double shieldsTech = levels[pick(0, 4)];
            battle.CreateGroup(i, {ships, design, 1, weaponsTech, shieldsTech, 1, std::nullopt, 0});
        }
    }
}

inline void BuildTwelves(CBattle& battle)
{
    BuildForces(battle, {3, 12, 5, 5, 60, 4, 12});
}

// Two races of 20 groups, 28 000 ships in all, designs of 0 to 6 guns.
inline void BuildLarge(CBattle& battle)
{
    BuildForces(battle, {2, 20, 7, 400, 1000, 6, 20});
    int ships = 0;
    for (const auto& race : battle.Races().races)
        for (const auto& group : race->groups)
            ships += group->ships;
    battle.Races().races[0]->groups[0]->ships += 28000 - ships;
}

inline void BuildFiveHundred(CBattle& battle)
{
    BuildForces(battle, {5, 100, 6, 1, 60, 4, 500});
}

inline void BuildTenThousand(CBattle& battle)
{
    BuildForces(battle, {2, 5000, 8, 1, 5, 4, 10000});
}

inline const std::vector<CShape>& Shapes()
{
    static const std::vector<CShape> shapes = {
        {"duel", "duel, 50 v 50", BuildDuel},
        {"example", "examples/skirmish.txt", BuildExample},
        {"twelves", "3 races x 12 groups", BuildTwelves},
        {"large", "2 x 20 groups, 28 000 ships", BuildLarge},
        {"g500", "500 groups", BuildFiveHundred},
        {"g10000", "10 000 groups", BuildTenThousand, true},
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
