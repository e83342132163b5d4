#include "battle/battle.h"

#include <memory>

#include "forces/shipmath.h"
#include "random/battlerandom.h"
#include "results/figures.h"

CBattle::CBattle(CBattleRandom& random) : random_(random) {}

CBattle::~CBattle()
{
    Clear();
}

void CBattle::Clear()
{
    forces_ = CBattleForces();
    statistics_.Start(forces_.raceTable);
    ForcesChanged();
}

void CBattle::CopyFrom(const CBattle& from)
{
    if (&from == this)
        return;
    forces_ = from.forces_;
    statistics_ = from.statistics_;
    ForcesChanged();
}

std::optional<int> CBattle::AddRace(const std::string& name, CMessageSink& messages)
{
    if (name == "Your")
        messages.ShowMessage({MessageKind::YourRaceMissing, {}, std::nullopt});
    if (const std::optional<int> existing = FindRace(name))
        return existing;

    const int index = forces_.raceTable.raceCount;
    if (index >= MAX_RACE) {
        // The relation arrays have no room for another race: it is not added.
        messages.ShowMessage(
            {MessageKind::TooManyRaces, {std::to_string(index), std::to_string(MAX_RACE)}, std::nullopt});
        return std::nullopt;
    }
    auto race = std::make_unique<CRace>();
    race->name = name;
    for (int j = 0; j < MAX_RACE; ++j)
        race->atWar[j] = j != index;
    forces_.raceTable.races.push_back(std::move(race));
    ++forces_.raceTable.raceCount;
    statistics_.races.emplace_back();
    ForcesChanged();
    return index;
}

std::optional<int> CBattle::FindRace(const std::string& name) const
{
    for (int i = 0; i < forces_.raceTable.raceCount; ++i)
        if (forces_.raceTable.races[i]->name == name)
            return i;
    return std::nullopt;
}

std::optional<int> CBattle::DeleteRace(const std::string& name)
{
    const std::optional<int> found = FindRace(name);
    if (!found)
        return std::nullopt;
    const int index = *found;
    forces_.raceTable.races.erase(forces_.raceTable.races.begin() + index);
    statistics_.races.erase(statistics_.races.begin() + index);
    --forces_.raceTable.raceCount;
    forces_.shipTypes.DeleteRace(name);
    // Close the gap in every remaining race's relations; the old last entry keeps its value.
    for (auto& race : forces_.raceTable.races)
        for (int j = index; j < forces_.raceTable.raceCount; ++j)
            race->atWar[j] = race->atWar[j + 1];
    ForcesChanged();
    return index;
}

bool CBattle::AtWar(int a, int b) const
{
    return forces_.raceTable.AtWar(a, b);
}

void CBattle::SetAtWar(int a, int b, bool atWar)
{
    if (a < 0 || a >= forces_.raceTable.raceCount || b < 0 || b >= MAX_RACE)
        return;
    bool& entry = forces_.raceTable.races[a]->atWar[b];
    if (entry == atWar)
        return;
    entry = atWar;
    ForcesChanged();
}

bool CBattle::AddShipType(const CShipDesign& design)
{
    const std::string key = design.race + design.name;
    if (CShipType* existing = forces_.shipTypes.Find(key)) {
        if (existing->Get() == design)
            return false;
        existing->Set(design);
        // Its groups now fight as other ships: their figures start again. They keep the
        // defence they were given.
        for (int r = 0; r < forces_.raceTable.raceCount; ++r)
            for (int g = 0; g < forces_.raceTable.races[r]->groupCount; ++g)
                if (forces_.raceTable.races[r]->groups[g]->type == existing)
                    RestartGroup(r, g);
        ForcesChanged();
        return false;
    }
    forces_.shipTypes.Add(key, std::make_unique<CShipType>(design));
    ForcesChanged();
    return true;
}

const CShipType* CBattle::FindShipType(const std::string& name, const std::string& race) const
{
    return forces_.shipTypes.Find(race + name);
}

