/*
 * Turns the results of a battle, a sweep or a goal search into JSON or CSV on an open stream. The
 * battle's JSON is made in two steps: BattleReport copies forces and raw sums into a
 * CBattleReport, and BattleReportText derives the figures from that alone, so a report put
 * together elsewhere prints by the same path. The sweep and goal writers build their JSON straight
 * from their points and share RacesJson for the figures at each value. The CSV writers fill rows
 * cell by cell, so the cells must keep the order of the headings. Each writer returns the answer
 * of Flushed.
 */
#include "textio/report.h"

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "model/battle.h"
#include "model/figures.h"
#include "model/goalsearch.h"
#include "model/shipmath.h"
#include "model/statistics.h"
#include "model/sweep.h"
#include "textio/csv.h"

namespace {

// The error indicator of a stream stays set once a write has failed, so one look at the end covers
// the writes before it. fflush tells of a failure in writing out the buffer now, ferror of an
// earlier one, after which the flush itself may succeed.
bool Flushed(std::FILE* out)
{
    return std::fflush(out) == 0 && std::ferror(out) == 0;
}

// Members in the order the documentation lists them.
using Json = nlohmann::ordered_json;

// Stands in battle, sweep and goal reports alike. ParseReport in reportmerge.cpp accepts version 1
// alone, so raising this without changing that check would stop battle reports from merging.
constexpr int kReportVersion = 1;

// The caller computes the value before this runs, even when null comes out. Figures that are not
// to be computed without battles, such as the average length, are therefore chosen with ?: at the
// call.
template <class T> Json Nullable(bool available, T value)
{
    return available ? Json(value) : Json(nullptr);
}

Json DistributionJson(const CDistribution& distribution)
{
    // An explicit array, so that a distribution without entries becomes [] and not null: merging
    // insists on an array when it reads a report back.
    Json entries = Json::array();
    for (const CDistribution::Entry& entry : distribution.Entries())
        entries.push_back({{"value", entry.value}, {"count", entry.count}});
    return entries;
}

Json PercentilesJson(std::int64_t p5, std::int64_t p50, std::int64_t p95)
{
    return {{"p5", p5}, {"p50", p50}, {"p95", p95}};
}

Json SurvivalJson(const CSurvival& survival)
{
    return {{"probability", survival.probability},
            {"low", survival.interval.low},
            {"high", survival.interval.high}};
}

// Writes the raw sums beside the figures made from them. Merging reads back the forces, left,
// minimum, maximum, the four counters and the distribution, and works out the rest anew, so a raw
// member dropped here would break it.
Json GroupJson(const CReportGroup& group, int number, int battles)
{
    Json json;
    json["number"] = number;
    json["design"] = group.design;
    json["ships"] = group.ships;
    json["driveTech"] = group.driveTech;
    json["weaponsTech"] = group.weaponsTech;
    json["shieldsTech"] = group.shieldsTech;
    json["cargoTech"] = group.cargoTech;
    json["cargoType"] = group.cargoType;
    json["cargoQuantity"] = group.cargoQuantity;
    json["emptyMass"] = group.emptyMass;
    json["left"] = group.left;
    const bool fought = battles > 0;
    const CGroupResults results =
        fought ? GroupResults(group.totals, group.shipsLeft, battles) : CGroupResults();
    json["average"] = Nullable(fought, results.average);
    json["minimum"] = Nullable(fought, group.minLeft);
    json["maximum"] = Nullable(fought, group.maxLeft);
    json["deviation"] = Nullable(fought, results.deviation);
    // The two rates have flags of their own, because battles may have been fought and still leave
    // nothing to divide by.
    json["hitPercent"] = Nullable(results.hasHitRate, results.hitRate);
    json["shieldPercent"] = Nullable(results.hasShieldRate, results.shieldRate);
    json["shotsPerBattle"] = Nullable(fought, results.shotsPerBattle);
    json["killsPerBattle"] = Nullable(fought, results.killsPerBattle);
    json["shotsFired"] = group.totals.shotsFired;
    json["kills"] = group.totals.kills;
    json["shotsTaken"] = group.totals.shotsTaken;
    json["shieldsHeld"] = group.totals.shieldsHeld;
    const CDistribution& left = group.shipsLeft;
    // Counted from the distribution, so it tells how many battles stand behind this group's
    // percentiles and standard error.
    json["battles"] = left.Total();
    json["percentiles"] = left.Empty()
                              ? Json(nullptr)
                              : PercentilesJson(left.Percentile(5), left.Percentile(50), left.Percentile(95));
    json["standardError"] = left.HasStandardError() ? Json(left.StandardError()) : Json(nullptr);
    json["distribution"] = DistributionJson(left);
    return json;
}

Json RaceJson(const CReportRace& race, int battles)
{
    const bool fought = battles > 0;
    std::vector<CRaceShare> shares;
    // RaceResults gets each group's ships, the empty mass of one ship and the ships left summed
    // over the battles. A sumLeft of 250 over 50 battles means 250 / 50 = 5 ships left on average.
    for (const CReportGroup& group : race.groups)
        shares.push_back({group.ships, group.emptyMass, group.totals.sumLeft});
    const CRaceResults results = RaceResults(shares, race.survivedBattles, battles);
    Json json;
    json["name"] = race.name;
    json["survivedBattles"] = race.survivedBattles;
    json["survivalPercent"] = Nullable(fought, results.survival);
    json["survival"] = fought ? SurvivalJson(Survival(race.survivedBattles, battles)) : Json(nullptr);
    json["initialShips"] = results.initialShips;
    json["initialMass"] = results.initialMass;
    json["shipsLeft"] = Nullable(fought, results.shipsLeft);
    json["shipsLeftPercent"] = Nullable(results.hasShipsLeftPercent, results.shipsLeftPercent);
    json["massLeft"] = Nullable(fought, results.massLeft);
    json["massLeftPercent"] = Nullable(results.hasMassLeftPercent, results.massLeftPercent);
    json["shipsKept"] = DistributionJson(race.shipsKept);
    Json groups = Json::array();
    // Groups are numbered from 1 in reports and from 0 in the vector.
    for (std::size_t g = 0; g < race.groups.size(); ++g)
        groups.push_back(GroupJson(race.groups[g], static_cast<int>(g) + 1, battles));
    json["groups"] = std::move(groups);
    return json;
}

// Indents by two spaces; the false leaves characters beyond ASCII as they are instead of escaping
// them.
std::string JsonText(const Json& json)
{
    // Names come from files and may be in any encoding: bytes that are not UTF-8
    // become U+FFFD rather than an error.
    return json.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
}

bool WriteText(const std::string& text, std::FILE* out)
{
    // The count that fwrite returns is not needed: a short write sets the error indicator, which
    // Flushed reads.
    std::fwrite(text.data(), 1, text.size(), out);
    return Flushed(out);
}

bool WriteJson(const Json& json, std::FILE* out)
{
    return WriteText(JsonText(json), out);
}

// A swept value as the field holds it: ships are whole numbers.
Json ValueJson(SweepField field, double value)
{
    // Ships travel through a sweep as double, and 12 of them would be printed as 12.0 without the
    // cast. The cast drops a fraction, so it suits whole values only.
    return field == SweepField::Ships ? Json(static_cast<std::int64_t>(value)) : Json(value);
}

// The race and group of a sweep are indexes from 0 into the battle's table. They are not checked
// here, so the sweep must have been made for this battle.
const CGroup& SweptGroup(const CBattle& battle, const CSweep& sweep)
{
    return *battle.raceTable.races[sweep.race]->groups[sweep.group];
}

// Every race's survival and every group's average and percentiles at a value.
Json RacesJson(const CSweepPoint& point)
{
    Json races = Json::array();
    for (const CSweepPoint::Race& race : point.races) {
        Json groups = Json::array();
        for (const CSweepPoint::Group& group : race.groups)
            groups.push_back({{"number", group.number},
                              {"design", group.design},
                              {"average", group.average},
                              {"percentiles", PercentilesJson(group.p5, group.p50, group.p95)}});
        races.push_back({{"name", race.name}, {"survival", SurvivalJson(race.survival)}, {"groups", groups}});
    }
    return races;
}

} // namespace

