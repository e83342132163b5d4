/*
 * Owns every change to a battle's forces and statistics. An edit checks its input, builds one
 * change object and passes it to Make, which applies it, raises the revisions and, while a
 * recorder is active, stores it. Undo and Redo run stored changes backward or forward through the
 * same exchange. Fought battles bypass Make: they go straight into the statistics and raise only
 * the general revision. An edit that would alter nothing usually returns before Make, so the
 * revision stays put.
 */
#include "battle/battle.h"

#include <memory>

#include "battle/forceschanges.h"
#include "forces/shipmath.h"
#include "random/battlerandom.h"
#include "results/figures.h"

CBattle::CBattle(CBattleRandom& random) : random_(random) {}

CBattle::~CBattle()
{
    Clear();
}

// Exchange swaps the change's contents with the battle's, so afterwards the change holds the
// former state and can be run backward. It must therefore come before the change is stored, and
// OfForces must be asked before the pointer is moved away. With no recorder, the change and the
// old state in it are dropped here.
void CBattle::Make(std::unique_ptr<CBattleChanges::CChange> change)
{
    change->Exchange(forces_, statistics_);
    Changed(change->OfForces());
    if (recording_ != nullptr)
        recording_->Add(std::move(change));
}

// Does not go through Make, so an active recorder does not see it. The revision rises here too
// instead of returning to its earlier number.
void CBattle::Undo(CBattleChanges& changes)
{
    Changed(changes.Exchange(forces_, statistics_, CBattleChanges::Direction::Backward));
}

void CBattle::Redo(CBattleChanges& changes)
{
    Changed(changes.Exchange(forces_, statistics_, CBattleChanges::Direction::Forward));
}

void CBattle::Clear()
{
    CBattleStatistics none;
    none.Start(CRaceTable());
    Make(std::make_unique<CBattleReplacement>(CBattleForces(), std::move(none)));
}

void CBattle::CopyFrom(const CBattle& from)
{
    // Copying a battle onto itself would change nothing, yet would raise the revision and leave an
    // entry in the recording.
    if (&from == this)
        return;
    Make(std::make_unique<CBattleReplacement>(from.forces_, from.statistics_));
}

std::optional<int> CBattle::AddRace(const std::string& name, CMessageSink& messages)
{
    // Only a notice: a race of this name is still found or added below.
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
    // Fills all MAX_RACE slots, not just those of present races, so the new race is already at war
    // with races added later. With index 2, every entry is true except atWar[2].
    for (int j = 0; j < MAX_RACE; ++j)
        race->atWar[j] = j != index;
    Make(std::make_unique<CRacePlace>(index, std::move(race)));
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
    Make(std::make_unique<CRacePlace>(*found));
    return found;
}

bool CBattle::AtWar(int a, int b) const
{
    return forces_.raceTable.AtWar(a, b);
}

void CBattle::SetAtWar(int a, int b, bool atWar)
{
    // a must be a present race, but b need only fit the relation array, so a relation toward a
    // slot not yet filled can be set. Only a's side changes; b's attitude to a is separate.
    if (a < 0 || a >= forces_.raceTable.raceCount || b < 0 || b >= MAX_RACE)
        return;
    if (forces_.raceTable.races[a]->atWar[b] != atWar)
        Make(std::make_unique<CRelationChange>(a, b, atWar));
}

