/*
 * Turns the counts that groups, races and the table keep per battle into distributions, and a
 * race's survival count into a probability with its interval. Each call builds its result afresh
 * and changes nothing. FoughtEntries limits a group's history to the N battles for both ship
 * distributions, so they agree on which battles count.
 */
#include "model/figures.h"

#include <algorithm>
#include <span>
#include <vector>

#include "model/race.h"

namespace {

// The entries of the group's history that belong to the last of the N battles: all of
// them, unless the history is somehow longer than N.
std::span<const std::uint32_t> FoughtEntries(const CGroup& group, int battleCount)
{
    // A negative count becomes 0 before the cast, which would otherwise wrap to a huge size.
    const std::size_t used =
        std::min(group.leftHistory.size(), static_cast<std::size_t>(std::max(battleCount, 0)));
    return std::span<const std::uint32_t>(group.leftHistory).last(used);
}

} // namespace

CDistribution ShipsLeftDistribution(const CGroup& group, int battleCount)
{
    return CDistribution(FoughtEntries(group, battleCount));
}

CDistribution ShipsKeptDistribution(const CRace& race, int battleCount)
{
    const std::size_t battles = static_cast<std::size_t>(std::max(battleCount, 0));
    std::vector<std::int64_t> kept(battles, 0);
    for (const auto& group : race.groups) {
        const std::span<const std::uint32_t> entries = FoughtEntries(*group, battleCount);
        // Histories are aligned at their ends: with 10 battles and 4 entries, first is 6, so the
        // entries go to battles 6 to 9 and battles 0 to 5 gain nothing from this group.
        const std::size_t first = battles - entries.size();
        for (std::size_t i = 0; i < entries.size(); ++i)
            kept[first + i] += entries[i];
    }
    return CDistribution(std::move(kept));
}

CDistribution LengthDistribution(const CRaceTable& table)
{
    return CDistribution(std::span<const std::uint32_t>(table.lengthHistory));
}

CSurvival RaceSurvival(const CRace& race, int battleCount)
{
    return Survival(race.survivedBattles, battleCount);
}

CSurvival Survival(std::int64_t survived, std::int64_t battles)
{
    CSurvival survival;
    survival.survived = survived;
    survival.battles = battles;
    survival.probability = static_cast<double>(survived) / static_cast<double>(battles);
    survival.interval = WilsonInterval(survived, battles);
    return survival;
}
