/*
 * Carries out the reversible edits of a battle. Each object holds the side of a change that the
 * battle does not, and Exchange trades the two, so calling it again undoes the call before. The
 * place classes tell from whether they hold something which way to go; the others swap values.
 * Races and groups are found by index, so a call needs the battle as the neighbouring change left
 * it.
 */
#include "battle/forceschanges.h"

#include <algorithm>
#include <utility>

CGroupPlace::CGroupPlace(int race, int index, std::unique_ptr<CGroup> group, CGroupStatistics statistics)
    : race_(race), index_(index), group_(std::move(group)), statistics_(std::move(statistics))
{
}

CGroupPlace::CGroupPlace(int race, int index) : race_(race), index_(index) {}

void CGroupPlace::Exchange(CBattleForces& forces, CBattleStatistics& statistics)
{
    CRace& owner = *forces.raceTable.races[race_];
    std::vector<CGroupStatistics>& figures = statistics.races[race_].groups;
    // Holding the group means that it is out of the battle. It goes back at the same index as its
    // statistics, since the two vectors run in parallel, and the move leaves group_ null for the
    // next call to see.
    if (group_ != nullptr) {
        owner.groups.insert(owner.groups.begin() + index_, std::move(group_));
        figures.insert(figures.begin() + index_, std::move(statistics_));
        ++owner.groupCount;
        return;
    }
    // Ownership is taken first, as the erase below destroys the slot.
    group_ = owner.groups[index_].Release();
    statistics_ = std::move(figures[index_]);
    owner.groups.erase(owner.groups.begin() + index_);
    figures.erase(figures.begin() + index_);
    --owner.groupCount;
}

CGroupValuesChange::CGroupValuesChange(int race, int index, const CGroup& group, CGroupStatistics statistics)
    : race_(race), index_(index), group_(group), statistics_(std::move(statistics))
{
}

void CGroupValuesChange::Exchange(CBattleForces& forces, CBattleStatistics& statistics)
{
    std::swap(*forces.raceTable.races[race_]->groups[index_], group_);
    std::swap(statistics.races[race_].groups[index_], statistics_);
}

CRelationChange::CRelationChange(int race, int toward, bool atWar)
    : race_(race), toward_(toward), atWar_(atWar)
{
}

void CRelationChange::Exchange(CBattleForces& forces, CBattleStatistics& /*statistics*/)
{
    std::swap(forces.raceTable.races[race_]->atWar[toward_], atWar_);
}

CRacePlace::CRacePlace(int index, std::unique_ptr<CRace> race) : index_(index), race_(std::move(race)) {}

CRacePlace::CRacePlace(int index) : index_(index) {}

void CRacePlace::Exchange(CBattleForces& forces, CBattleStatistics& statistics)
{
    CRaceTable& table = forces.raceTable;
    if (race_ != nullptr) {
        table.races.insert(table.races.begin() + index_, std::move(race_));
        statistics.races.insert(statistics.races.begin() + index_, std::move(statistics_));
        ++table.raceCount;
        forces.shipTypes.PutBack(designs_);
        // The table again has the size it had when the rows were saved, so row r is race r's. A
        // new race has no saved rows, and the others' relations stay as they are.
        for (std::size_t r = 0; r < relations_.size(); ++r)
            std::copy(relations_[r].begin(), relations_[r].end(), table.races[r]->atWar);
        relations_.clear();
        return;
    }
    // Saved while the race is still in the table, because closing the gap below overwrites entries
    // in the other races' rows.
    relations_.resize(table.races.size());
    for (std::size_t r = 0; r < relations_.size(); ++r)
        std::copy(std::begin(table.races[r]->atWar), std::end(table.races[r]->atWar), relations_[r].begin());
    race_ = table.races[index_].Release();
    statistics_ = std::move(statistics.races[index_]);
    table.races.erase(table.races.begin() + index_);
    statistics.races.erase(statistics.races.begin() + index_);
    // Lowered before the gap is closed, as that loop runs to the new count: of four races with
    // index 1 taken out, j is 1 and 2, and entries 2 and 3 move down.
    --table.raceCount;
    // Needs the name from race_, so it has to follow the Release above.
    designs_ = forces.shipTypes.TakeRace(race_->name);
    // Close the gap in every remaining race's relations; the old last entry keeps its value.
    for (auto& race : table.races)
        for (int j = index_; j < table.raceCount; ++j)
            race->atWar[j] = race->atWar[j + 1];
}

CDesignPlace::CDesignPlace(std::string key, std::unique_ptr<CShipType> design, std::size_t place)
    : key_(std::move(key))
{
    // Filled as though the design had been taken out, so the first Exchange puts it in.
    held_.places.push_back(place);
    held_.keys.push_back(key_);
    held_.types.push_back(std::move(design));
}

void CDesignPlace::Exchange(CBattleForces& forces, CBattleStatistics& /*statistics*/)
{
    // PutBack has to leave held_ empty, or the next call would not take the design out.
    if (held_.empty())
        held_ = forces.shipTypes.Take(key_);
    else
        forces.shipTypes.PutBack(held_);
}

CDesignValuesChange::CDesignValuesChange(std::string key, const CShipDesign& design,
                                         std::vector<CGroupAt> groups)
    : key_(std::move(key)), design_(design), groups_(std::move(groups))
{
}

void CDesignValuesChange::Exchange(CBattleForces& forces, CBattleStatistics& statistics)
{
    CShipType& type = *forces.shipTypes.Find(key_);
    // A copy, since Set overwrites the values that design_ must hold for the next call.
    const CShipDesign had = type.Get();
    type.Set(design_);
    design_ = had;
    for (CGroupAt& group : groups_)
        std::swap(statistics.races[group.race].groups[group.group], group.statistics);
}

CStatisticsChange::CStatisticsChange(CBattleStatistics statistics) : statistics_(std::move(statistics)) {}

void CStatisticsChange::Exchange(CBattleForces& /*forces*/, CBattleStatistics& statistics)
{
    std::swap(statistics, statistics_);
}

CBattleReplacement::CBattleReplacement(CBattleForces forces, CBattleStatistics statistics)
    : forces_(std::move(forces)), statistics_(std::move(statistics))
{
}

void CBattleReplacement::Exchange(CBattleForces& forces, CBattleStatistics& statistics)
{
    std::swap(forces, forces_);
    std::swap(statistics, statistics_);
}

CBattleChanges StatisticsChangedFrom(CBattleStatistics before)
{
    CBattleChanges changes;
    // Added without an Exchange: the battle already holds the later statistics, so the first call
    // brings back the earlier ones.
    changes.Add(std::make_unique<CStatisticsChange>(std::move(before)));
    return changes;
}
