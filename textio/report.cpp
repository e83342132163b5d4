#include "textio/report.h"

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "model/battle.h"
#include "model/exactodds.h"
#include "model/figures.h"
#include "model/shipmath.h"
#include "model/statistics.h"
#include "model/sweep.h"
#include "textio/csv.h"

namespace {

bool Flushed(std::FILE* out)
{
    return std::fflush(out) == 0 && std::ferror(out) == 0;
}

// Members in the order the documentation lists them.
using Json = nlohmann::ordered_json;

constexpr int kReportVersion = 1;

template <class T> Json Nullable(bool available, T value)
{
    return available ? Json(value) : Json(nullptr);
}

Json DistributionJson(const CDistribution& distribution)
{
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

// What the forces say of a group, the first fields of its figures.
Json GroupForcesJson(const CGroup& group, int number)
{
    Json json;
    json["number"] = number;
    json["design"] = group.typeName;
    json["ships"] = group.ships;
    json["driveTech"] = group.driveTech;
    json["weaponsTech"] = group.weaponsTech;
    json["shieldsTech"] = group.shieldsTech;
    json["cargoTech"] = group.cargoTech;
    json["cargoType"] = group.cargoType;
    json["cargoQuantity"] = group.cargoQuantity;
    return json;
}

Json GroupJson(const CGroup& group, int number, int battles)
{
    Json json = GroupForcesJson(group, number);
    json["left"] = group.left;
    const bool fought = battles > 0;
    const CGroupResults results = fought ? GroupResults(group, battles) : CGroupResults();
    json["average"] = Nullable(fought, results.average);
    json["minimum"] = Nullable(fought, group.minLeft);
    json["maximum"] = Nullable(fought, group.maxLeft);
    json["deviation"] = Nullable(fought, results.deviation);
    json["hitPercent"] = Nullable(results.hasHitRate, results.hitRate);
    json["shieldPercent"] = Nullable(results.hasShieldRate, results.shieldRate);
    json["shotsPerBattle"] = Nullable(fought, results.shotsPerBattle);
    json["killsPerBattle"] = Nullable(fought, results.killsPerBattle);
    const CDistribution left = ShipsLeftDistribution(group, battles);
    json["battles"] = left.Total();
    json["percentiles"] = left.Empty()
                              ? Json(nullptr)
                              : PercentilesJson(left.Percentile(5), left.Percentile(50), left.Percentile(95));
    json["standardError"] = left.HasStandardError() ? Json(left.StandardError()) : Json(nullptr);
    json["distribution"] = DistributionJson(left);
    return json;
}

Json RaceJson(const CRace& race, int battles)
{
    const bool fought = battles > 0;
    const CRaceResults results = RaceResults(race, battles);
    Json json;
    json["name"] = race.name;
    json["survivedBattles"] = race.survivedBattles;
    json["survivalPercent"] = Nullable(fought, results.survival);
    json["survival"] = fought ? SurvivalJson(RaceSurvival(race, battles)) : Json(nullptr);
    json["initialShips"] = results.initialShips;
    json["initialMass"] = results.initialMass;
    json["shipsLeft"] = Nullable(fought, results.shipsLeft);
    json["shipsLeftPercent"] = Nullable(results.hasShipsLeftPercent, results.shipsLeftPercent);
    json["massLeft"] = Nullable(fought, results.massLeft);
    json["massLeftPercent"] = Nullable(results.hasMassLeftPercent, results.massLeftPercent);
    json["shipsKept"] = DistributionJson(ShipsKeptDistribution(race, battles));
    Json groups = Json::array();
    for (std::size_t g = 0; g < race.groups.size(); ++g)
        groups.push_back(GroupJson(*race.groups[g], static_cast<int>(g) + 1, battles));
    json["groups"] = std::move(groups);
    return json;
}

// A swept value as the field holds it: ships are whole numbers.
Json ValueJson(SweepField field, double value)
{
    return field == SweepField::Ships ? Json(static_cast<std::int64_t>(value)) : Json(value);
}

bool WriteJson(const Json& json, std::FILE* out)
{
    // Names come from files and may be in any encoding: bytes that are not UTF-8
    // become U+FFFD rather than an error.
    const std::string text = json.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
    std::fwrite(text.data(), 1, text.size(), out);
    return Flushed(out);
}

const CGroup& SweptGroup(const CBattle& battle, const CSweep& sweep)
{
    return *battle.raceTable.races[sweep.race]->groups[sweep.group];
}

} // namespace

bool WriteReport(const CBattle& battle, std::FILE* out)
{
    const CRaceTable& table = battle.raceTable;
    const int battles = table.battleCount;
    const bool fought = battles > 0;
    Json json;
    json["report"] = "battle";
    json["version"] = kReportVersion;
    json["battles"] = battles;
    json["lengths"] = {{"average", fought ? Json(AverageLength(table)) : Json(nullptr)},
                       {"shortest", Nullable(fought, table.shortestBattle)},
                       {"longest", Nullable(fought, table.longestBattle)},
                       {"distribution", DistributionJson(LengthDistribution(table))}};
    Json races = Json::array();
    for (const auto& race : table.races)
        races.push_back(RaceJson(*race, battles));
    json["races"] = std::move(races);
    return WriteJson(json, out);
}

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
    json["sweep"] = {{"race", battle.raceTable.races[sweep.race]->name},
                     {"group", sweep.group + 1},
                     {"design", SweptGroup(battle, sweep).typeName},
                     {"field", SweepFieldName(sweep.field)},
                     {"values", std::move(values)}};
    Json pointsJson = Json::array();
    for (const CSweepPoint& point : points) {
        Json races = Json::array();
        for (const CSweepPoint::Race& race : point.races) {
            Json groups = Json::array();
            for (const CSweepPoint::Group& group : race.groups)
                groups.push_back({{"number", group.number},
                                  {"design", group.design},
                                  {"average", group.average},
                                  {"percentiles", PercentilesJson(group.p5, group.p50, group.p95)}});
            races.push_back(
                {{"name", race.name}, {"survival", SurvivalJson(race.survival)}, {"groups", groups}});
        }
        pointsJson.push_back(
            {{"value", ValueJson(sweep.field, point.value)}, {"battles", point.battles}, {"races", races}});
    }
    json["points"] = std::move(pointsJson);
    return WriteJson(json, out);
}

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

