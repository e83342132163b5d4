/*
 * Checks the search for the value at which a goal starts or stops being met. The plan is driven by
 * invented outcomes instead of battles, which fixes its answer and limits how many values it may
 * ask for. The command-line tests run whole searches and read the status, the output and the JSON
 * or CSV report. Their results come from simulated battles, so they mostly compare parts of a
 * report with each other, with the goal or with a second run, not with fixed results.
 */
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "analysis/goalplan.h"
#include "tests/clirun.h"
#include "tests/testutil.h"

// Goal search and fighting until sure: the plan of the values on its own, and skirma-cli
// on the example battle.

namespace {

using Json = nlohmann::json;

const std::string kExample = SKIRMA_EXAMPLES "/skirmish.txt";

struct CPlanned {
    CGoalFinding finding;
    // Counts every value the plan asks for, so a value asked for twice counts twice.
    int tried = 0;
};

// Runs the plan to its end with the outcome of every value given by the function.
CPlanned RunPlan(CGoalPlan plan, const std::function<GoalOutcome(std::int64_t)>& outcome)
{
    CPlanned planned;
    // The outcome of each value is recorded before the next is asked for, since the plan chooses
    // by what it has been told. An empty optional ends the search.
    while (const std::optional<std::int64_t> next = plan.Next()) {
        plan.Record(*next, outcome(*next));
        // The count is raised inside the check. A failed EXPECT does not leave the function, so
        // the break below is what stops a plan that never ends.
        EXPECT_LT(++planned.tried, 100) << "the plan does not end";
        if (planned.tried >= 100)
            break;
    }
    planned.finding = plan.Finding();
    return planned;
}

// With first = 13, index 12 is NotMet and index 13 is Met; this outcome is never Unsure.
GoalOutcome MetFrom(std::int64_t index, std::int64_t first)
{
    return index >= first ? GoalOutcome::Met : GoalOutcome::NotMet;
}

TEST(GoalPlan, FindsTheBoundaryAndSaysWhatItCannotTell)
{
    using K = GoalAnswerKind;
    const GoalOutcome met = GoalOutcome::Met, notMet = GoalOutcome::NotMet, unsure = GoalOutcome::Unsure;
    // The fields met and notMet are the values expected on either side of the turn. Where the
    // answer has no such pair both are 0 and are not compared. With 12 and 13 unsure, the pair is
    // 14 and 11, the nearest sure values around the gap.
    const struct {
        const char* what;
        CGoalPlan plan;
        std::function<GoalOutcome(std::int64_t)> outcome;
        K kind;
        bool holdsAbove;
        std::int64_t met, notMet;
        int mostTried;
    } cases[] = {
        {"met from 13 of 0..40", CGoalPlan::Range(40), [](std::int64_t i) { return MetFrom(i, 13); },
         K::Boundary, true, 13, 12, 12},
        {"met up to 7", CGoalPlan::Range(40), [](std::int64_t i) { return i <= 7 ? met : notMet; },
         K::Boundary, false, 7, 8, 12},
        {"unsure at 12 and 13", CGoalPlan::Range(40),
         [&](std::int64_t i) { return i >= 14   ? met
                                      : i >= 12 ? unsure
                                                : notMet; }, K::Unclear, true, 14, 11,
         13},
        {"never met", CGoalPlan::Range(40), [&](std::int64_t) { return notMet; }, K::NeverMet, true, 0, 0, 9},
        {"always met", CGoalPlan::Range(40), [&](std::int64_t) { return met; }, K::AlwaysMet, true, 0, 0, 9},
        {"all unsure", CGoalPlan::Range(40), [&](std::int64_t) { return unsure; }, K::Unclear, true, 0, 0, 9},
        {"two stretches", CGoalPlan::Range(40),
         [&](std::int64_t i) { return i <= 5 || i >= 30 ? met : notMet; }, K::SeveralStretches, true, 0, 0,
         9},
        {"doubling from 20 to the turn", CGoalPlan::Doubling(20, 100000),
         [](std::int64_t i) { return MetFrom(i, 45); }, K::Boundary, true, 45, 44, 16},
        {"doubling to its bound", CGoalPlan::Doubling(3, 1000), [&](std::int64_t) { return notMet; },
         K::NeverMet, true, 0, 0, 20},
        {"a range of one value", CGoalPlan::Range(0), [&](std::int64_t) { return met; }, K::AlwaysMet, true,
         0, 0, 1},
    };
    for (const auto& c : cases) {
        // RunPlan takes the plan by value, so the search advances a copy and the const table stays
        // as it is.
        const CPlanned planned = RunPlan(c.plan, c.outcome);
        EXPECT_EQ(planned.finding.kind, c.kind) << c.what;
        // This is an upper limit, not an exact count: the boundary at 13 must be found with at
        // most 12 of the 41 values.
        EXPECT_LE(planned.tried, c.mostTried) << c.what;
        // An Unclear answer has sides to compare only if the case names two different values: 14
        // and 11 are checked, while the 0 and 0 of "all unsure" are skipped.
        if (c.kind == K::Boundary || (c.kind == K::Unclear && c.met != c.notMet)) {
            EXPECT_EQ(planned.finding.holdsAbove, c.holdsAbove) << c.what;
            EXPECT_EQ(planned.finding.met, c.met) << c.what;
            EXPECT_EQ(planned.finding.notMet, c.notMet) << c.what;
        }
    }
}

// Standard output must hold the JSON report and nothing else, because parse throws on any other
// text.
Json JsonAfter(const std::vector<std::string>& arguments)
{
    const CRun run = Cli(arguments);
    EXPECT_EQ(run.status, 0) << run.err;
    return Json::parse(run.out);
}

// The survival of Zorg in a seeded sweep of one value with that many battles.
Json ZorgInSweep(double value, int battles)
{
    // Both ends of the range are the same number, for example 40..40, so the sweep has a single
    // point and points[0] is the one wanted.
    const std::string ships = std::to_string(static_cast<int>(value));
    const Json sweep = JsonAfter({kExample, "--sweep", "Zorg/Fighter/ships=" + ships + ".." + ships,
                                  "--fight", std::to_string(battles), "--seed", "1", "--report", "-"});
    return sweep["points"][0]["races"][0]["survival"];
}

TEST(Goal, ZorgsFightersForNinetyNinePercentAreConfirmedByASweepOfTheNeighbours)
{
    // The report goes to a file, which leaves standard output to the answer's sentence alone.
    const CRun run = Cli({kExample, "--find", "Zorg/Fighter/ships", "--goal", "Zorg survives >= 99%",
                          "--report", Path("goal.json")});
    ASSERT_EQ(run.status, 0) << run.err;
    const Json report = Json::parse(ReadTestFile(Path("goal.json")));
    const Json& answer = report["answer"];
    EXPECT_EQ(answer["kind"], "boundary");
    EXPECT_EQ(answer["holdsAbove"], true);
    const int met = answer["met"];
    // Ships are whole numbers, so neighbouring values prove that no untried count lies between the
    // two sides.
    EXPECT_EQ(answer["notMet"], met - 1);
    EXPECT_EQ(run.out, answer["text"].get<std::string>() + "\n");
    // The words around the number take 20 and 16 characters, so 38 leaves room for exactly two
    // digits. An answer of one or three digits would fail here even if it were right.
    EXPECT_EQ(run.out.substr(0, 38), "Zorg needs at least " + std::to_string(met) + " Fighter ships: ");

    // The points hold the other values tried as well; only the two at the boundary are fought
    // again.
    for (const Json& point : report["points"]) {
        const int value = point["value"];
        if (value != met && value != met - 1)
            continue;
        // The same seed and battles in a sweep: the same battles, common to every value.
        const Json survival = ZorgInSweep(value, point["battles"]);
        // The doubles may be compared exactly because equal battles give equal counts. The search
        // is given no seed, so this also requires it to fight from seed 1, as the sweep does.
        EXPECT_EQ(survival["low"], point["goal"]["low"]);
        // The goal counts as met only when the whole interval reaches 99 %, and as not met only
        // when the whole interval is below it. An estimate on the right side is not enough.
        if (value == met)
            EXPECT_GE(survival["low"].get<double>(), 0.99);
        else
            EXPECT_LT(survival["high"].get<double>(), 0.99);
    }
}

// A search that finds no value is still a successful run with status 0. It tries 9 of the 11
// values from 0 to 10.
TEST(Goal, AGoalThatNoValueMeetsIsReportedAsSuch)
{
    const CRun run = Cli({kExample, "--find", "Zorg/Fighter/ships=0..10", "--goal", "Zorg survives >= 99.9%",
                          "--fight", "20000", "--report-csv", Path("never.csv")});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out.find("No value tried (9 from 0 to 10) meets Zorg survives >= 99.9%: at best survival "),
              0u)
        << run.out;
    const std::string csv = ReadTestFile(Path("never.csv"));
    EXPECT_EQ(csv.substr(0, csv.find('\n')), "ships,battles,estimate,low,high,outcome");
    EXPECT_EQ(csv.find("unsure"), std::string::npos);
    // The leading comma ties the match to the start of a field, so an outcome that merely ends in
    // "met" does not count.
    EXPECT_EQ(csv.find(",met"), std::string::npos);
}