// The result holds copies and no reference to the battle. draws is empty when the battles were not
// seeded; such a report can be printed but not merged.
CBattleReport BattleReport(const CBattle& battle, const std::optional<CSeededDraws>& draws)
{
    const CRaceTable& table = battle.raceTable;
    CBattleReport report;
    report.draws = draws;
    report.battles = table.battleCount;
    report.lengthSum = table.lengthSum;
    report.shortest = table.shortestBattle;
    report.longest = table.longestBattle;
    report.lengths = LengthDistribution(table);
    for (const auto& race : table.races) {
        CReportRace& reportRace = report.races.emplace_back();
        reportRace.name = race->name;
        reportRace.survivedBattles = race->survivedBattles;
        reportRace.shipsKept = ShipsKeptDistribution(*race, table.battleCount);
        // The members are given by position, so this list must follow the order in which
        // CReportGroup declares them. Two ints swapped here, such as minLeft and maxLeft, would
        // still compile and give wrong figures.
        for (const auto& group : race->groups)
            reportRace.groups.push_back({group->typeName, group->ships, group->driveTech, group->weaponsTech,
                                         group->shieldsTech, group->cargoTech, group->cargoType,
                                         group->cargoQuantity, EmptyMass(*group->type), group->left,
                                         group->minLeft, group->maxLeft, GroupTotals(*group),
                                         ShipsLeftDistribution(*group, table.battleCount)});
    }
    return report;
}