namespace {

Json OddsJson(const COddsDistribution& distribution)
{
    Json entries = Json::array();
    for (const COddsDistribution::Entry& entry : distribution.Entries())
        entries.push_back({{"value", entry.value}, {"probability", entry.probability}});
    return entries;
}

template <class T> Json Share(T part, T whole)
{
    return whole != 0 ? Json(static_cast<double>(part) * 100.0 / static_cast<double>(whole)) : Json(nullptr);
}

Json ExactGroupJson(const CGroup& group, int number, const CExactGroupOdds& odds)
{
    const COddsDistribution& left = odds.left;
    Json json = GroupForcesJson(group, number);
    json["average"] = left.Mean();
    json["minimum"] = left.Smallest();
    json["maximum"] = left.Largest();
    json["deviation"] = left.Deviation();
    json["hitPercent"] = Share(odds.kills, odds.shotsFired);
    json["shieldPercent"] = Share(odds.shieldsHeld, odds.shotsTaken);
    json["shotsPerBattle"] = odds.shotsFired;
    json["killsPerBattle"] = odds.kills;
    json["percentiles"] = PercentilesJson(left.Percentile(5), left.Percentile(50), left.Percentile(95));
    json["standardError"] = 0;
    json["distribution"] = OddsJson(left);
    return json;
}

Json ExactRaceJson(const CRace& race, const CExactRaceOdds& odds, double errorBound)
{
    std::int64_t initialShips = 0;
    double initialMass = 0;
    double shipsLeft = 0;
    double massLeft = 0;
    Json groups = Json::array();
    for (std::size_t g = 0; g < race.groups.size(); ++g) {
        const CGroup& group = *race.groups[g];
        const double mass = EmptyMass(*group.type);
        const double average = odds.groups[g].left.Mean();
        initialShips += group.ships;
        initialMass += group.ships * mass;
        shipsLeft += average;
        massLeft += average * mass;
        groups.push_back(ExactGroupJson(group, static_cast<int>(g) + 1, odds.groups[g]));
    }
    Json json;
    json["name"] = race.name;
    json["survivalPercent"] = odds.survival * 100;
    // The true probability lies within the bound above the one computed.
    json["survival"] = {{"probability", odds.survival},
                        {"low", odds.survival},
                        {"high", std::min(1.0, odds.survival + errorBound)}};
    json["initialShips"] = initialShips;
    json["initialMass"] = initialMass;
    json["shipsLeft"] = shipsLeft;
    json["shipsLeftPercent"] = Share(shipsLeft, static_cast<double>(initialShips));
    json["massLeft"] = massLeft;
    json["massLeftPercent"] = Share(massLeft, initialMass);
    json["shipsKept"] = OddsJson(odds.kept);
    json["groups"] = std::move(groups);
    return json;
}

} // namespace

bool WriteExactReport(const CBattle& battle, const CExactOdds& odds, std::FILE* out)
{
    const COddsDistribution& lengths = odds.lengths;
    Json json;
    json["report"] = "battle";
    json["version"] = kReportVersion;
    json["exact"] = true;
    json["errorBound"] = odds.errorBound;
    json["states"] = odds.peakStates;
    json["lengths"] = {{"average", lengths.Mean()},
                       {"shortest", lengths.Smallest()},
                       {"longest", lengths.Largest()},
                       {"distribution", OddsJson(lengths)}};
    Json races = Json::array();
    for (std::size_t r = 0; r < battle.raceTable.races.size(); ++r)
        races.push_back(ExactRaceJson(*battle.raceTable.races[r], odds.races[r], odds.errorBound));
    json["races"] = std::move(races);
    return WriteJson(json, out);
}
