#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "model/group.h"
#include "model/messages.h"
#include "model/race.h"
#include "model/shiptype.h"

class CCombatObserver;
class CCombatSetup;

// The battle: races, relations, designs, groups, statistics and the group selected
// in the forces pane, which every window of a document shares. A document holds one
// for its whole life. Reading and writing files is textio's; drawing the tables is
// the tables'.
class CBattle {
public:
    CBattle();
    ~CBattle();
    CBattle(const CBattle&) = delete;
    CBattle& operator=(const CBattle&) = delete;

    CShipTypeMap shipTypes;
    CRaceTable raceTable;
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

    // The selection of the forces pane.
    bool HasSelection() const;
    void DeleteSelectedGroup();

    // Ship arithmetic that needs the groups.
    static double WeaponsMass(double attacks, double weapons);
    static bool CanDamage(const CGroup& attacker, const CGroup& target);
    static bool ShotKills(const CGroup& attacker,
                          const CGroup& target); // draws one number unless defence is 0
    static double RandomExponent();              // draws one number

    // Fights one battle and adds its outcome to the statistics; the observer, when
    // given, follows every round and shot.
    void Fight(CCombatObserver* observer = nullptr);
    // The same with the draws of a seeded batch: battle k since Clear Statistics, number
    // firstBattle + k of the seed's sequence, draws from its own stream made from the
    // seed and that number, and the generator stays as it is.
    void FightSeeded(std::uint64_t seed, std::uint64_t firstBattle = 0, CCombatObserver* observer = nullptr);
    void ClearStatistics();
    // What the engine works out from the forces before it fights: kept from one battle
    // to the next and made anew when the forces have changed.
    const CCombatSetup& CombatSetup();

private:
    std::shared_ptr<const CCombatSetup> combatSetup_;
};
