#include "textio/report.h"

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <type_traits>
#include <variant>

#include "model/battle.h"
#include "model/exactodds.h"
#include "model/figures.h"
#include "model/shipmath.h"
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

// A cell of a group's row: a number, a text or nothing (null in JSON, empty in CSV).
using Cell = std::variant<std::monostate, std::int64_t, double, std::string>;

template <class T> Cell When(bool available, T value)
{
    return available ? Cell(value) : Cell();
}

struct CGroupColumn {
    const char* name;
    Cell (*value)(const CGroup& group, const CGroupFigures& figures);
};

// The group's columns that the JSON and the CSV share, in their order: the forces,
// then, after its ships left of the last battle, the figures of the battles it fought.
constexpr CGroupColumn kForcesColumns[] = {
    {"design", [](const CGroup& g, const CGroupFigures&) { return Cell(g.typeName); }},
    {"ships", [](const CGroup& g, const CGroupFigures&) { return Cell(std::int64_t{g.ships}); }},
    {"driveTech", [](const CGroup& g, const CGroupFigures&) { return Cell(g.driveTech); }},
    {"weaponsTech", [](const CGroup& g, const CGroupFigures&) { return Cell(g.weaponsTech); }},
    {"shieldsTech", [](const CGroup& g, const CGroupFigures&) { return Cell(g.shieldsTech); }},
    {"cargoTech", [](const CGroup& g, const CGroupFigures&) { return Cell(g.cargoTech); }},
    {"cargoType", [](const CGroup& g, const CGroupFigures&) { return Cell(g.cargoType); }},
    {"cargoQuantity", [](const CGroup& g, const CGroupFigures&) { return Cell(g.cargoQuantity); }},
};
constexpr CGroupColumn kFiguresColumns[] = {
    {"average", [](const CGroup&, const CGroupFigures& f) { return When(f.fought, f.average); }},
    {"minimum",
     [](const CGroup&, const CGroupFigures& f) { return When(f.fought, std::int64_t{f.minLeft}); }},
    {"maximum",
     [](const CGroup&, const CGroupFigures& f) { return When(f.fought, std::int64_t{f.maxLeft}); }},
    {"deviation", [](const CGroup&, const CGroupFigures& f) { return When(f.fought, f.deviation); }},
    {"hitPercent", [](const CGroup&, const CGroupFigures& f) { return When(f.hasHitRate, f.hitRate); }},
    {"shieldPercent",
     [](const CGroup&, const CGroupFigures& f) { return When(f.hasShieldRate, f.shieldRate); }},
    {"shotsPerBattle",
     [](const CGroup&, const CGroupFigures& f) { return When(f.fought, f.shotsPerBattle); }},
    {"killsPerBattle",
     [](const CGroup&, const CGroupFigures& f) { return When(f.fought, f.killsPerBattle); }},
};

Json CellJson(const Cell& cell)
{
    return std::visit(
        [](const auto& value) -> Json {
            if constexpr (std::is_same_v<std::decay_t<decltype(value)>, std::monostate>)
                return Json(nullptr);
            else
                return Json(value);
        },
        cell);
}

void AddCell(CCsvRow& row, const Cell& cell)
{
    std::visit(
        [&row](const auto& value) {
            using T = std::decay_t<decltype(value)>;
            if constexpr (std::is_same_v<T, std::monostate>)
                row.Empty();
            else if constexpr (std::is_same_v<T, std::string>)
                row.Text(value);
            else
                row.Number(value);
        },
        cell);
}

// What the forces say of a group, the first fields of its figures.
Json GroupForcesJson(const CGroup& group, int number)
{
    Json json;
    json["number"] = number;
    for (const CGroupColumn& column : kForcesColumns)
        json[column.name] = CellJson(column.value(group, CGroupFigures()));
    return json;
}

Json GroupJson(const CGroup& group, const CGroupFigures& figures, int number)
{
    Json json = GroupForcesJson(group, number);
    json["left"] = figures.left;
    for (const CGroupColumn& column : kFiguresColumns)
        json[column.name] = CellJson(column.value(group, figures));
    const CDistribution& left = figures.shipsLeft;
    json["battles"] = left.Total();
    json["percentiles"] = left.Empty()
                              ? Json(nullptr)
                              : PercentilesJson(left.Percentile(5), left.Percentile(50), left.Percentile(95));
    json["standardError"] = left.HasStandardError() ? Json(left.StandardError()) : Json(nullptr);
    json["distribution"] = DistributionJson(left);
    return json;
}

