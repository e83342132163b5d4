/*
 * Turns the JSON texts of battle reports back into forces, draws and statistics, and adds them up
 * as if one run had fought all the battles. Each text is parsed and checked on its own, then held
 * against the first for the same forces and seed. Only then are the shares put in the order of
 * their first battles and summed one after another, each having to start where the sum ends. The
 * text of the result is written from the summed statistics. A check that fails throws CBadReport
 * with the reason, which MergeReports turns into the error and the index of the report.
 */
#include "textio/reportmerge.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <new>
#include <nlohmann/json.hpp>
#include <numeric>
#include <stdexcept>
#include <utility>

#include "textio/jsonmemory.h"
#include "textio/report.h"

namespace {

using Json = nlohmann::json;

// What is wrong with one report.
class CBadReport : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Also the upper bound for battle lengths. Two values within it add up in 64 bits without
// overflow.
constexpr std::int64_t kMostBattles = std::numeric_limits<int>::max();
// Keeps the casts of ship figures to int lossless.
constexpr std::int64_t kMostShips = std::numeric_limits<int>::max();

// The reference points into the parsed document and is good only while that lives.
const Json& Field(const Json& object, const std::string& name, const std::string& in)
{
    const auto found = object.find(name);
    if (found == object.end())
        throw CBadReport(in + " has no '" + name + "'");
    return *found;
}

const Json& Object(const Json& object, const std::string& name, const std::string& in)
{
    const Json& value = Field(object, name, in);
    if (!value.is_object())
        throw CBadReport("'" + name + "' of " + in + " is not an object");
    return value;
}

const Json& Array(const Json& object, const std::string& name, const std::string& in)
{
    const Json& value = Field(object, name, in);
    if (!value.is_array())
        throw CBadReport("'" + name + "' of " + in + " is not an array");
    return value;
}

// The parser stores whole numbers from 0 as unsigned and negative ones as signed, so both kinds
// are tried. The unsigned one is held against highest before its cast, so that 2^63 is refused
// rather than wrapped to a negative value. This needs a highest of at least 0. A number written as
// 5.0 is a floating-point one and is refused.
std::int64_t Integer(const Json& value, std::int64_t lowest, std::int64_t highest, const std::string& what)
{
    if (value.is_number_unsigned() && value.get<std::uint64_t>() <= static_cast<std::uint64_t>(highest) &&
        static_cast<std::int64_t>(value.get<std::uint64_t>()) >= lowest)
        return static_cast<std::int64_t>(value.get<std::uint64_t>());
    if (value.is_number_integer() && !value.is_number_unsigned() && value.get<std::int64_t>() >= lowest &&
        value.get<std::int64_t>() <= highest)
        return value.get<std::int64_t>();
    throw CBadReport(what + " is not a whole number from " + std::to_string(lowest) + " to " +
                     std::to_string(highest));
}

std::int64_t Integer(const Json& object, const std::string& name, std::int64_t lowest, std::int64_t highest,
                     const std::string& in)
{
    return Integer(Field(object, name, in), lowest, highest, "'" + name + "' of " + in);
}

// Takes the full range of 64 bits, which Integer cannot return.
std::uint64_t Unsigned(const Json& object, const std::string& name, const std::string& in)
{
    const Json& value = Field(object, name, in);
    if (value.is_number_unsigned())
        return value.get<std::uint64_t>();
    // A zero can be stored as signed too: the text -0 is read that way.
    if (value.is_number_integer() && value.get<std::int64_t>() == 0)
        return 0;
    throw CBadReport("'" + name + "' of " + in + " is not a whole number from 0");
}

// Whole numbers are taken as well and converted; null is refused.
double Number(const Json& object, const std::string& name, const std::string& in)
{
    const Json& value = Field(object, name, in);
    if (!value.is_number())
        throw CBadReport("'" + name + "' of " + in + " is not a number");
    return value.get<double>();
}

std::string Text(const Json& object, const std::string& name, const std::string& in)
{
    const Json& value = Field(object, name, in);
    if (!value.is_string())
        throw CBadReport("'" + name + "' of " + in + " is not a text");
    return value.get<std::string>();
}

// Counts per value of values from lowest to highest over the report's battles.
CValueCounts Counts(const Json& object, const std::string& name, std::int64_t lowest, std::int64_t highest,
                    std::int64_t battles, const std::string& in)
{
    const std::string what = "'" + name + "' of " + in;
    CValueCounts counts;
    std::int64_t total = 0;
    std::int64_t previous = 0;
    // Needed because 0 can be a valid value: held against the initial previous of 0, a first entry
    // for 0 would be refused as out of order.
    bool first = true;
    for (const Json& entry : Array(object, name, in)) {
        if (!entry.is_object())
            throw CBadReport(what + " holds an entry that is not an object");
        const std::int64_t value = Integer(entry, "value", lowest, highest, "an entry of " + what);
        const std::int64_t count = Integer(entry, "count", 1, kMostBattles, "an entry of " + what);
        // Equal values are refused too, so a value has one entry at most.
        if (!first && value <= previous)
            throw CBadReport(what + " is not in ascending order of values");
        first = false;
        previous = value;
        total += count;
        // Stops before an excess entry is added, and total stays far from overflow. With 10
        // battles and counts of 6 and 7, total is 13, the loop ends and the check below refuses
        // the report. An empty list passes only with 0 battles.
        if (total > battles)
            break;
        counts.Add(value, static_cast<std::uint64_t>(count));
    }
    if (total != battles)
        throw CBadReport(what + " does not count " + std::to_string(battles) +
                         " battles: a share must be fought from a battle without results");
    return counts;
}

// Returns the forces and fills the statistics in place; in names the group in error messages.
CReportGroup ParseGroup(const Json& json, std::int64_t battles, CGroupStatistics& statistics,
                        const std::string& in)
{
    if (!json.is_object())
        throw CBadReport(in + " is not an object");
    CReportGroup group;
    group.design = Text(json, "design", in);
    // Read before the results because it is the upper bound of the distribution, left, minimum and
    // maximum.
    group.ships = static_cast<int>(Integer(json, "ships", 0, kMostShips, in));
    group.driveTech = Number(json, "driveTech", in);
    group.weaponsTech = Number(json, "weaponsTech", in);
    group.shieldsTech = Number(json, "shieldsTech", in);
    group.cargoTech = Number(json, "cargoTech", in);
    group.cargoType = Text(json, "cargoType", in);
    group.cargoQuantity = Number(json, "cargoQuantity", in);
    group.emptyMass = Number(json, "emptyMass", in);
    statistics.Start(group.ships);
    statistics.leftCounts = Counts(json, "distribution", 0, group.ships, battles, in);
    statistics.battles = battles;
    statistics.left = static_cast<int>(Integer(json, "left", 0, group.ships, in));
    // Without battles there are no extremes, and a null would be refused as no whole number, so
    // they are not looked up.
    if (battles > 0) {
        statistics.minLeft = static_cast<int>(Integer(json, "minimum", 0, group.ships, in));
        // The minimum is the lower bound here: with a minimum of 4, a maximum of 3 is refused.
        statistics.maxLeft = static_cast<int>(Integer(json, "maximum", statistics.minLeft, group.ships, in));
    }
    statistics.shotsFired = Unsigned(json, "shotsFired", in);
    statistics.kills = Unsigned(json, "kills", in);
    statistics.shotsTaken = Unsigned(json, "shotsTaken", in);
    statistics.shieldsHeld = Unsigned(json, "shieldsHeld", in);
    // The sums come from the counts per value, exactly: values below 2^31, counts below 2^31.
    const CDistribution left = statistics.leftCounts.Distribution();
    // For 3 ships left in 5 battles and 7 in 2, the sum is 15 + 14 = 29 and the sum of squares 45
    // + 98 = 143.
    for (const CDistribution::Entry& entry : left.Entries()) {
        const auto value = static_cast<std::uint64_t>(entry.value);
        const auto count = static_cast<std::uint64_t>(entry.count);
        statistics.sumLeft += value * count;
        // The square stays below 2^62 and fits 64 bits, but its product with the count can reach
        // nearly 2^93, hence the wide product.
        statistics.sumSquares.Add(CWideCount::Product(value * value, count));
    }
    return group;
}

CReportRace ParseRace(const Json& json, std::int64_t battles, CRaceStatistics& statistics,
                      const std::string& in)
{
    if (!json.is_object())
        throw CBadReport(in + " is not an object");
    CReportRace race;
    race.name = Text(json, "name", in);
    // Messages use the race's position until its name is known, and the name from here on.
    const std::string named = "race " + race.name;
    statistics.battles = battles;
    statistics.survivedBattles = Integer(json, "survivedBattles", 0, battles, named);
    const Json& groups = Array(json, "groups", named);
    std::int64_t ships = 0;
    // Sized before the loop, so that the references handed to ParseGroup stay valid and index g
    // means the same group in the forces and the statistics.
    statistics.groups.resize(groups.size());
    for (std::size_t g = 0; g < groups.size(); ++g) {
        race.groups.push_back(ParseGroup(groups[g], battles, statistics.groups[g],
                                         "group " + std::to_string(g + 1) + " of " + named));
        ships += race.groups.back().ships;
    }
    // Comes after the groups because their ships together are its upper bound: groups of 3 and 5
    // ships allow 0 to 8.
    statistics.keptCounts = Counts(json, "shipsKept", 0, ships, battles, named);
    return race;
}

CBattleReport ParseReport(const std::string& text)
{
    // Destructors run in reverse order: emptied goes while json still exists, and memory outlasts
    // both.
    const CJsonMemory memory;
    // With exceptions off, malformed text gives a discarded value, tested below, instead of a
    // parse error, which MergeReports does not catch.
    Json json = Json::parse(text, nullptr, false);
    const CEmptiedAtEnd<Json> emptied(json);
    if (json.is_discarded())
        throw CBadReport("it is not JSON");
    const std::string in = "the report";
    // A value that is not a text compares unequal, so it is refused here as well.
    if (!json.is_object() || Field(json, "report", in) != "battle")
        throw CBadReport("it is not the report of a battle");
    if (Integer(json, "version", 0, kMostBattles, in) != 1)
        throw CBadReport("it is a report of another version than 1");
    CBattleReport report;
    CBattleStatistics& statistics = report.statistics;
    const std::int64_t battles = Integer(json, "battles", 0, kMostBattles, in);
    statistics.battleCount = battles;
    const Json& seeded = Field(json, "seeded", in);
    if (!seeded.is_object())
        throw CBadReport("its battles were not seeded: only the battles of a seed are numbered, so that "
                         "shares of them add up to one run");
    report.draws =
        CSeededDraws{Unsigned(seeded, "seed", "'seeded'"), 0, Unsigned(seeded, "firstBattle", "'seeded'")};
    // Ensures that firstBattle plus the battles fits 64 bits, so that the ends computed in Range
    // and MergeReports cannot wrap. A first battle of 2^64 - 11 may have 10 battles but not 11.
    if (report.draws->firstBattle >
        std::numeric_limits<std::uint64_t>::max() - static_cast<std::uint64_t>(battles))
        throw CBadReport("its battles run beyond the seed's sequence");
    const Json& lengths = Object(json, "lengths", in);
    statistics.lengthCounts = Counts(lengths, "distribution", 1, kMostBattles, battles, "'lengths'");
    const CDistribution lengthDistribution = statistics.lengthCounts.Distribution();
    // A length of 16 counted in 3 battles adds 48. Lengths and the total of their counts are below
    // 2^31, so the sum stays below 2^62.
    for (const CDistribution::Entry& entry : lengthDistribution.Entries())
        statistics.lengthSum += entry.value * entry.count;
    if (battles > 0) {
        statistics.shortestBattle =
            static_cast<long>(Integer(lengths, "shortest", 1, kMostBattles, "'lengths'"));
        statistics.longestBattle = static_cast<long>(
            Integer(lengths, "longest", statistics.shortestBattle, kMostBattles, "'lengths'"));
    }
    const Json& races = Array(json, "races", in);
    statistics.races.resize(races.size());
    for (std::size_t r = 0; r < races.size(); ++r)
        report.races.push_back(
            ParseRace(races[r], battles, statistics.races[r], "race " + std::to_string(r + 1)));
    return report;
}

// None, or how the forces of b differ from a's.
std::optional<std::string> ForcesDiffer(const CBattleReport& a, const CBattleReport& b)
{
    // The sizes are compared before the elements, so that the indexes below are valid in both
    // reports. Add relies on this equal shape too.
    if (a.races.size() != b.races.size())
        return "it has " + std::to_string(b.races.size()) + " races, not " + std::to_string(a.races.size());
    for (std::size_t r = 0; r < a.races.size(); ++r) {
        const CReportRace& ra = a.races[r];
        const CReportRace& rb = b.races[r];
        if (ra.name != rb.name)
            return "its race " + std::to_string(r + 1) + " is " + rb.name + ", not " + ra.name;
        if (ra.groups.size() != rb.groups.size())
            return "race " + ra.name + " has " + std::to_string(rb.groups.size()) + " groups, not " +
                   std::to_string(ra.groups.size());
        // The figures of a group are compared exactly, its floating-point ones included.
        for (std::size_t g = 0; g < ra.groups.size(); ++g)
            if (!(ra.groups[g] == rb.groups[g]))
                return "group " + std::to_string(g + 1) + " of race " + ra.name + " is not the same";
    }
    return std::nullopt;
}

// Subtracts instead of adding, so that the test itself cannot wrap. In 8 bits, 250 and 6 would be
// refused because 250 > 255 - 6 = 249.
void CheckCounter(Counter sum, Counter more)
{
    if (sum > std::numeric_limits<Counter>::max() - more)
        throw CBadReport("its shot counts and those of the others add up beyond 64 bits");
}

// Adds the battles of the next share, which follow those of the sum.
void Add(CBattleReport& sum, const CBattleReport& next)
{
    // Every check comes before Merge, so a share that is refused leaves the sum as it was.
    if (sum.statistics.battleCount > kMostBattles - next.statistics.battleCount)
        throw CBadReport("the reports add up to more than " + std::to_string(kMostBattles) + " battles");
    for (std::size_t r = 0; r < sum.races.size(); ++r)
        for (std::size_t g = 0; g < sum.races[r].groups.size(); ++g) {
            const CGroupStatistics& group = sum.statistics.races[r].groups[g];
            const CGroupStatistics& add = next.statistics.races[r].groups[g];
            for (const auto& [a, b] : {std::pair{group.shotsFired, add.shotsFired},
                                       {group.kills, add.kills},
                                       {group.shotsTaken, add.shotsTaken},
                                       {group.shieldsHeld, add.shieldsHeld}})
                CheckCounter(a, b);
        }
    sum.statistics.Merge(next.statistics);
}

// The end is exclusive: 50 battles from 100 give "100..150", the last being battle 149. Needs
// draws, which ParseReport sets.
std::string Range(const CBattleReport& report)
{
    return std::to_string(report.draws->firstBattle) + ".." +
           std::to_string(report.draws->firstBattle +
                          static_cast<std::uint64_t>(report.statistics.battleCount));
}

} // namespace