// Never looks at a battle, which lets MergeReports print a merged run just as WriteReport prints a
// single one.
std::string BattleReportText(const CBattleReport& report)
{
    const int battles = report.battles;
    const bool fought = battles > 0;
    Json json;
    json["report"] = "battle";
    json["version"] = kReportVersion;
    json["battles"] = battles;
    // The seed and the first battle are enough to place a share in its run: firstBattle 100 with
    // 50 battles covers the numbers 100 to 149. Merging refuses the null.
    json["seeded"] = report.draws
                         ? Json{{"seed", report.draws->seed}, {"firstBattle", report.draws->firstBattle}}
                         : Json(nullptr);
    json["lengths"] = {{"average", fought ? Json(AverageLength(report.lengthSum, battles)) : Json(nullptr)},
                       {"shortest", Nullable(fought, report.shortest)},
                       {"longest", Nullable(fought, report.longest)},
                       {"distribution", DistributionJson(report.lengths)}};
    Json races = Json::array();
    for (const CReportRace& race : report.races)
        races.push_back(RaceJson(race, battles));
    json["races"] = std::move(races);
    return JsonText(json);
}

bool WriteReport(const CBattle& battle, const std::optional<CSeededDraws>& draws, std::FILE* out)
{
    return WriteText(BattleReportText(BattleReport(battle, draws)), out);
}

