/*
 * Keeps a battle's races, designs and groups consistent as they are added, replaced and deleted,
 * and decides the outcome of a single shot. A race owns its groups, while a group merely points at
 * its design, which shipTypes owns; a design therefore has to exist before its groups and outlive
 * them. Races and groups are known by index, so a deletion shifts the later ones, and relations
 * and selection have to be brought in line.
 */
#include "model/battle.h"

#include <algorithm>
#include <cstdio>

#include "model/battlerandom.h"
#include "model/roundedpow.h"
#include "model/shipmath.h"

CBattle::CBattle() = default;

CBattle::~CBattle()
{
    Clear();
}

// Races go before designs, so that no group is left pointing at a freed design. The message sink
// stays as it was.
void CBattle::Clear()
{
    selectedRace = -1;
    selectedGroup = -1;
    raceTable.races.clear();
    shipTypes.Clear();
    raceTable.raceCount = 0;
    raceTable.battleCount = 0;
    raceTable.lengthSum = 0;
    raceTable.lengthHistory.clear();
    raceTable.longestBattle = 0;
    raceTable.shortestBattle = 2000000000;
}

// A name already present returns its existing index and changes nothing. The name "Your" is
// reported, then handled like others.
int CBattle::AddRace(const std::string& name)
{
    if (name == "Your")
        messages->ShowMessage("'Your' race not specified.\n");
    const int existing = FindRace(name);
    if (existing != -1)
        return existing;

    const int index = raceTable.raceCount;
    if (index >= MAX_RACE) {
        // The relation arrays have no room for another race: it is not added.
        char text[200];
        std::snprintf(text, sizeof text,
                      "Battle Simulator error in %s\nToo many races: %d, with max of %d\n"
                      "Increase # of races (MAX_RACE) in battle file.",
                      "cbattle", index, MAX_RACE);
        messages->ShowMessage(text);
        return -1;
    }
    auto race = std::make_unique<CRace>();
    race->name = name;
    // Fills all MAX_RACE entries, not just those in use, so that the entries for races added later
    // already hold a value. For index 2, entry 2 becomes 0 and the other 19 become 1.
    for (int j = 0; j < MAX_RACE; ++j)
        race->atWar[j] = j == index ? 0 : 1;
    raceTable.races.push_back(std::move(race));
    ++raceTable.raceCount;
    return index;
}

int CBattle::FindRace(const std::string& name) const
{
    for (int i = 0; i < raceTable.raceCount; ++i)
        if (raceTable.races[i]->name == name)
            return i;
    return -1;
}

int CBattle::DeleteRace(const std::string& name)
{
    const int index = FindRace(name);
    if (index == -1)
        return -1;
    // Frees the race's groups as well, which has to come before their designs are deleted below.
    raceTable.races.erase(raceTable.races.begin() + index);
    // Later races have moved down by one, so a kept index could select a different race.
    selectedRace = -1;
    selectedGroup = -1;
    --raceTable.raceCount;
    shipTypes.DeleteRace(name);
    // Close the gap in every remaining race's relations; the old last entry keeps its value.
    for (const auto& race : raceTable.races)
        for (int j = index; j < raceTable.raceCount; ++j)
            race->atWar[j] = race->atWar[j + 1];
    return index;
}

// A design with the same key is overwritten in place, so groups that point at it stay valid and
// see the new values. True means that a new design was added.
bool CBattle::AddShipType(const std::string& name, const std::string& race, double drive, int attacks,
                          double weapons, double shields, double cargo)
{
    const std::string key = race + name;
    if (CShipType* existing = shipTypes.Find(key)) {
        existing->Set(name, race, drive, attacks, weapons, shields, cargo);
        return false;
    }
    shipTypes.Add(key, std::make_unique<CShipType>(name, race, drive, attacks, weapons, shields, cargo));
    return true;
}

CShipType* CBattle::FindShipType(const std::string& name, const std::string& race) const
{
    return shipTypes.Find(race + name);
}

