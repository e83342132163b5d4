/*
 * Joins the JSON reports of shares of one seeded run into the report of the whole run. ParseReport
 * reads each text strictly and keeps the raw data: forces, counters, extremes and distributions.
 * MergeReports compares each report with the first for forces and seed, orders them by first
 * battle, requires their ranges to meet without gap or overlap, and sums them with Add.
 * BattleReportText then prints the sum and derives averages, rates and percentiles afresh. The
 * helpers throw CBadReport, which MergeReports turns into a message and the index of the report.
 */
#include "textio/reportmerge.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <numeric>
#include <stdexcept>

#include "textio/report.h"

namespace {

using Json = nlohmann::json;

// What is wrong with one report.
class CBadReport : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Both limits are those of int, because the report's structs hold battles, lengths and ships as
// int. What Integer has checked against them can be cast without loss.
constexpr std::int64_t kMostBattles = std::numeric_limits<int>::max();
constexpr std::int64_t kMostShips = std::numeric_limits<int>::max();

// Returns a reference into the parsed document, which must outlive it. The parameter in names the
// place for the message. find on a value that is not an object finds nothing, so that case also
// ends as a missing member.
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

std::int64_t Integer(const Json& value, std::int64_t lowest, std::int64_t highest, const std::string& what)
{
    // nlohmann stores a parsed number from 0 up as unsigned and a negative one as signed, so each
    // has its own test. The unsigned one is compared with highest before the cast, which would
    // turn 18446744073709551615 into -1. highest itself must not be negative. A number written 5.0
    // is a float and is refused.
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

// For counters and seeds, which may use all 64 bits; Integer cannot return the upper half of them.
std::uint64_t Unsigned(const Json& object, const std::string& name, const std::string& in)
{
    const Json& value = Field(object, name, in);
    if (value.is_number_unsigned())
        return value.get<std::uint64_t>();
    // A zero can also be stored as a signed number, as when the text says -0.
    if (value.is_number_integer() && value.get<std::int64_t>() == 0)
        return 0;
    throw CBadReport("'" + name + "' of " + in + " is not a whole number from 0");
}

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

// A distribution of values from lowest to highest over the report's battles.
CDistribution Distribution(const Json& object, const std::string& name, std::int64_t lowest,
                           std::int64_t highest, std::int64_t battles, const std::string& in)
{
    const std::string what = "'" + name + "' of " + in;
    std::vector<CDistribution::Entry> entries;
    std::int64_t total = 0;
    for (const Json& entry : Array(object, name, in)) {
        if (!entry.is_object())
            throw CBadReport(what + " holds an entry that is not an object");
        const std::int64_t value = Integer(entry, "value", lowest, highest, "an entry of " + what);
        const std::int64_t count = Integer(entry, "count", 1, kMostBattles, "an entry of " + what);
        // Strictly ascending, so a repeated value is refused as well. For 6 battles the entries 3
        // counted 2 times and 5 counted 4 times pass; the same two in reverse order do not.
        if (!entries.empty() && value <= entries.back().value)
            throw CBadReport(what + " is not in ascending order of values");
        entries.push_back({value, count});
        total += count;
        // Before each addition the total is at most battles, so leaving here keeps it from
        // overflowing however many entries follow.
        if (total > battles)
            break;
    }
    if (total != battles)
        throw CBadReport(what + " does not count " + std::to_string(battles) +
                         " battles: a share must be fought from a battle without results");
    return CDistribution::FromEntries(std::move(entries));
}

CReportGroup ParseGroup(const Json& json, std::int64_t battles, const std::string& in)
{
    if (!json.is_object())
        throw CBadReport(in + " is not an object");
    CReportGroup group;
    group.design = Text(json, "design", in);
    // Read before the results because it bounds them: left, the extremes and each value of the
    // distribution lie between 0 and ships.
    group.ships = static_cast<int>(Integer(json, "ships", 0, kMostShips, in));
    group.driveTech = Number(json, "driveTech", in);
    group.weaponsTech = Number(json, "weaponsTech", in);
    group.shieldsTech = Number(json, "shieldsTech", in);
    group.cargoTech = Number(json, "cargoTech", in);
    group.cargoType = Text(json, "cargoType", in);
    group.cargoQuantity = Number(json, "cargoQuantity", in);
    group.emptyMass = Number(json, "emptyMass", in);
    group.left = static_cast<int>(Integer(json, "left", 0, group.ships, in));
    // Without battles the writer gives null for both, which Integer would refuse, so they are not
    // read and stay 0.
    if (battles > 0) {
        group.minLeft = static_cast<int>(Integer(json, "minimum", 0, group.ships, in));
        group.maxLeft = static_cast<int>(Integer(json, "maximum", group.minLeft, group.ships, in));
    }
    group.totals.shotsFired = Unsigned(json, "shotsFired", in);
    group.totals.kills = Unsigned(json, "kills", in);
    group.totals.shotsTaken = Unsigned(json, "shotsTaken", in);
    group.totals.shieldsHeld = Unsigned(json, "shieldsHeld", in);
    group.shipsLeft = Distribution(json, "distribution", 0, group.ships, battles, in);
    // The JSON has no member for this sum, so it is rebuilt: 4 battles with 3 ships left and 6
    // with 5 give 4 * 3 + 6 * 5 = 42.
    group.totals.sumLeft = static_cast<Counter>(group.shipsLeft.Sum());
    return group;
}

CReportRace ParseRace(const Json& json, std::int64_t battles, const std::string& in)
{
    if (!json.is_object())
        throw CBadReport(in + " is not an object");
    CReportRace race;
    race.name = Text(json, "name", in);
    const std::string named = "race " + race.name;
    race.survivedBattles = Integer(json, "survivedBattles", 0, battles, named);
    const Json& groups = Array(json, "groups", named);
    // The groups are read before shipsKept because their ships together are its highest value. The
    // sum has 64 bits, since one group alone may hold as many ships as an int can.
    std::int64_t ships = 0;
    for (std::size_t g = 0; g < groups.size(); ++g) {
        race.groups.push_back(
            ParseGroup(groups[g], battles, "group " + std::to_string(g + 1) + " of " + named));
        ships += race.groups.back().ships;
    }
    race.shipsKept = Distribution(json, "shipsKept", 0, ships, battles, named);
    return race;
}

CBattleReport ParseReport(const std::string& text)
{
    // With exceptions turned off, a text that does not parse gives a discarded value, which is
    // reported like the other problems.
    const Json json = Json::parse(text, nullptr, false);
    if (json.is_discarded())
        throw CBadReport("it is not JSON");
    const std::string in = "the report";
    if (!json.is_object() || Field(json, "report", in) != "battle")
        throw CBadReport("it is not the report of a battle");
    if (Integer(json, "version", 0, kMostBattles, in) != 1)
        throw CBadReport("it is a report of another version than 1");
    CBattleReport report;
    report.battles = static_cast<int>(Integer(json, "battles", 0, kMostBattles, in));
    const Json& seeded = Field(json, "seeded", in);
    if (!seeded.is_object())
        throw CBadReport("its battles were not seeded: only the battles of a seed are numbered, so that "
                         "shares of them add up to one run");
    // The report holds only the seed and the first battle; the member between them is filled with
    // 0 and plays no part in merging.
    report.draws =
        CSeededDraws{Unsigned(seeded, "seed", "'seeded'"), 0, Unsigned(seeded, "firstBattle", "'seeded'")};
    // Compared by subtraction, because firstBattle + battles could itself wrap. Once this has
    // passed, the ends computed in Range and MergeReports fit 64 bits.
    if (report.draws->firstBattle > std::numeric_limits<std::uint64_t>::max() - report.battles)
        throw CBadReport("its battles run beyond the seed's sequence");
    const Json& lengths = Object(json, "lengths", in);
    report.lengths = Distribution(lengths, "distribution", 1, kMostBattles, report.battles, "'lengths'");
    // The JSON gives the average and not the sum, so the sum is taken from the distribution, free
    // of rounding. At most 2147483647 battles of at most that length stay below 2^62, also after
    // merging.
    report.lengthSum = report.lengths.Sum();
    if (report.battles > 0) {
        report.shortest = static_cast<int>(Integer(lengths, "shortest", 1, kMostBattles, "'lengths'"));
        report.longest =
            static_cast<int>(Integer(lengths, "longest", report.shortest, kMostBattles, "'lengths'"));
    }
    const Json& races = Array(json, "races", in);
    for (std::size_t r = 0; r < races.size(); ++r)
        report.races.push_back(ParseRace(races[r], report.battles, "race " + std::to_string(r + 1)));
    return report;
}

// Results are left out, since they differ from share to share. The doubles are compared exactly:
// nlohmann writes a double so that it reads back as the same value.
bool SameForces(const CReportGroup& a, const CReportGroup& b)
{
    return a.design == b.design && a.ships == b.ships && a.driveTech == b.driveTech &&
           a.weaponsTech == b.weaponsTech && a.shieldsTech == b.shieldsTech && a.cargoTech == b.cargoTech &&
           a.cargoType == b.cargoType && a.cargoQuantity == b.cargoQuantity && a.emptyMass == b.emptyMass;
}

// Empty, or how the forces of b differ from a's.
std::string ForcesDiffer(const CBattleReport& a, const CBattleReport& b)
{
    // Sizes are compared before elements, so that the indexes below are valid in both reports. Add
    // walks two reports in the same way and relies on this match.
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
        for (std::size_t g = 0; g < ra.groups.size(); ++g)
            if (!SameForces(ra.groups[g], rb.groups[g]))
                return "group " + std::to_string(g + 1) + " of race " + ra.name + " is not the same";
    }
    return {};
}

void AddCounter(Counter& sum, Counter more)
{
    // Tested before adding, since a sum that had wrapped could not be told from a right one.
    if (sum > std::numeric_limits<Counter>::max() - more)
        throw CBadReport("its shot counts and those of the others add up beyond 64 bits");
    sum += more;
}

// Adds the battles of the next share, which follow those of the sum.
void Add(CBattleReport& sum, const CBattleReport& next)
{
    // Both reports must have battles and the same forces: a share without battles has 0 as its
    // extremes, which would pull shortest and minLeft down to 0. A throw further down leaves sum
    // partly added, so the caller must drop it.
    if (sum.battles > kMostBattles - next.battles)
        throw CBadReport("the reports add up to more than " + std::to_string(kMostBattles) + " battles");
    sum.battles += next.battles;
    sum.lengthSum += next.lengthSum;
    sum.shortest = std::min(sum.shortest, next.shortest);
    sum.longest = std::max(sum.longest, next.longest);
    sum.lengths.Add(next.lengths);
    for (std::size_t r = 0; r < sum.races.size(); ++r) {
        CReportRace& race = sum.races[r];
        const CReportRace& more = next.races[r];
        race.survivedBattles += more.survivedBattles;
        race.shipsKept.Add(more.shipsKept);
        for (std::size_t g = 0; g < race.groups.size(); ++g) {
            CReportGroup& group = race.groups[g];
            const CReportGroup& add = more.groups[g];
            // What is left after the last battle, so the later share replaces the earlier one.
            // This is why shares have to be added in the order of their battles.
            group.left = add.left;
            group.minLeft = std::min(group.minLeft, add.minLeft);
            group.maxLeft = std::max(group.maxLeft, add.maxLeft);
            AddCounter(group.totals.sumLeft, add.totals.sumLeft);
            AddCounter(group.totals.shotsFired, add.totals.shotsFired);
            AddCounter(group.totals.kills, add.totals.kills);
            AddCounter(group.totals.shotsTaken, add.totals.shotsTaken);
            AddCounter(group.totals.shieldsHeld, add.totals.shieldsHeld);
            group.shipsLeft.Add(add.shipsLeft);
        }
    }
}

// The end is exclusive: firstBattle 100 with 50 battles gives 100..150, and the next share starts
// at 150. draws must be set, as ParseReport sees to.
std::string Range(const CBattleReport& report)
{
    return std::to_string(report.draws->firstBattle) + ".." +
           std::to_string(report.draws->firstBattle + static_cast<std::uint64_t>(report.battles));
}

} // namespace