Json RaceJson(const CRace& race, const CRaceFigures& figures)
{
    const bool fought = figures.fought;
    Json json;
    json["name"] = race.name;
    json["survivedBattles"] = figures.survivedBattles;
    json["survivalPercent"] = Nullable(fought, figures.survivalPercent);
    json["survival"] = fought ? SurvivalJson(figures.survival) : Json(nullptr);
    json["initialShips"] = figures.initialShips;
    json["initialMass"] = figures.initialMass;
    json["shipsLeft"] = Nullable(fought, figures.shipsLeft);
    json["shipsLeftPercent"] = Nullable(figures.hasShipsLeftPercent, figures.shipsLeftPercent);
    json["massLeft"] = Nullable(fought, figures.massLeft);
    json["massLeftPercent"] = Nullable(figures.hasMassLeftPercent, figures.massLeftPercent);
    json["shipsKept"] = DistributionJson(figures.shipsKept);
    Json groups = Json::array();
    for (std::size_t g = 0; g < race.groups.size(); ++g)
        groups.push_back(GroupJson(*race.groups[g], figures.groups[g], static_cast<int>(g) + 1));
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
    return *battle.Races().races[sweep.race]->groups[sweep.group];
}

} // namespace

bool WriteReport(const CBattle& battle, std::FILE* out)
{
    const CBattleFigures figures = BattleFigures(battle);
    const bool fought = figures.fought;
    Json json;
    json["report"] = "battle";
    json["version"] = kReportVersion;
    json["battles"] = figures.battles;
    json["lengths"] = {{"average", Nullable(fought, figures.averageLength)},
                       {"shortest", Nullable(fought, figures.shortestBattle)},
                       {"longest", Nullable(fought, figures.longestBattle)},
                       {"distribution", DistributionJson(figures.lengths)}};
    Json races = Json::array();
    const CRaceTable& table = battle.Races();
    for (int r = 0; r < table.raceCount; ++r)
        races.push_back(RaceJson(*table.races[r], figures.races[r]));
    json["races"] = std::move(races);
    return WriteJson(json, out);
}

bool WriteReportCsv(const CBattle& battle, std::FILE* out)
{
    CCsvRow heading;
    for (const char* name : {"race", "survivalProbability", "survivalLow", "survivalHigh", "group"})
        heading.Text(name);
    for (const CGroupColumn& column : kForcesColumns)
        heading.Text(column.name);
    heading.Text("left").Text("battles");
    for (const CGroupColumn& column : kFiguresColumns)
        heading.Text(column.name);
    for (const char* name : {"p5", "p50", "p95", "standardError"})
        heading.Text(name);
    heading.Write(out);

    const CBattleFigures figures = BattleFigures(battle);
    const CRaceTable& table = battle.Races();
    for (int r = 0; r < table.raceCount; ++r) {
        const CRace& race = *table.races[r];
        const CRaceFigures& raceFigures = figures.races[r];
        for (std::size_t g = 0; g < race.groups.size(); ++g) {
            const CGroup& group = *race.groups[g];
            const CGroupFigures& groupFigures = raceFigures.groups[g];
            CCsvRow row;
            row.Text(race.name);
            if (raceFigures.fought)
                row.Number(raceFigures.survival.probability)
                    .Number(raceFigures.survival.interval.low)
                    .Number(raceFigures.survival.interval.high);
            else
                row.Empty().Empty().Empty();
            row.Number(static_cast<int>(g) + 1);
            for (const CGroupColumn& column : kForcesColumns)
                AddCell(row, column.value(group, groupFigures));
            row.Number(groupFigures.left);
            const CDistribution& left = groupFigures.shipsLeft;
            row.Number(left.Total());
            for (const CGroupColumn& column : kFiguresColumns)
                AddCell(row, column.value(group, groupFigures));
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
    json["sweep"] = {{"race", battle.Races().races[sweep.race]->name},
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
    for (std::size_t r = 0; r < battle.Races().races.size(); ++r)
        races.push_back(ExactRaceJson(*battle.Races().races[r], odds.races[r], odds.errorBound));
    json["races"] = std::move(races);
    return WriteJson(json, out);
}