// Writes 27 cells per group. The race's name and survival are repeated on each of its rows, and a
// race without groups leaves no row. Cells match headings by position alone, so a new column must
// go to the same place in both.
bool WriteReportCsv(const CBattle& battle, std::FILE* out)
{
    CCsvRow heading;
    for (const char* name : {"race",
                             "survivalProbability",
                             "survivalLow",
                             "survivalHigh",
                             "group",
                             "design",
                             "ships",
                             "driveTech",
                             "weaponsTech",
                             "shieldsTech",
                             "cargoTech",
                             "cargoType",
                             "cargoQuantity",
                             "left",
                             "battles",
                             "average",
                             "minimum",
                             "maximum",
                             "deviation",
                             "hitPercent",
                             "shieldPercent",
                             "shotsPerBattle",
                             "killsPerBattle",
                             "p5",
                             "p50",
                             "p95",
                             "standardError"})
        heading.Text(name);
    heading.Write(out);

    const int battles = battle.raceTable.battleCount;
    for (const auto& race : battle.raceTable.races) {
        // Worked out once per race because each of its rows repeats it. Without battles it stays
        // empty and the row gets three empty cells instead.
        const std::optional<CSurvival> survival =
            battles > 0 ? std::optional(RaceSurvival(*race, battles)) : std::nullopt;
        for (std::size_t g = 0; g < race->groups.size(); ++g) {
            const CGroup& group = *race->groups[g];
            CCsvRow row;
            row.Text(race->name);
            if (survival)
                row.Number(survival->probability)
                    .Number(survival->interval.low)
                    .Number(survival->interval.high);
            else
                row.Empty().Empty().Empty();
            row.Number(static_cast<int>(g) + 1).Text(group.typeName).Number(group.ships);
            row.Number(group.driveTech)
                .Number(group.weaponsTech)
                .Number(group.shieldsTech)
                .Number(group.cargoTech);
            row.Text(group.cargoType).Number(group.cargoQuantity).Number(group.left);
            const CDistribution left = ShipsLeftDistribution(group, battles);
            row.Number(left.Total());
            // Both branches must fill the same eight columns, average to killsPerBattle: four
            // figures, two rates and two counts per battle here, eight empty cells below.
            // Otherwise the percentiles would slip under the wrong headings.
            if (battles > 0) {
                const CGroupResults results = GroupResults(group, battles);
                row.Number(results.average)
                    .Number(group.minLeft)
                    .Number(group.maxLeft)
                    .Number(results.deviation);
                row.Number(results.hasHitRate ? std::optional(results.hitRate) : std::nullopt);
                row.Number(results.hasShieldRate ? std::optional(results.shieldRate) : std::nullopt);
                row.Number(results.shotsPerBattle).Number(results.killsPerBattle);
            } else {
                for (int i = 0; i < 8; ++i)
                    row.Empty();
            }
            if (left.Empty())
                row.Empty().Empty().Empty();
            else
                row.Number(left.Percentile(5)).Number(left.Percentile(50)).Number(left.Percentile(95));
            row.Number(left.HasStandardError() ? std::optional(left.StandardError()) : std::nullopt);
            row.Write(out);
        }
    }
    return Flushed(out);
}

bool WriteSweepReport(const CBattle& battle, const CSweep& sweep, const std::vector<CSweepPoint>& points,
                      std::FILE* out)
{
    Json values = Json::array();
    for (const double value : sweep.values)
        values.push_back(ValueJson(sweep.field, value));
    Json json;
    json["report"] = "sweep";
    json["version"] = kReportVersion;
    // The head tells what was varied. The group is an index from 0 in the sweep and is printed
    // from 1, as in the other reports.
    json["sweep"] = {{"race", battle.raceTable.races[sweep.race]->name},
                     {"group", sweep.group + 1},
                     {"design", SweptGroup(battle, sweep).typeName},
                     {"field", SweepFieldName(sweep.field)},
                     {"values", std::move(values)}};
    Json pointsJson = Json::array();
    for (const CSweepPoint& point : points)
        pointsJson.push_back({{"value", ValueJson(sweep.field, point.value)},
                              {"battles", point.battles},
                              {"races", RacesJson(point)}});
    json["points"] = std::move(pointsJson);
    return WriteJson(json, out);
}