int CBattle::CreateGroup(int race, int ships, const std::string& typeName, double driveTech,
                         double weaponsTech, double shieldsTech, double cargoTech, const char* cargoType,
                         double cargoQuantity)
{
    if (race < 0 || race >= raceTable.raceCount)
        return -1;
    CRace& owner = *raceTable.races[race];
    CShipType* type = FindShipType(typeName, owner.name);
    if (type == nullptr) {
        // A group must never be without its design: it is not created.
        messages->ShowMessage("Error!  Could not find ship type " + typeName + " in data file");
        return -1;
    }

    auto group = std::make_unique<CGroup>();
    group->typeName = typeName;
    group->ships = ships;
    group->left = ships;
    group->minLeft = ships;
    group->maxLeft = 0;
    group->driveTech = driveTech;
    group->weaponsTech = weaponsTech;
    group->shieldsTech = shieldsTech;
    group->cargoTech = cargoTech;
    if (cargoType != nullptr)
        group->cargoType = cargoType;
    else
        group->cargoType = cargoQuantity > 0 ? "COL" : "-";
    group->cargoQuantity = cargoQuantity;
    group->type = type;
    // Comes last because it is worked out from the group, which has to be filled in by then.
    group->defence = StoredDefence(*group);

    const int index = owner.groupCount;
    owner.groups.push_back(std::move(group));
    ++owner.groupCount;
    return index;
}

// Indices out of range are ignored. The selection is not adjusted here; DeleteSelectedGroup does
// that for itself.
void CBattle::DeleteGroup(int race, int group)
{
    if (race < 0 || race >= raceTable.raceCount || group < 0 || group >= raceTable.races[race]->groupCount)
        return;
    CRace& owner = *raceTable.races[race];
    owner.groups.erase(owner.groups.begin() + group);
    --owner.groupCount;
}

// Relations have a direction: this is a's entry for b, which can differ from b's entry for a. The
// indices are not checked, so both must name existing races.
int CBattle::AtWar(int a, int b) const
{
    if (a == b)
        return 0;
    return raceTable.races[a]->atWar[b];
}

bool CBattle::HasSelection() const
{
    // A selection that names no group (it can only come from a stale index) is none.
    return selectedRace >= 0 && selectedRace < raceTable.raceCount && selectedGroup >= 0 &&
           selectedGroup < raceTable.races[selectedRace]->groupCount;
}

// With three groups and index 1 selected, the former third group becomes the selected one; with
// index 2 selected, two groups remain and the selection is cleared.
void CBattle::DeleteSelectedGroup()
{
    if (!HasSelection())
        return;
    DeleteGroup(selectedRace, selectedGroup);
    // The group that followed moves up into the selected index; after the last group
    // of a race there is none, and the selection is cleared.
    if (selectedGroup >= raceTable.races[selectedRace]->groupCount) {
        selectedRace = -1;
        selectedGroup = -1;
    }
}

double CBattle::WeaponsMass(double attacks, double weapons)
{
    return ModelWeaponsMass(attacks, weapons);
}

// Draws nothing, so asking does not disturb the random sequence.
bool CBattle::CanDamage(const CGroup& attacker, const CGroup& target)
{
    if (!HasGuns(*attacker.type))
        return false;
    return CanDamageWith(Attack(attacker.weaponsTech, attacker.type->weapons), KillDefence(target),
                         DamageDefence(target));
}

// The kill base raised to a random exponent must stay below attack divided by defence. With base 4
// and exponent 0.5 the power is 2, so attack 30 against defence 10, a ratio of 3, kills. Defence 0
// is handled first, which avoids the division and uses no draw.
bool CBattle::ShotKills(const CGroup& attacker, const CGroup& target)
{
    if (!HasGuns(*attacker.type))
        return false;
    const double defence = KillDefence(target);
    if (defence == 0)
        return true;
    const double ratio = Attack(attacker.weaponsTech, attacker.type->weapons) / defence;
    return RoundedPow(kKillBase, RandomExponent()) < ratio;
}

// Advances the program-wide generator state, so an extra call changes every later draw from it.
double CBattle::RandomExponent()
{
    return ExponentOf(CBattleRandom::Draw());
}
