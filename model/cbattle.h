#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "canvas.h"
#include "messages.h"

// The number of races a battle holds: the length of every relation array.
inline constexpr int MAX_RACE = 20;

// A per-group statistics counter. 64 bits, so that long series of battles never
// wrap around into a wrong figure.
using Counter = std::uint64_t;

// One ship design of one race.
class CShipType {
public:
    CShipType(const std::string& name, const std::string& race, double drive, int attacks, double weapons,
              double shields, double cargo);
    virtual ~CShipType() = default;

    void Set(const std::string& name, const std::string& race, double drive, int attacks, double weapons,
             double shields, double cargo);
    void Get(std::string& name, std::string& race, double& drive, int& attacks, double& weapons,
             double& shields, double& cargo) const;
    std::string GetRace() const;

    std::string name; // N
    std::string race; // name of the owning race
    double drive;     // D
    int attacks;      // A: guns of one ship
    double weapons;   // W: mass of one weapon, the strength of one attack
    double shields;   // S
    double cargo;     // C
};

// The designs of a battle, keyed by the race name immediately followed by the
// design name. Iteration follows the order in which keys were first added; a
// replaced design keeps its place.
class CShipTypeMap {
public:
    class const_iterator {
    public:
        using Inner = std::vector<std::unique_ptr<CShipType>>::const_iterator;
        explicit const_iterator(Inner at) : at_(at) {}
        CShipType& operator*() const { return **at_; }
        CShipType* operator->() const { return at_->get(); }
        const_iterator& operator++()
        {
            ++at_;
            return *this;
        }
        bool operator==(const const_iterator& other) const { return at_ == other.at_; }

    private:
        Inner at_;
    };

    CShipType* Find(const std::string& key) const;
    // Stores a new design under a key that is not present yet.
    void Add(const std::string& key, std::unique_ptr<CShipType> type);
    // Deletes every design owned by the race of that name.
    void DeleteRace(const std::string& race);
    void Clear();

    std::size_t size() const { return types_.size(); }
    bool empty() const { return types_.empty(); }
    const_iterator begin() const { return const_iterator(types_.begin()); }
    const_iterator end() const { return const_iterator(types_.end()); }

private:
    std::vector<std::unique_ptr<CShipType>> types_; // in the order first added
    std::vector<std::string> keys_;                 // key of types_[i]
    std::unordered_map<std::string, std::size_t> index_;
};

// A group of identical ships of one race.
struct CGroup {
    std::string typeName;
    CShipType* type = nullptr; // the design; never null for a group of the model
    int ships = 0;             // ships at the start of every battle
    int left = 0;              // alive during a battle; survivors of the last battle afterwards
    int minLeft = 0;
    int maxLeft = 0;
    Counter sumLeft = 0;
    Counter shotsFired = 0;
    Counter kills = 0;
    Counter shotsTaken = 0;
    Counter shieldsHeld = 0;
    std::vector<std::uint32_t> leftHistory; // ships left after each battle, in the order fought
    double driveTech = 0.0;
    double weaponsTech = 0.0; // greater than 0: the group is armed
    double shieldsTech = 0.0;
    double cargoTech = 0.0;
    std::string cargoType;
    double cargoQuantity = 0.0;
    double defence = 0.0; // computed when the group is created or edited
    int battleMark = 0;   // used only while a battle is set up
};

// One race: one side of the battle.
struct CRace {
    std::string name;
    std::vector<std::unique_ptr<CGroup>> groups;
    int atWar[MAX_RACE] = {}; // entry j: 1 at war with race j, 0 at peace
    int groupCount = 0;       // always groups.size()
    int survivedBattles = 0;
};

struct CRaceTable {
    int raceCount = 0; // always races.size()
    int battleCount = 0;
    std::int64_t lengthSum = 0; // 64 bits: long battles over many batches must not wrap
    int shortestBattle = 2000000000;
    int longestBattle = 0;
    std::vector<std::unique_ptr<CRace>> races;
};

// The battle: races, relations, designs, groups, statistics and the selection of
// the forces view. A document holds one for its whole life.
class CBattle {
public:
    CBattle();
    virtual ~CBattle();
    CBattle(const CBattle&) = delete;
    CBattle& operator=(const CBattle&) = delete;

    CShipTypeMap shipTypes;
    CRaceTable raceTable;
    CTextMetrics textMetrics;
    int selectedRace = -1;
    int selectedGroup = -1;
    // Where messages and questions go; never null.
    CMessageSink* messages = &CStderrMessageSink::Instance();

    // Races, designs and groups.
    void Clear();
    int AddRace(const std::string& name); // index, or -1 when the battle already holds MAX_RACE races
    int FindRace(const std::string& name) const;
    int DeleteRace(const std::string& name);
    bool AddShipType(const std::string& name, const std::string& race, double drive, int attacks,
                     double weapons, double shields, double cargo);
    CShipType* FindShipType(const std::string& name, const std::string& race) const;
    // Index of the new group within its race; -1 (and no group) when the race or the design is missing.
    int CreateGroup(int race, int ships, const std::string& typeName, double driveTech, double weaponsTech,
                    double shieldsTech, double cargoTech, const char* cargoType, double cargoQuantity);
    void DeleteGroup(int race, int group);
    int AtWar(int a, int b) const;
    const CShipTypeMap& ShipTypes() const { return shipTypes; }
    CRaceTable& Races() { return raceTable; }
    const CRaceTable& Races() const { return raceTable; }

    // Ship arithmetic that needs the groups.
    static double WeaponsMass(double attacks, double weapons);
    static bool CanDamage(const CGroup& attacker, const CGroup& target);
    static bool ShotKills(const CGroup& attacker,
                          const CGroup& target); // draws one number unless defence is 0
    static double RandomExponent();              // draws one number

    // Battles and their results.
    int Fight(int detailed, const std::string& logPath);
    int PrintGroups(std::FILE* log) const;
    void ClearStatistics();

    // Files.
    int ReadBattleFile(const std::string& path);
    int ImportShipData(const std::string& path);
    int WriteBattleFile(const std::string& path) const;

    // The forces and results tables.
    void DrawForces(CTextCanvas& canvas, const CRect& client);
    int ForcesRowCount() const;
    bool SelectAt(int x, int y);
    void DeleteSelectedGroup();
    bool HasSelection() const;
    void DrawResults(CTextCanvas& canvas) const;
    int ResultsRowCount() const;
};