// More Raiders make survival harder for Zorg, so the goal holds below the boundary: holdsAbove is
// false and the first value that fails is one above the last that holds, the reverse of the search
// over Fighters.
TEST(Goal, AnEnemyGroupIsSearchedForTheMostThatTheGoalBears)
{
    const Json report = JsonAfter(
        {kExample, "--find", "Xan/Raider/ships=0..30", "--goal", "Zorg survives >= 95%", "--report", "-"});
    const Json& answer = report["answer"];
    EXPECT_EQ(answer["kind"], "boundary");
    EXPECT_EQ(answer["holdsAbove"], false);
    EXPECT_EQ(answer["notMet"], answer["met"].get<int>() + 1);
    EXPECT_EQ(answer["text"].get<std::string>().find("Zorg survives >= 95% holds with at most " +
                                                     std::to_string(answer["met"].get<int>()) +
                                                     " Raider ships of Xan: survival "),
              0u);
}

TEST(Goal, FightingUntilSureLeavesEveryIntervalWithinTheWidth)
{
    // The width must be kept both with a given seed and without one.
    for (const std::vector<std::string>& mode :
         {std::vector<std::string>{"--seed", "3"}, std::vector<std::string>{}}) {
        std::vector<std::string> arguments{kExample, "--until", "0.5", "--report", "-"};
        arguments.insert(arguments.end(), mode.begin(), mode.end());
        const Json report = JsonAfter(arguments);
        const int battles = report["battles"];
        EXPECT_GT(battles, 1000);
        EXPECT_LT(battles, 1000000);
        for (const Json& race : report["races"]) {
            // The width is half the interval in percent, so 0.5 allows 0.005 on either side of its
            // middle.
            const double half =
                (race["survival"]["high"].get<double>() - race["survival"]["low"].get<double>()) / 2;
            EXPECT_LE(half, 0.005) << race["name"];
            // A group's limit is relative to its ships: with 20 ships the standard error may be at
            // most 0.1 ship.
            for (const Json& group : race["groups"])
                EXPECT_LE(group["standardError"].get<double>(), 0.005 * group["ships"].get<double>());
        }
    }
    // The cap has to end this run: even a race that survives all 3000 battles has an interval with
    // a half width of about 0.0006, well above the 0.0001 asked for.
    const Json capped = JsonAfter({kExample, "--until", "0.01:3000", "--report", "-"});
    EXPECT_EQ(capped["battles"], 3000);
}