bool CBattle::AddShipType(const CShipDesign& design)
{
    // Race first, then name: every lookup in this class joins the key in this order, and a design
    // stored otherwise would not be found.
    const std::string key = design.race + design.name;
    if (CShipType* existing = forces_.shipTypes.Find(key)) {
        if (existing->Get() == design)
            return false;
        // Its groups now fight as other ships: their figures start again. They keep the
        // defence they were given.
        std::vector<CDesignValuesChange::CGroupAt> restarted;
        // Looks through the groups of all races and picks them by the address of their design, not
        // by its name.
        for (int r = 0; r < forces_.raceTable.raceCount; ++r)
            for (int g = 0; g < forces_.raceTable.races[r]->groupCount; ++g)
                if (const CGroup& group = *forces_.raceTable.races[r]->groups[g]; group.type == existing) {
                    restarted.push_back({r, g, {}});
                    restarted.back().statistics.Start(group.ships);
                }
        Make(std::make_unique<CDesignValuesChange>(key, design, std::move(restarted)));
        return false;
    }
    Make(std::make_unique<CDesignPlace>(key, std::make_unique<CShipType>(design), forces_.shipTypes.size()));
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
    // Without a given type, a quantity of 5 becomes "COL" and a quantity of 0 becomes "-".
    group->cargoType = values.cargoType.value_or(values.cargoQuantity > 0 ? "COL" : "-");
    group->cargoQuantity = values.cargoQuantity;
    group->type = type;
    // Comes last because the defence is worked out from the group, which by now has its design,
    // ships, techs and cargo.
    group->defence = StoredDefence(*group);

    const int index = owner.groupCount;
    CGroupStatistics statistics;
    statistics.Start(values.ships);
    Make(std::make_unique<CGroupPlace>(race, index, std::move(group), std::move(statistics)));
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
    // A missing cargo type means the group keeps its own, unlike in CreateGroup. It is filled in
    // before the comparison, so that leaving it out does not count as a change.
    CGroupValues stored = values;
    if (!stored.cargoType)
        stored.cargoType = edited.cargoType;
    if (stored == edited.Values() && type == edited.type && defence == edited.defence)
        return false;
    // Edits a copy: the battle's own group must keep its old values until Make exchanges them, or
    // Undo would have nothing to return to.
    CGroup changed = edited;
    changed.typeName = stored.typeName;
    changed.type = type;
    changed.ships = stored.ships;
    changed.driveTech = stored.driveTech;
    changed.weaponsTech = stored.weaponsTech;
    changed.shieldsTech = stored.shieldsTech;
    changed.cargoTech = stored.cargoTech;
    changed.cargoType = *stored.cargoType;
    changed.cargoQuantity = stored.cargoQuantity;
    changed.defence = defence;
    CGroupStatistics statistics;
    statistics.Start(changed.ships);
    Make(std::make_unique<CGroupValuesChange>(race, group, changed, std::move(statistics)));
    return true;
}

void CBattle::DeleteGroup(int race, int group)
{
    if (race < 0 || race >= forces_.raceTable.raceCount || group < 0 ||
        group >= forces_.raceTable.races[race]->groupCount)
        return;
    Make(std::make_unique<CGroupPlace>(race, group));
}

void CBattle::RecordBattle(const std::vector<CGroupSlot>& slots, long length, const int* left,
                           const CShotCounts* counts)
{
    // Leaves the forces revision alone, so what is kept by that revision stays valid from battle
    // to battle.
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
    CBattleStatistics cleared;
    // Gives the new statistics a row for each race and group, which the loops below rely on when
    // they index both sets alike. A group with 3 ships left after the last battle still shows 3,
    // while its other figures start again.
    cleared.Start(forces_.raceTable);
    for (std::size_t r = 0; r < statistics_.races.size(); ++r)
        for (std::size_t g = 0; g < statistics_.races[r].groups.size(); ++g)
            cleared.races[r].groups[g].left = statistics_.races[r].groups[g].left;
    Make(std::make_unique<CStatisticsChange>(std::move(cleared)));
}

CBattleFigures BattleFigures(const CBattle& battle)
{
    // One row per race and one entry per group, in the order of the race table, to line up with
    // the statistics. Each group's design pointer is followed unchecked, which is why no group may
    // be without one.
    std::vector<std::vector<CGroupSize>> sizes;
    for (const auto& race : battle.Races().races) {
        std::vector<CGroupSize>& groups = sizes.emplace_back();
        groups.reserve(race->groups.size());
        for (const auto& group : race->groups)
            groups.push_back({group->ships, EmptyMass(*group->type)});
    }
    return StatisticsFigures(battle.Statistics(), sizes);
}

// Remembers the recording in force before putting its own in place. Nested recorders must
// therefore end in the reverse order of their making, and before the battle does.
CBattleRecorder::CBattleRecorder(CBattle& battle) : battle_(battle), outer_(battle.recording_)
{
    battle.recording_ = &changes_;
}

CBattleRecorder::~CBattleRecorder()
{
    if (!recording_)
        return;
    battle_.recording_ = outer_;
    if (outer_ != nullptr)
        outer_->Append(std::move(changes_));
}

void CBattleRecorder::TakeBack()
{
    battle_.Undo(changes_);
    // Emptied so that changes already undone are not undone twice or passed to the outer recorder.
    changes_ = CBattleChanges();
}

CBattleChanges CBattleRecorder::Finish()
{
    // The flag makes the outer recording be put back just once; doing it again, here or in the
    // destructor, could cut off a recorder started since.
    if (recording_) {
        recording_ = false;
        battle_.recording_ = outer_;
    }
    return std::move(changes_);
}
