/*
 * Keeps the designs, races and groups of a battle and adds, finds and removes them. The shipTypes
 * map owns the designs and a group holds a bare pointer to one, so a design must outlive the
 * groups that use it: Clear and DeleteRace drop the groups first, and AddShipType changes an
 * existing design in place. Races and groups go by index, and an index moves down when an earlier
 * entry is deleted. CreateGroup needs its race and design to be there already, so the order is
 * AddRace, AddShipType, CreateGroup.
 */
#include "cbattle.h"

#include <algorithm>
#include <cstdio>

#include "shipmath.h"

CShipType::CShipType(const std::string& name, const std::string& race, double drive, int attacks,
                     double weapons, double shields, double cargo)
    : name(name), race(race), drive(drive), attacks(attacks), weapons(weapons), shields(shields), cargo(cargo)
{
}

// AddShipType uses this to replace a design without moving it, so the groups that point at it see
// the new figures.
void CShipType::Set(const std::string& newName, const std::string& newRace, double newDrive, int newAttacks,
                    double newWeapons, double newShields, double newCargo)
{
    name = newName;
    race = newRace;
    drive = newDrive;
    attacks = newAttacks;
    weapons = newWeapons;
    shields = newShields;
    cargo = newCargo;
}

void CShipType::Get(std::string& outName, std::string& outRace, double& outDrive, int& outAttacks,
                    double& outWeapons, double& outShields, double& outCargo) const
{
    outName = name;
    outRace = race;
    outDrive = drive;
    outAttacks = attacks;
    outWeapons = weapons;
    outShields = shields;
    outCargo = cargo;
}

std::string CShipType::GetRace() const
{
    return race;
}

// Null when the key is unknown. The map keeps ownership; the pointer holds until the design is
// deleted, since each design has its own heap block and growing types_ does not move it.
CShipType* CShipTypeMap::Find(const std::string& key) const
{
    const auto found = index_.find(key);
    return found == index_.end() ? nullptr : types_[found->second].get();
}

void CShipTypeMap::Add(const std::string& key, std::unique_ptr<CShipType> type)
{
    index_.emplace(key, types_.size());
    keys_.push_back(key);
    types_.push_back(std::move(type));
}

void CShipTypeMap::DeleteRace(const std::string& race)
{
    std::size_t kept = 0;
    for (std::size_t i = 0; i < types_.size(); ++i) {
        if (types_[i]->race == race)
            continue;
        // The designs kept slide down in order: with owners A, B, A, deleting B moves position 2
        // to 1. Only the owning pointers move, so groups of other races still point at their
        // designs.
        types_[kept] = std::move(types_[i]);
        keys_[kept] = std::move(keys_[i]);
        ++kept;
    }
    types_.resize(kept);
    keys_.resize(kept);
    index_.clear();
    for (std::size_t i = 0; i < kept; ++i)
        index_.emplace(keys_[i], i);
}

void CShipTypeMap::Clear()
{
    types_.clear();
    keys_.clear();
    index_.clear();
}

CBattle::CBattle() = default;

CBattle::~CBattle()
{
    Clear();
}

void CBattle::Clear()
{
    selectedRace = -1;
    selectedGroup = -1;
    raceTable.races.clear();
    shipTypes.Clear();
    raceTable.raceCount = 0;
    raceTable.battleCount = 0;
    raceTable.lengthSum = 0;
    raceTable.longestBattle = 0;
    raceTable.shortestBattle = 2000000000;
}

int CBattle::AddRace(const std::string& name)
{
    // Only a warning: the race is still looked up and added under this name.
    if (name == "Your")
        messages->ShowMessage("'Your' race not specified.\n");
    // Looking the name up first makes a repeated name return its index even when the table is
    // full.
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
    // Entries for races not yet added are set too, so this race is at war with later ones from the
    // start.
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
    raceTable.races.erase(raceTable.races.begin() + index);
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
    // Without a cargo type the quantity decides: 2.5 gives "COL", 0 gives "-". A given type is
    // kept whatever the quantity.
    if (cargoType != nullptr)
        group->cargoType = cargoType;
    else
        group->cargoType = cargoQuantity > 0 ? "COL" : "-";
    group->cargoQuantity = cargoQuantity;
    group->type = type;
    const double mass = LoadedMass(*type, cargoTech, cargoQuantity);
    // The same shields protect a heavier ship less: shields 9 and shieldsTech 2 at mass 27 give 9
    // * 2 / 3 = 6 times kShieldFactor, at mass 216 only 3 times. Mass 0 would divide by zero, so
    // it gets defence 0.
    group->defence = mass == 0 ? 0 : kShieldFactor * type->shields * shieldsTech / CubeRoot(mass);

    const int index = owner.groupCount;
    owner.groups.push_back(std::move(group));
    ++owner.groupCount;
    return index;
}

void CBattle::DeleteGroup(int race, int group)
{
    if (race < 0 || race >= raceTable.raceCount || group < 0 || group >= raceTable.races[race]->groupCount)
        return;
    CRace& owner = *raceTable.races[race];
    owner.groups.erase(owner.groups.begin() + group);
    --owner.groupCount;
}

// The stance of a toward b; that of b toward a may differ. Both must be valid race indexes, and a
// race is at peace with itself whatever its entry says.
int CBattle::AtWar(int a, int b) const
{
    if (a == b)
        return 0;
    return raceTable.races[a]->atWar[b];
}