TEST(Goal, UsageErrors)
{
    // Each error is compared as the start of the message. Those that end in a line break also fix
    // where the line ends, so the refused number must be shown in full, as 100.0001 is.
    const struct {
        std::vector<std::string> arguments;
        const char* error;
    } cases[] = {
        {{"--find", "Zorg/Fighter/ships"}, "--find needs --goal"},
        {{"--goal", "Zorg survives >= 9%"}, "--goal needs --find"},
        {{"--find", "Zorg/Fighter/hull", "--goal", "Zorg survives >= 9%"}, "--find: no field 'hull'"},
        {{"--find", "Zorg/Fighter/ships=5..1", "--goal", "Zorg survives >= 9%"},
         "--find: the range must not end"},
        {{"--find", "Zorg/Fighter/ships=1..5:0.5", "--goal", "Zorg survives >= 9%"},
         "--find: the step must be"},
        {{"--find", "Zorg/Fighter/ships", "--goal", "Zorg survives >= 101%"},
         "--goal: P must be 0 to 100, not 101\n"},
        {{"--find", "Zorg/Fighter/ships", "--goal", "Zorg destroyed >= 100.0001%"},
         "--goal: P must be 0 to 100, not 100.0001\n"},
        {{"--find", "Zorg/Fighter/ships", "--goal", "Zorg survives >= -0.5 %"},
         "--goal: P must be 0 to 100, not -0.5\n"},
        {{"--find", "Zorg/Fighter/ships", "--goal", "Zorg/Fighter keeps >= -1"},
         "--goal: K must be 0 or more, not -1\n"},
        {{"--find", "Zorg/Fighter/ships", "--goal", "Zorg keeps >= 3"}, "--goal needs 'RACE survives"},
        {{"--find", "Zorg/Fighter/ships", "--goal", "Zorg wins >= 3%"}, "--goal needs 'RACE survives"},
        {{"--find", "Zorg/Fighter/ships", "--goal", "Zorg survives >= 9%", "--save", "-"},
         "--find takes only"},
        {{"--until", "0"}, "--until needs W[:CAP]"},
        {{"--until", "1:0"}, "--until needs W[:CAP]"},
    };
    for (const auto& c : cases) {
        // The example battle comes first in every command line, so the options are the only thing
        // left to refuse.
        std::vector<std::string> arguments{kExample};
        arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
        const CRun run = Cli(arguments);
        EXPECT_EQ(run.status, 2) << c.error;
        EXPECT_EQ(run.err.find("skirma-cli: " + std::string(c.error)), 0u) << run.err;
    }
    // The bounds of P are goals.
    for (const char* goal : {"Zorg survives >= 100%", "Zorg destroyed >= 0%"}) {
        // Three values and 20 battles keep the run short; only the acceptance of the goal is
        // checked, not its answer.
        const CRun run =
            Cli({kExample, "--find", "Zorg/Fighter/ships=0..2", "--goal", goal, "--fight", "20"});
        EXPECT_EQ(run.status, 0) << goal << ": " << run.err;
    }
    // A well-formed goal can still name a race that the battle does not have. The message is
    // compared whole and names --find, although the unknown race stands in the goal.
    const CRun noRace = Cli({kExample, "--find", "Zorg/Fighter/ships", "--goal", "Vex survives >= 9%"});
    EXPECT_EQ(noRace.status, 2);
    EXPECT_EQ(noRace.err, "skirma-cli: --find: the battle has no race 'Vex'\n");
}

} // namespace