std::optional<int> CBattle::CreateGroup(int race, const CGroupValues& values, CMessageSink& messages)
{
    if (race < 0 || race >= forces_.raceTable.raceCount)
        return std::nullopt;
    CRace& owner = *forces_.raceTable.races[race];
    CShipType* type = forces_.shipTypes.Find(owner.name + values.typeName);
    if (type == nullptr) {
        // A group must never be without its design: it is not created.
        messages.ShowMessage({MessageKind::MissingShipType, {values.typeName}, std::nullopt});
        return std::nullopt;
    }

    auto group = std::make_unique<CGroup>();
    group->typeName = values.typeName;
    group->ships = values.ships;
    group->driveTech = values.driveTech;
    group->weaponsTech = values.weaponsTech;
    group->shieldsTech = values.shieldsTech;
    group->cargoTech = values.cargoTech;
    group->cargoType = values.cargoType.value_or(values.cargoQuantity > 0 ? "COL" : "-");
    group->cargoQuantity = values.cargoQuantity;
    group->type = type;
    group->defence = StoredDefence(*group);

    const int index = owner.groupCount;
    owner.groups.push_back(std::move(group));
    ++owner.groupCount;
    statistics_.races[race].groups.emplace_back().Start(values.ships);
    ForcesChanged();
    return index;
}

bool CBattle::SetGroup(int race, int group, const CGroupValues& values, double defence)
{
    if (race < 0 || race >= forces_.raceTable.raceCount || group < 0 ||
        group >= forces_.raceTable.races[race]->groupCount)
        return false;
    CRace& owner = *forces_.raceTable.races[race];
    CGroup& edited = *owner.groups[group];
    CShipType* type = forces_.shipTypes.Find(owner.name + values.typeName);
    if (type == nullptr)
        return false;
    CGroupValues stored = values;
    if (!stored.cargoType)
        stored.cargoType = edited.cargoType;
    if (stored == edited.Values() && type == edited.type && defence == edited.defence)
        return false;
    edited.typeName = stored.typeName;
    edited.type = type;
    edited.ships = stored.ships;
    edited.driveTech = stored.driveTech;
    edited.weaponsTech = stored.weaponsTech;
    edited.shieldsTech = stored.shieldsTech;
    edited.cargoTech = stored.cargoTech;
    edited.cargoType = *stored.cargoType;
    edited.cargoQuantity = stored.cargoQuantity;
    edited.defence = defence;
    RestartGroup(race, group);
    ForcesChanged();
    return true;
}

void CBattle::DeleteGroup(int race, int group)
{
    if (race < 0 || race >= forces_.raceTable.raceCount || group < 0 ||
        group >= forces_.raceTable.races[race]->groupCount)
        return;
    CRace& owner = *forces_.raceTable.races[race];
    owner.groups.erase(owner.groups.begin() + group);
    --owner.groupCount;
    auto& groups = statistics_.races[race].groups;
    groups.erase(groups.begin() + group);
    ForcesChanged();
}

void CBattle::RestartGroup(int race, int group)
{
    statistics_.races[race].groups[group].Start(forces_.raceTable.races[race]->groups[group]->ships);
}

void CBattle::RecordBattle(const std::vector<CGroupSlot>& slots, long length, const int* left,
                           const CShotCounts* counts)
{
    statistics_.Record(slots, length, left, counts);
    ++revision_;
}

void CBattle::AddStatistics(const CBattleStatistics& later)
{
    if (later.battleCount == 0)
        return;
    statistics_.Merge(later);
    ++revision_;
}

void CBattle::ClearStatistics()
{
    // With no battle recorded since the statistics started there is nothing to clear.
    if (statistics_.battleCount == 0)
        return;
    // The survivors of the last battle stay in the L column.
    const CBattleStatistics last = std::move(statistics_);
    statistics_.Start(forces_.raceTable);
    for (std::size_t r = 0; r < last.races.size(); ++r)
        for (std::size_t g = 0; g < last.races[r].groups.size(); ++g)
            statistics_.races[r].groups[g].left = last.races[r].groups[g].left;
    ++revision_;
}

CBattleFigures BattleFigures(const CBattle& battle)
{
    std::vector<std::vector<CGroupSize>> sizes;
    for (const auto& race : battle.Races().races) {
        std::vector<CGroupSize>& groups = sizes.emplace_back();
        groups.reserve(race->groups.size());
        for (const auto& group : race->groups)
            groups.push_back({group->ships, EmptyMass(*group->type)});
    }
    return StatisticsFigures(battle.Statistics(), sizes);
}