// On success the result's text is filled; on failure its error is, with the index of the report at
// fault unless the list was empty. The first bad report ends the work.
CReportMerge MergeReports(const std::vector<std::string>& reports)
{
    CReportMerge merge;
    if (reports.empty()) {
        merge.error = "no report to merge";
        return merge;
    }
    std::vector<CBattleReport> parsed;
    for (std::size_t i = 0; i < reports.size(); ++i) {
        try {
            parsed.push_back(ParseReport(reports[i]));
            if (i > 0) {
                // Shares without battles are compared too, although they are left out of the sum.
                std::string differ = ForcesDiffer(parsed.front(), parsed.back());
                if (differ.empty() && parsed.back().draws->seed != parsed.front().draws->seed)
                    differ = "its seed is " + std::to_string(parsed.back().draws->seed) + ", not " +
                             std::to_string(parsed.front().draws->seed);
                if (!differ.empty())
                    throw CBadReport(differ +
                                     ": shares must be of the same battle and seed as the first report");
            }
        } catch (const CBadReport& bad) {
            merge.error = bad.what();
            merge.report = static_cast<int>(i);
            return merge;
        }
    }
    // In the order of their battles; shares without battles add nothing.
    std::vector<std::size_t> order(parsed.size());
    // Indexes are sorted and not the reports, so that an error can still name a report by its
    // place in the caller's list.
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return parsed[a].draws->firstBattle < parsed[b].draws->firstBattle;
    });
    CBattleReport sum;
    const CBattleReport* previous = nullptr;
    for (const std::size_t i : order) {
        const CBattleReport& next = parsed[i];
        if (next.battles == 0)
            continue;
        if (previous == nullptr) {
            // Copied whole, so that sum starts with the forces, seed and firstBattle of the
            // earliest share. previous may point into parsed, which no longer grows.
            sum = next;
            previous = &next;
            continue;
        }
        // With a first battle of 0 and 100 battles summed so far, end is 100: a share starting at
        // 90 overlaps, one starting at 120 leaves a gap, and only 100 is added.
        const std::uint64_t end = sum.draws->firstBattle + static_cast<std::uint64_t>(sum.battles);
        try {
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
    // None of the reports has battles: the first stands for them all and gives a report of the
    // forces with 0 battles.
    if (previous == nullptr)
        sum = parsed.front();
    merge.text = BattleReportText(sum);
    return merge;
}