// On an error, text and statistics stay empty. The index reported is the position in the caller's
// list, also for faults found after sorting.
CReportMerge MergeReports(const std::vector<std::string>& reports)
{
    CReportMerge merge;
    if (reports.empty()) {
        merge.error = "no report to merge";
        return merge;
    }
    // Stays in the caller's order, so front() is the first report given, the one that the others
    // are compared with.
    std::vector<CBattleReport> parsed;
    for (std::size_t i = 0; i < reports.size(); ++i) {
        try {
            parsed.push_back(ParseReport(reports[i]));
            if (i > 0) {
                std::optional<std::string> differ = ForcesDiffer(parsed.front(), parsed.back());
                if (!differ && parsed.back().draws->seed != parsed.front().draws->seed)
                    differ = "its seed is " + std::to_string(parsed.back().draws->seed) + ", not " +
                             std::to_string(parsed.front().draws->seed);
                if (differ)
                    throw CBadReport(*differ +
                                     ": shares must be of the same battle and seed as the first report");
            }
        } catch (const CBadReport& bad) {
            merge.error = bad.what();
            merge.report = static_cast<int>(i);
            return merge;
        } catch (const std::bad_alloc&) {
            merge.error = "out of memory";
            merge.report = static_cast<int>(i);
            return merge;
        }
    }
    // In the order of their battles; shares without battles add nothing.
    std::vector<std::size_t> order(parsed.size());
    std::iota(order.begin(), order.end(), 0);
    // Sorts indexes, not reports, to keep the caller's positions for errors. Being stable, it
    // leaves the one given first ahead when two start at the same battle, so the later one is
    // blamed.
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return parsed[a].draws->firstBattle < parsed[b].draws->firstBattle;
    });
    CBattleReport sum;
    // Points into parsed, which no longer grows, so it stays valid. Null until a share with
    // battles is found.
    const CBattleReport* previous = nullptr;
    for (const std::size_t i : order) {
        const CBattleReport& next = parsed[i];
        // Skipped before the range check, so that its first battle, wherever it lies, counts as
        // neither a gap nor an overlap.
        if (next.statistics.battleCount == 0)
            continue;
        if (previous == nullptr) {
            // The share with the lowest first battle gives the sum its draws, which Add does not
            // change.
            sum = next;
            previous = &next;
            continue;
        }
        const std::uint64_t end =
            sum.draws->firstBattle + static_cast<std::uint64_t>(sum.statistics.battleCount);
        try {
            // As the shares are sorted, one comparison finds both faults. After battles 0..40 the
            // next share must start at 40: 30 overlaps and 50 leaves a gap.
            if (next.draws->firstBattle != end)
                throw CBadReport("its battles " + Range(next) +
                                 (next.draws->firstBattle < end ? " overlap" : " do not follow") +
                                 " the battles " + Range(*previous) +
                                 " of another: the shares must fight each battle of one range once");
            Add(sum, next);
        } catch (const CBadReport& bad) {
            merge.error = bad.what();
            merge.report = static_cast<int>(i);
            return merge;
        }
        previous = &next;
    }
    // No share had battles: the first report stands for all, so that the merged one still shows
    // the forces and the seed.
    if (previous == nullptr)
        sum = parsed.front();
    // The text is made before the statistics are moved out of the sum.
    merge.text = BattleReportText(sum);
    merge.statistics = std::move(sum.statistics);
    return merge;
}
