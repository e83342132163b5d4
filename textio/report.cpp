/*
 * Turns battles, sweeps, goal searches and exact odds into JSON and CSV on a stdio stream. A
 * battle is first taken into a CBattleReport, from which StatisticsFigures derives the figures;
 * forces, statistics and figures are then walked side by side by race and group index, so their
 * order must agree. Tables of named columns feed both formats and keep names and order the same.
 * The JSON functions build a tree, turn it into text with JsonText, which empties the tree, and
 * write the text in one go. The writers return whether the stream took everything.
 */
#include "textio/report.h"

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <type_traits>
#include <variant>

#include "analysis/exactodds.h"
#include "analysis/goalsearch.h"
#include "analysis/sweep.h"
#include "battle/battle.h"
#include "forces/shipmath.h"
#include "results/figures.h"
#include "textio/csv.h"
#include "textio/goaltext.h"
#include "textio/jsonmemory.h"

namespace {

// The writers ignore the results of single writes and rely on this at the end. fflush brings out
// errors that show when buffered bytes leave, such as a full disk, and ferror catches an earlier
// failed write, since a stream's error flag stays set until it is cleared.
bool Flushed(std::FILE* out)
{
    return std::fflush(out) == 0 && std::ferror(out) == 0;
}

// Members in the order the documentation lists them.
using Json = nlohmann::ordered_json;

// Written as the version of the battle, sweep, goal and exact reports alike, so a change to it
// shows in four formats.
constexpr int kReportVersion = 1;

// The caller evaluates value even when it is not available, so reading it must be harmless in that
// case too.
template <class T> Json Nullable(bool available, T value)
{
    return available ? Json(value) : Json(nullptr);
}

Json DistributionJson(const CDistribution& distribution)
{
    // Starting from an explicit array makes a distribution without entries come out as [] rather
    // than null.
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

// The counterpart of Nullable for cells. Callers that pass whole numbers convert them to
// std::int64_t first, which names the variant's alternative outright.
template <class T> Cell When(bool available, T value)
{
    return available ? Cell(value) : Cell();
}

// A swept value as the field holds it: ships are whole numbers.
Cell ValueCell(SweepField field, double value)
{
    // The cast changes how the number prints: 25 ships come out in JSON as 25, where the double
    // would give 25.0. It would cut off a fraction, so values of the ships field must be whole.
    return field == SweepField::Ships ? Cell(static_cast<std::int64_t>(value)) : Cell(value);
}

// A plain function pointer is enough because the lambdas in the tables capture nothing, and it
// lets the tables be constexpr.
struct CForcesColumn {
    const char* name;
    Cell (*value)(const CReportGroup& group);
};
// Kept apart from CForcesColumn because its values come from the computed figures, while the
// forces are known before a battle is fought.
struct CFiguresColumn {
    const char* name;
    Cell (*value)(const CGroupFigures& figures);
};

// The group's columns that the JSON and the CSV share, in their order: the forces,
// then, after its ships left of the last battle, the figures of the battles it fought.
constexpr CForcesColumn kForcesColumns[] = {
    {"design", [](const CReportGroup& g) { return Cell(g.design); }},
    {"ships", [](const CReportGroup& g) { return Cell(std::int64_t{g.ships}); }},
    {"driveTech", [](const CReportGroup& g) { return Cell(g.driveTech); }},
    {"weaponsTech", [](const CReportGroup& g) { return Cell(g.weaponsTech); }},
    {"shieldsTech", [](const CReportGroup& g) { return Cell(g.shieldsTech); }},
    {"cargoTech", [](const CReportGroup& g) { return Cell(g.cargoTech); }},
    {"cargoType", [](const CReportGroup& g) { return Cell(g.cargoType); }},
    {"cargoQuantity", [](const CReportGroup& g) { return Cell(g.cargoQuantity); }},
};
// Adding or moving an entry changes the JSON members and the CSV heading and rows together. The
// two rates have conditions of their own, so they can be null while the averages beside them are
// numbers.
constexpr CFiguresColumn kFiguresColumns[] = {
    {"average", [](const CGroupFigures& f) { return When(f.fought, f.average); }},
    {"minimum", [](const CGroupFigures& f) { return When(f.fought, std::int64_t{f.minLeft}); }},
    {"maximum", [](const CGroupFigures& f) { return When(f.fought, std::int64_t{f.maxLeft}); }},
    {"deviation", [](const CGroupFigures& f) { return When(f.fought, f.deviation); }},
    {"hitPercent", [](const CGroupFigures& f) { return When(f.hasHitRate, f.hitRate); }},
    {"shieldPercent", [](const CGroupFigures& f) { return When(f.hasShieldRate, f.shieldRate); }},
    {"shotsPerBattle", [](const CGroupFigures& f) { return When(f.fought, f.shotsPerBattle); }},
    {"killsPerBattle", [](const CGroupFigures& f) { return When(f.fought, f.killsPerBattle); }},
};
// The figures that the JSON and the CSV place apart from those above, each in its own
// place: the ships left of the last battle, the battles fought, the nearest-rank
// percentiles of the ships left (an object in JSON) and the standard error of their mean.
constexpr CFiguresColumn kLeftColumn = {"left",
                                        [](const CGroupFigures& f) { return Cell(std::int64_t{f.left}); }};
// Like the ships left, this has no condition, so it stays a number where other figures are null.
constexpr CFiguresColumn kBattlesColumn = {"battles",
                                           [](const CGroupFigures& f) { return Cell(f.shipsLeft.Total()); }};
// The percentage is a template argument because the column table holds plain function pointers,
// which cannot carry a value along. By nearest rank, ten battles give p5 as the smallest result,
// p50 as the fifth and p95 as the tenth.
template <int Percent> Cell PercentileCell(const CGroupFigures& f)
{
    // Without a battle there is no rank to pick, so the distribution is asked only when it has
    // entries.
    return f.shipsLeft.Empty() ? Cell() : Cell(f.shipsLeft.Percentile(Percent));
}
constexpr CFiguresColumn kPercentileColumns[] = {
    {"p5", PercentileCell<5>}, {"p50", PercentileCell<50>}, {"p95", PercentileCell<95>}};
// Has its own test rather than Empty, so a group can have percentiles and still no standard error.
Cell StandardErrorCell(const CGroupFigures& f)
{
    return f.shipsLeft.HasStandardError() ? Cell(f.shipsLeft.StandardError()) : Cell();
}
constexpr CFiguresColumn kStandardErrorColumn = {"standardError", StandardErrorCell};

Json CellJson(const Cell& cell)
{
    // std::visit needs one return type for every alternative, hence the explicit Json. The empty
    // alternative is picked out at compile time because a monostate has no JSON form of its own.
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
            // An empty value still takes up its cell; leaving it out would shift the rest of the
            // row under the wrong headings. Both number types go through the last branch.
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
Json GroupForcesJson(const CReportGroup& group, int number)
{
    // The caller passes the number counted from 1. GroupJson and ExactGroupJson both start from
    // this object, so sampled and exact reports open a group with the same members.
    Json json;
    json["number"] = number;
    for (const CForcesColumn& column : kForcesColumns)
        json[column.name] = CellJson(column.value(group));
    return json;
}

// Joins three sources for one group: its forces, the raw counts of the statistics and the figures
// derived from them. All three must belong to the same race and group index.
Json GroupJson(const CReportGroup& group, const CGroupStatistics& statistics, const CGroupFigures& figures,
               int number)
{
    Json json = GroupForcesJson(group, number);
    // Assigning a new name appends it to the ordered object, so the order of the calls below is
    // the order of the members in the text.
    const auto add = [&json, &figures](const CFiguresColumn& column) {
        json[column.name] = CellJson(column.value(figures));
    };
    json["emptyMass"] = group.emptyMass;
    add(kLeftColumn);
    for (const CFiguresColumn& column : kFiguresColumns)
        add(column);
    json["shotsFired"] = statistics.shotsFired;
    json["kills"] = statistics.kills;
    json["shotsTaken"] = statistics.shotsTaken;
    json["shieldsHeld"] = statistics.shieldsHeld;
    add(kBattlesColumn);
    Json percentiles;
    for (const CFiguresColumn& column : kPercentileColumns)
        percentiles[column.name] = CellJson(column.value(figures));
    // With no battles the object would hold three nulls, so it is replaced by a single null; the
    // CSV keeps three empty cells instead.
    json["percentiles"] = figures.shipsLeft.Empty() ? Json(nullptr) : std::move(percentiles);
    add(kStandardErrorColumn);
    json["distribution"] = DistributionJson(figures.shipsLeft);
    return json;
}

Json RaceJson(const CReportRace& race, const CRaceStatistics& statistics, const CRaceFigures& figures)
{
    // Before the first battle the chances and averages are null, while the initial ships and mass,
    // which need no battle, are still numbers. The two percentages of what is left have flags of
    // their own.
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
    // The three group lists are indexed together without a check, so statistics and figures need
    // an entry for each group of the race. Index 0 is written as number 1.
    for (std::size_t g = 0; g < race.groups.size(); ++g)
        groups.push_back(
            GroupJson(race.groups[g], statistics.groups[g], figures.groups[g], static_cast<int>(g) + 1));
    // Moved rather than copied, as this subtree holds the distributions of the race's groups.
    json["groups"] = std::move(groups);
    return json;
}

// The text of the report's tree, which it empties: the largest tree is freed with the
// text held, when memory may be short (textio/jsonmemory.h).
std::string JsonText(Json& json)
{
    // Its destructor runs after the returned string is built, so the dump still sees the whole
    // tree. The caller's json must not be used for its content afterwards.
    const CEmptiedAtEnd<Json> emptied(json);
    // Names come from files and may be in any encoding: bytes that are not UTF-8
    // become U+FFFD rather than an error.
    return json.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
}

bool WriteText(const std::string& text, std::FILE* out)
{
    // The count written is not looked at: a short write sets the stream's error flag, which
    // Flushed reads.
    std::fwrite(text.data(), 1, text.size(), out);
    return Flushed(out);
}

// Takes the tree by a reference that is not const because JsonText empties it, so this has to be
// the last step of a report.
bool WriteJson(Json& json, std::FILE* out)
{
    return WriteText(JsonText(json), out);
}

Json ValueJson(SweepField field, double value)
{
    return CellJson(ValueCell(field, value));
}

const CGroup& SweptGroup(const CBattle& battle, const CSweep& sweep)
{
    // The indexes count from 0 and are not checked here; the sweep must belong to this battle.
    return *battle.Races().races[sweep.race]->groups[sweep.group];
}

// Every race's survival and every group's average and percentiles at a value.
Json RacesJson(const CSweepPoint& point)
{
    // Serves the points of both sweeps and goal searches. The group's number is taken from the
    // point as it stands, not counted in the loop.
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

std::vector<std::vector<CGroupSize>> Sizes(const CBattleReport& report)
{
    std::vector<std::vector<CGroupSize>> sizes;
    for (const CReportRace& race : report.races) {
        // A race without groups still gets its empty list, so index r here remains race r of the
        // report and of its statistics.
        std::vector<CGroupSize>& groups = sizes.emplace_back();
        for (const CReportGroup& group : race.groups)
            groups.push_back({group.ships, group.emptyMass});
    }
    return sizes;
}

} // namespace

CBattleReport BattleReport(const CBattle& battle, const std::optional<CSeededDraws>& draws)
{
    CBattleReport report;
    report.draws = draws;
    for (const auto& race : battle.Races().races) {
        CReportRace& reportRace = report.races.emplace_back();
        reportRace.name = race->name;
        // The values are listed in the order of CReportGroup's members, so a change there must be
        // followed here. The design pointer is dereferenced for the empty mass, so a group must
        // have its design set.
        for (const auto& group : race->groups)
            reportRace.groups.push_back({group->typeName, group->ships, group->driveTech, group->weaponsTech,
                                         group->shieldsTech, group->cargoTech, group->cargoType,
                                         group->cargoQuantity, EmptyMass(*group->type)});
    }
    // Taken from the same battle in the same call, which is what makes the race and group indexes
    // of forces and statistics match.
    report.statistics = battle.Statistics();
    return report;
}

std::string BattleReportText(const CBattleReport& report)
{
    // Declared before the tree so that it is destroyed after it; the other JSON functions keep the
    // same order.
    const CJsonMemory memory;
    const CBattleFigures figures = StatisticsFigures(report.statistics, Sizes(report));
    const bool fought = figures.fought;
    Json json;
    json["report"] = "battle";
    json["version"] = kReportVersion;
    json["battles"] = figures.battles;
    // A battle run without seeded draws says null here; otherwise the member is an object with the
    // seed and the first battle.
    json["seeded"] = report.draws
                         ? Json{{"seed", report.draws->seed}, {"firstBattle", report.draws->firstBattle}}
                         : Json(nullptr);
    // The three lengths turn null when nothing was fought, but the distribution remains an array.
    json["lengths"] = {{"average", Nullable(fought, figures.averageLength)},
                       {"shortest", Nullable(fought, figures.shortestBattle)},
                       {"longest", Nullable(fought, figures.longestBattle)},
                       {"distribution", DistributionJson(figures.lengths)}};
    Json races = Json::array();
    for (std::size_t r = 0; r < report.races.size(); ++r)
        races.push_back(RaceJson(report.races[r], report.statistics.races[r], figures.races[r]));
    json["races"] = std::move(races);
    return JsonText(json);
}

bool WriteReport(const CBattle& battle, const std::optional<CSeededDraws>& draws, std::FILE* out)
{
    return WriteText(BattleReportText(BattleReport(battle, draws)), out);
}

// Writes a heading and then one row for each group, repeating the race's name and survival on it,
// so a race without groups has no row.
bool WriteReportCsv(const CBattle& battle, std::FILE* out)
{
    // The heading and the rows below are built in two places and must keep the same order: 5
    // fields of race and group number, 8 of forces, ships left and battles, 8 figures, 3
    // percentiles and the standard error, 27 columns together.
    CCsvRow heading;
    for (const char* name : {"race", "survivalProbability", "survivalLow", "survivalHigh", "group"})
        heading.Text(name);
    for (const CForcesColumn& column : kForcesColumns)
        heading.Text(column.name);
    heading.Text(kLeftColumn.name).Text(kBattlesColumn.name);
    for (const CFiguresColumn& column : kFiguresColumns)
        heading.Text(column.name);
    for (const CFiguresColumn& column : kPercentileColumns)
        heading.Text(column.name);
    heading.Text(kStandardErrorColumn.name);
    heading.Write(out);

    // The CSV has no column for the seed, so no draws are passed on.
    const CBattleReport report = BattleReport(battle, std::nullopt);
    const CBattleFigures figures = StatisticsFigures(report.statistics, Sizes(report));
    for (std::size_t r = 0; r < report.races.size(); ++r) {
        const CReportRace& race = report.races[r];
        const CRaceFigures& raceFigures = figures.races[r];
        for (std::size_t g = 0; g < race.groups.size(); ++g) {
            const CGroupFigures& groupFigures = raceFigures.groups[g];
            CCsvRow row;
            row.Text(race.name);
            // Both branches fill exactly three cells, which keeps the group number in the fifth
            // column.
            if (raceFigures.fought)
                row.Number(raceFigures.survival.probability)
                    .Number(raceFigures.survival.interval.low)
                    .Number(raceFigures.survival.interval.high);
            else
                row.Empty().Empty().Empty();
            row.Number(static_cast<int>(g) + 1);
            for (const CForcesColumn& column : kForcesColumns)
                AddCell(row, column.value(race.groups[g]));
            AddCell(row, kLeftColumn.value(groupFigures));
            AddCell(row, kBattlesColumn.value(groupFigures));
            for (const CFiguresColumn& column : kFiguresColumns)
                AddCell(row, column.value(groupFigures));
            for (const CFiguresColumn& column : kPercentileColumns)
                AddCell(row, column.value(groupFigures));
            AddCell(row, kStandardErrorColumn.value(groupFigures));
            row.Write(out);
        }
    }
    return Flushed(out);
}

bool WriteSweepReport(const CBattle& battle, const CSweep& sweep, const std::vector<CSweepPoint>& points,
                      std::FILE* out)
{
    const CJsonMemory memory;
    Json values = Json::array();
    // Lists the values the sweep was asked for. They are independent of the points, so a sweep
    // with fewer points than values still shows its full plan.
    for (const double value : sweep.values)
        values.push_back(ValueJson(sweep.field, value));
    Json json;
    json["report"] = "sweep";
    json["version"] = kReportVersion;
    // Group indexes count from 0 in the sweep and from 1 in the report, as in the battle report:
    // index 2 is written as group 3.
    json["sweep"] = {{"race", battle.Races().races[sweep.race]->name},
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

bool WriteGoalReport(const CBattle& battle, const CGoalSearch& search, std::FILE* out)
{
    const CJsonMemory memory;
    const CGoal& goal = search.Goal();
    const CGoalSearchSettings& settings = search.Settings();
    const CSweep& target = settings.target;
    const CGoalAnswer answer = search.Answer();
    Json json;
    json["report"] = "goal";
    json["version"] = kReportVersion;
    // A goal concerns one group only for the kind Keeps; for other kinds its group index means
    // nothing and is written as null.
    json["goal"] = {{"race", battle.Races().races[goal.race]->name},
                    {"kind", GoalKindName(goal.kind)},
                    {"group", goal.kind == GoalKind::Keeps ? Json(goal.group + 1) : Json(nullptr)},
                    {"threshold", goal.threshold}};
    // The group varied by the search is separate from the goal's race and group, so the two
    // objects may name different races. The step goes through ValueJson and so prints as a whole
    // number for ships.
    json["search"] = {{"race", battle.Races().races[target.race]->name},
                      {"group", target.group + 1},
                      {"design", SweptGroup(battle, target).typeName},
                      {"field", SweepFieldName(target.field)},
                      {"step", ValueJson(target.field, settings.step)},
                      {"cap", settings.cap},
                      {"seed", settings.draws.seed}};
    // Only these two kinds of answer come with a pair of neighbouring values. For the others
    // holdsAbove, met and notMet are null rather than whatever the answer's fields hold.
    const bool located = answer.kind == GoalAnswerKind::Boundary || answer.kind == GoalAnswerKind::Unclear;
    json["answer"] = {{"kind", GoalAnswerKindName(answer.kind)},
                      {"text", GoalAnswerText(battle, search)},
                      {"holdsAbove", located ? Json(answer.holdsAbove) : Json(nullptr)},
                      {"met", located ? ValueJson(target.field, answer.met) : Json(nullptr)},
                      {"notMet", located ? ValueJson(target.field, answer.notMet) : Json(nullptr)}};
    Json pointsJson = Json::array();
    // Gives the goal's estimate with its interval and outcome at each value tried, next to the
    // same race figures a sweep would show.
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

bool WriteGoalReportCsv(SweepField field, const std::vector<CGoalValue>& values, std::FILE* out)
{
    CCsvRow heading;
    // The first column is named after the field that was varied, so the heading differs from one
    // search to another. With no values the heading is still written.
    heading.Text(SweepFieldName(field));
    for (const char* name : {"battles", "estimate", "low", "high", "outcome"})
        heading.Text(name);
    heading.Write(out);
    for (const CGoalValue& value : values) {
        CCsvRow row;
        // Goes through ValueCell so that ships print as whole numbers here as they do in the JSON.
        AddCell(row, ValueCell(field, value.value));
        row.Number(value.battles).Number(value.estimate).Number(value.low).Number(value.high);
        row.Text(GoalOutcomeName(value.outcome));
        row.Write(out);
    }
    return Flushed(out);
}

bool WriteSweepReportCsv(const CSweep& sweep, const std::vector<CSweepPoint>& points, std::FILE* out)
{
    CCsvRow heading;
    heading.Text(SweepFieldName(sweep.field)).Text("battles");
    for (const char* name : {"race", "survivalProbability", "survivalLow", "survivalHigh", "group", "design",
                             "average", "p5", "p50", "p95"})
        heading.Text(name);
    heading.Write(out);
    // One row for each group at each point: 3 points with 2 races of 4 groups each give 24 rows.
    // The point's and the race's fields repeat on them, so a row can be read by itself.
    for (const CSweepPoint& point : points)
        for (const CSweepPoint::Race& race : point.races)
            for (const CSweepPoint::Group& group : race.groups) {
                CCsvRow row;
                AddCell(row, ValueCell(sweep.field, point.value));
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
    // The same shape as DistributionJson, but with a probability where that has a count of
    // battles.
    Json entries = Json::array();
    for (const COddsDistribution::Entry& entry : distribution.Entries())
        entries.push_back({{"value", entry.value}, {"probability", entry.probability}});
    return entries;
}

template <class T> Json Share(T part, T whole)
{
    // The conversion comes before the division, so whole numbers keep their fraction: 1 of 8 gives
    // 12.5. A whole of 0 has no share and gives null, which also avoids dividing by zero.
    return whole != 0 ? Json(static_cast<double>(part) * 100.0 / static_cast<double>(whole)) : Json(nullptr);
}

// Uses the member names of GroupJson where the exact result has the same figure, and omits what
// belongs to fought battles: the raw counts, the number of battles and the ships left of the last
// one.
Json ExactGroupJson(const CReportGroup& group, int number, const CExactGroupOdds& odds)
{
    const COddsDistribution& left = odds.left;
    Json json = GroupForcesJson(group, number);
    json["average"] = left.Mean();
    json["minimum"] = left.Smallest();
    json["maximum"] = left.Largest();
    json["deviation"] = left.Deviation();
    json["hitPercent"] = Share(odds.kills, odds.shotsFired);
    json["shieldPercent"] = Share(odds.shieldsHeld, odds.shotsTaken);
    // The odds hold expected amounts for one battle, so they are written without dividing by a
    // number of battles.
    json["shotsPerBattle"] = odds.shotsFired;
    json["killsPerBattle"] = odds.kills;
    json["percentiles"] = PercentilesJson(left.Percentile(5), left.Percentile(50), left.Percentile(95));
    // Nothing is sampled here, so the mean has no sampling error.
    json["standardError"] = 0;
    json["distribution"] = OddsJson(left);
    return json;
}

// Sums the groups into the race's totals. Means may be added whether or not the groups' losses
// depend on each other, so the race needs no distribution of its own for ships and mass left.
Json ExactRaceJson(const CReportRace& race, const CExactRaceOdds& odds, double errorBound)
{
    // Wider than a group's ship count, so several groups near the int limit still add up without
    // overflow.
    std::int64_t initialShips = 0;
    double initialMass = 0;
    double shipsLeft = 0;
    double massLeft = 0;
    Json groups = Json::array();
    for (std::size_t g = 0; g < race.groups.size(); ++g) {
        const CReportGroup& group = race.groups[g];
        const double mass = group.emptyMass;
        const double average = odds.groups[g].left.Mean();
        initialShips += group.ships;
        initialMass += group.ships * mass;
        shipsLeft += average;
        // A group of 10 ships of mass 2.5 with 4 left on average adds 25 to the initial mass and
        // 10 to the mass left, a share of 40 percent.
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
    // Share takes two arguments of one type, hence the conversion of the ship count. A race that
    // starts with 0 ships gets null.
    json["shipsLeftPercent"] = Share(shipsLeft, static_cast<double>(initialShips));
    json["massLeft"] = massLeft;
    json["massLeftPercent"] = Share(massLeft, initialMass);
    json["shipsKept"] = OddsJson(odds.kept);
    json["groups"] = std::move(groups);
    return json;
}

} // namespace

// The odds must have been computed for this battle as it stands, because their races and groups
// are matched to its own by index.
bool WriteExactReport(const CBattle& battle, const CExactOdds& odds, std::FILE* out)
{
    const CJsonMemory memory;
    const COddsDistribution& lengths = odds.lengths;
    Json json;
    json["report"] = "battle";
    json["version"] = kReportVersion;
    // This member tells the report from a sampled one, which has the same report name and version
    // but gives battles and seeded instead.
    json["exact"] = true;
    json["errorBound"] = odds.errorBound;
    json["states"] = odds.peakStates;
    json["lengths"] = {{"average", lengths.Mean()},
                       {"shortest", lengths.Smallest()},
                       {"longest", lengths.Largest()},
                       {"distribution", OddsJson(lengths)}};
    // Supplies the names and forces; the statistics it also carries are not read here.
    const CBattleReport report = BattleReport(battle, std::nullopt);
    Json races = Json::array();
    for (std::size_t r = 0; r < report.races.size(); ++r)
        races.push_back(ExactRaceJson(report.races[r], odds.races[r], odds.errorBound));
    json["races"] = std::move(races);
    return WriteJson(json, out);
}
