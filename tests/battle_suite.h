#pragma once

// A fixed suite of battles and a signature of everything they leave in the model. The
// engine's behaviour is fixed draw for draw, so the signature changes exactly when the
// behaviour does, and never when only the speed does: the benchmarks print it and a
// test asserts it.

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "battle/battle.h"
#include "random/battlerandom.h"
#include "tests/recordingsink.h"
#include "textio/reader.h"

namespace suite {

// A battle of three races and about 4 000 ships: some groups strong, some weak,
// unarmed carriers, war in both directions between two pairs, one-sided war in the third.
inline void BuildLarge(CBattle& battle)
{
    const int a = *battle.AddRace("Zorg", Quiet());
    const int b = *battle.AddRace("Xan", Quiet());
    const int c = *battle.AddRace("Quelt", Quiet());
    battle.SetAtWar(c, a, false);
    battle.AddShipType({"Fighter", "Zorg", 2.5, 1, 1.2, 1, 0});
    battle.AddShipType({"Cruiser", "Zorg", 15, 3, 4, 12, 0});
    battle.AddShipType({"Hauler", "Zorg", 3, 0, 0, 1, 5});
    battle.AddShipType({"Raider", "Xan", 4, 2, 2.5, 3, 0});
    battle.AddShipType({"Bastion", "Xan", 10, 1, 8, 20, 0});
    battle.AddShipType({"Lancer", "Quelt", 6, 1, 5, 4, 0});
    battle.AddShipType({"Warden", "Quelt", 12, 4, 3, 15, 0});
    battle.AddShipType({"Scout", "Quelt", 1, 0, 0, 0, 0});
    battle.CreateGroup(a, {900, "Fighter", 1.5, 1.2, 1, 1, std::nullopt, 0}, Quiet());
    battle.CreateGroup(a, {120, "Cruiser", 1.5, 1.6, 1.4, 1, std::nullopt, 0}, Quiet());
    battle.CreateGroup(a, {300, "Hauler", 1.5, 0, 1, 1.2, std::nullopt, 6}, Quiet());
    battle.CreateGroup(b, {1100, "Raider", 1.8, 1.5, 1.3, 1, std::nullopt, 0}, Quiet());
    battle.CreateGroup(b, {90, "Bastion", 1.2, 1.3, 1.5, 1, std::nullopt, 0}, Quiet());
    battle.CreateGroup(c, {700, "Lancer", 2, 2, 1.2, 1, std::nullopt, 0}, Quiet());
    battle.CreateGroup(c, {60, "Warden", 2, 1.8, 2, 1, std::nullopt, 0}, Quiet());
    battle.CreateGroup(c, {600, "Scout", 1, 0, 0, 1, std::nullopt, 0}, Quiet());
}

// A small battle drawn from the seed: up to four races with random relations, designs
// with zero, negative and ordinary values, technology levels including 0 and negative
// ones, cargo, and groups of 0 and fewer ships; up to three groups a race unless a
// number is given.
inline std::string Numbered(char letter, int number)
{
    std::string name(1, letter);
    name += std::to_string(number);
    return name;
}

inline void BuildRandom(CBattle& battle, std::uint32_t seed, int groupsPerRace = -1)
{
    std::mt19937 random(seed);
    const auto pick = [&](std::uint32_t n) { return static_cast<int>(random() % n); };
    static const double levels[] = {-1, 0, 0.5, 1, 1, 1.5, 2, 3};
    const auto level = [&] { return levels[pick(8)]; };
    const int races = 1 + pick(4);
    for (int i = 0; i < races; ++i)
        battle.AddRace(Numbered('R', i), Quiet());
    for (int i = 0; i < races; ++i)
        for (int j = 0; j < races; ++j)
            battle.SetAtWar(i, j, pick(3) != 0);
    for (int i = 0; i < races; ++i) {
        const std::string race = Numbered('R', i);
        const int designs = 1 + pick(3);
        // The values are drawn one statement each: the order in which a call's arguments
        // are evaluated differs between compilers.
        for (int d = 0; d < designs; ++d) {
            const double drive = level();
            const int attacks = pick(5) - 1;
            const double weapons = level();
            const double shields = level();
            const double cargo = pick(4) == 0 ? -1 : level();
            battle.AddShipType({Numbered('D', d), race, drive, attacks, weapons, shields, cargo});
        }
        const int groups = groupsPerRace >= 0 ? groupsPerRace : pick(4);
        for (int g = 0; g < groups; ++g) {
            const int ships = groupsPerRace >= 0 ? pick(4) : pick(14) - 1;
            const std::string design = Numbered('D', pick(designs));
            const double driveTech = level();
            const double weaponsTech = level();
            const double shieldsTech = level();
            const double cargoTech = level();
            const double quantity = pick(3) == 0 ? level() * 4 : 0;
            battle.CreateGroup(
                i, {ships, design, driveTech, weaponsTech, shieldsTech, cargoTech, std::nullopt, quantity},
                Quiet());
        }
    }
}

// The ships left of every group after each battle, in the order fought: the battle
// keeps counts per value only, and the signature covers the order too.
class CLeftHistory {
public:
    void Record(const CBattle& battle)
    {
        const auto& races = battle.Statistics().races;
        std::size_t at = 0;
        for (const CRaceStatistics& race : races)
            for (const CGroupStatistics& group : race.groups) {
                if (at == groups_.size())
                    groups_.emplace_back();
                groups_[at++].push_back(static_cast<std::uint32_t>(group.left));
            }
    }
    const std::vector<std::uint32_t>& Of(std::size_t group) const { return groups_[group]; }

private:
    std::vector<std::vector<std::uint32_t>> groups_; // race by race in their order
};

class CSignature {
public:
    void Add(std::uint64_t value)
    {
        for (int byte = 0; byte < 8; ++byte) {
            hash_ ^= (value >> (8 * byte)) & 0xff;
            hash_ *= 0x100000001b3ull;
        }
    }
    // Every statistic of the battle, every group's left after each battle and the
    // generator state.
    void AddBattle(const CBattle& battle, const CLeftHistory& history)
    {
        const CBattleStatistics& statistics = battle.Statistics();
        Add(static_cast<std::uint64_t>(statistics.battleCount));
        Add(static_cast<std::uint64_t>(statistics.lengthSum));
        Add(static_cast<std::uint64_t>(statistics.shortestBattle));
        Add(static_cast<std::uint64_t>(statistics.longestBattle));
        std::size_t at = 0;
        for (const CRaceStatistics& race : statistics.races) {
            Add(static_cast<std::uint64_t>(race.survivedBattles));
            for (const CGroupStatistics& g : race.groups) {
                for (const std::int64_t v : {g.left, g.minLeft, g.maxLeft})
                    Add(static_cast<std::uint64_t>(v));
                for (const Counter v : {g.sumLeft, g.shotsFired, g.kills, g.shotsTaken, g.shieldsHeld})
                    Add(v);
                if (statistics.battleCount > 0)
                    for (const std::uint32_t left : history.Of(at))
                        Add(left);
                ++at;
            }
        }
        Add(battle.Random().state);
    }
    std::uint64_t Value() const { return hash_; }

private:
    std::uint64_t hash_ = 0xcbf29ce484222325ull;
};

// The suite: 1000 battles of the example, 20 of the large battle, 5 each of 300
// random ones, the generator starting at 1. Fight is called as fight(battle).
template <class Fight> std::uint64_t SuiteSignature(const std::string& examplePath, Fight fight)
{
    CSignature signature;
    CBattleRandom random;
    const auto fightSome = [&](CBattle& battle, int battles) {
        CLeftHistory history;
        for (int i = 0; i < battles; ++i) {
            fight(battle);
            history.Record(battle);
        }
        signature.AddBattle(battle, history);
    };
    {
        CBattle battle(random);
        ReadBattleFile(battle, examplePath, Quiet());
        fightSome(battle, 1000);
    }
    {
        CBattle battle(random);
        BuildLarge(battle);
        fightSome(battle, 20);
    }
    for (std::uint32_t seed = 0; seed < 300; ++seed) {
        CBattle battle(random);
        BuildRandom(battle, seed);
        fightSome(battle, 5);
    }
    return signature.Value();
}

} // namespace suite