// The goal and the search each name a race, and these may differ: the goal says whose outcome
// counts, the search whose group is varied.
bool WriteGoalReport(const CBattle& battle, const CGoalSearch& search, std::FILE* out)
{
    const CGoal& goal = search.Goal();
    const CGoalSearchSettings& settings = search.Settings();
    const CSweep& target = settings.target;
    const CGoalAnswer answer = search.Answer();
    Json json;
    json["report"] = "goal";
    json["version"] = kReportVersion;
    // Only a goal of the kind Keeps concerns a group; for the others goal.group is not used and
    // null is written.
    json["goal"] = {{"race", battle.raceTable.races[goal.race]->name},
                    {"kind", GoalKindName(goal.kind)},
                    {"group", goal.kind == GoalKind::Keeps ? Json(goal.group + 1) : Json(nullptr)},
                    {"threshold", goal.threshold}};
    json["search"] = {{"race", battle.raceTable.races[target.race]->name},
                      {"group", target.group + 1},
                      {"design", SweptGroup(battle, target).typeName},
                      {"field", SweepFieldName(target.field)},
                      {"step", ValueJson(target.field, settings.step)},
                      {"cap", settings.cap},
                      {"seed", settings.draws.seed}};
    // met and notMet are written only for the answers Boundary and Unclear. For the other kinds
    // null keeps a script from taking an unused value for a result.
    const bool located = answer.kind == GoalAnswerKind::Boundary || answer.kind == GoalAnswerKind::Unclear;
    json["answer"] = {{"kind", GoalAnswerKindName(answer.kind)},
                      {"text", GoalAnswerText(battle, search)},
                      {"holdsAbove", located ? Json(answer.holdsAbove) : Json(nullptr)},
                      {"met", located ? ValueJson(target.field, answer.met) : Json(nullptr)},
                      {"notMet", located ? ValueJson(target.field, answer.notMet) : Json(nullptr)}};
    Json pointsJson = Json::array();
    for (const CGoalValue& value : search.Values())
        pointsJson.push_back({{"value", ValueJson(target.field, value.value)},
                              {"battles", value.battles},
                              {"goal",
                               {{"estimate", value.estimate},
                                {"low", value.low},
                                {"high", value.high},
                                {"outcome", GoalOutcomeName(value.outcome)}}},
                              {"races", RacesJson(value.point)}});
    json["points"] = std::move(pointsJson);
    return WriteJson(json, out);
}

// The first column is headed by the name of the varied field, so the headings depend on the
// search. The goal and the answer are not in the rows; the JSON report has them.
bool WriteGoalReportCsv(const CGoalSearch& search, std::FILE* out)
{
    const SweepField field = search.Settings().target.field;
    CCsvRow heading;
    heading.Text(SweepFieldName(field));
    for (const char* name : {"battles", "estimate", "low", "high", "outcome"})
        heading.Text(name);
    heading.Write(out);
    for (const CGoalValue& value : search.Values()) {
        CCsvRow row;
        // An if and not ?:, since the type of the argument decides how Number writes it: ?: with
        // an int64 and a double would turn both into double.
        if (field == SweepField::Ships)
            row.Number(static_cast<std::int64_t>(value.value));
        else
            row.Number(value.value);
        row.Number(value.battles).Number(value.estimate).Number(value.low).Number(value.high);
        row.Text(GoalOutcomeName(value.outcome));
        row.Write(out);
    }
    return Flushed(out);
}

// Flattens value, race and group into rows: a value with two races of 3 and 2 groups gives 5 rows,
// which repeat the value, its battles and the race's survival. A race without groups gives none.
bool WriteSweepReportCsv(const CSweep& sweep, const std::vector<CSweepPoint>& points, std::FILE* out)
{
    CCsvRow heading;
    heading.Text(SweepFieldName(sweep.field)).Text("battles");
    for (const char* name : {"race", "survivalProbability", "survivalLow", "survivalHigh", "group", "design",
                             "average", "p5", "p50", "p95"})
        heading.Text(name);
    heading.Write(out);
    for (const CSweepPoint& point : points)
        for (const CSweepPoint::Race& race : point.races)
            for (const CSweepPoint::Group& group : race.groups) {
                CCsvRow row;
                // The same choice as in ValueJson, so that the value reads alike in the CSV and
                // the JSON of a sweep.
                if (sweep.field == SweepField::Ships)
                    row.Number(static_cast<std::int64_t>(point.value));
                else
                    row.Number(point.value);
                row.Number(point.battles).Text(race.name);
                row.Number(race.survival.probability)
                    .Number(race.survival.interval.low)
                    .Number(race.survival.interval.high);
                row.Number(group.number).Text(group.design).Number(group.average);
                row.Number(group.p5).Number(group.p50).Number(group.p95);
                row.Write(out);
            }
    return Flushed(out);
}
