// The core as the web page calls it, in each of its workers: one battle in memory, read
// from text, fought in shares of a seeded run, written back as text; the reports of the
// shares and their sum. Every function returns a text that stays valid until the next call.
// A share is fought in slices of time, so that between them the worker tells the page how
// far it has come and hears a stop; within a long battle it tells the round and shots.

#include <emscripten.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "analysis/goalsearch.h"
#include "analysis/sweep.h"
#include "battle/battle.h"
#include "battle/groupselection.h"
#include "battle/messages.h"
#include "engine/combatobserver.h"
#include "random/battlerandom.h"
#include "runs/batchrunner.h"
#include "tables/forcestable.h"
#include "tables/tablerow.h"
#include "textio/messagetext.h"
#include "textio/rangetext.h"
#include "textio/reader.h"
#include "textio/report.h"
#include "textio/reportmerge.h"
#include "textio/writer.h"

namespace {

// The messages of the last call, one a line, for the page to show.
class CCollectedMessages : public CMessageSink {
public:
    void ShowMessage(const CMessage& message) override { Add(MessageText(message)); }
    bool AskYesNo(const CMessage& question) override
    {
        Add(MessageText(question));
        return false;
    }
    // A message of the page itself.
    void Add(const std::string& text) { text_ += text + "\n"; }
    std::string Take() { return std::move(text_); }

private:
    std::string text_;
};

// Follows the battles of a share for the worker's script: every so many shots it passes on
// the round and the shots fired in it, so that the page shows a long battle go on.
class CPaceTold : public CCombatObserver {
public:
    void RoundStarted(long round) override
    {
        round_ = round;
        shots_ = 0;
    }
    // Counted over the rounds, so that rounds of few shots are told too.
    void Shot(const CRace&, const CGroup&, const CRace&, const CGroup&) override
    {
        ++shots_;
        if (++sinceTold_ == kShotsBetweenTold) {
            sinceTold_ = 0;
            Tell();
        }
    }
    void ShotEnded(bool) override {}
    void RoundEnded(const CRaceTable&, const std::vector<int>&) override {}

private:
    // Few enough calls out of the module to cost nothing beside the shots.
    static constexpr long kShotsBetweenTold = 1024;
    void Tell() const;

    long round_ = 0;
    long shots_ = 0;
    long sinceTold_ = 0;
};

// The battles of the share fought before this one, its round and the shots fired in it;
// the script sends them on at most a few times a second.
EM_JS(void, TellPace, (double fought, double round, double shots), {
    if (Module.onPace)
        Module.onPace(fought, round, shots);
});

// The share being fought: battles first.. first+count-1 of the seed's sequence.
struct CShare {
    std::uint64_t seed = 1;
    std::uint64_t first = 0;
    int count = 0;
};

CCollectedMessages messages;
// The classic generator of the page's battles; they are all seeded, so it never draws.
CBattleRandom classic;
std::unique_ptr<CBattle> battle;
std::unique_ptr<CGoalSearch> search;
CShare share;
CPaceTold paceTold;
// After a battle that lasted this long or more (about as long as the page waits between
// two reports), the next is followed shot by shot, which costs it about 6 %; shorter
// ones run unobserved, at full speed, and show their progress between battles.
constexpr double kFollowedBattleMs = 250;
double lastBattleMs = kFollowedBattleMs; // the first battle of a worker is followed
std::string answer;

void CPaceTold::Tell() const
{
    TellPace(battle ? static_cast<double>(battle->Statistics().battleCount) : 0, static_cast<double>(round_),
             static_cast<double>(shots_));
}

// The files the page's bytes pass through, byte for byte: the battle file it saves and
// the report it adds.
const char* const kBattleOut = "/saved.txt";
const char* const kReports = "/report.txt";

const char* Answer(std::string text)
{
    answer = std::move(text);
    return answer.c_str();
}

std::string ReadBack(const char* path)
{
    std::string text;
    if (std::FILE* file = std::fopen(path, "rb")) {
        char buffer[4096];
        for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, file)) > 0;)
            text.append(buffer, n);
        std::fclose(file);
    }
    return text;
}

template <class Write> std::string Written(Write write)
{
    const char* const path = "/written.txt";
    std::FILE* file = std::fopen(path, "wb");
    if (file == nullptr)
        return {};
    const bool written = write(file);
    std::fclose(file);
    return written ? ReadBack(path) : std::string();
}

} // namespace

extern "C" {

// Reads a battle from the file that the page wrote under the name of the user's file, so
// that the messages name it: a battle file, or tables pasted from a turn report. The
// messages it gave, empty when none.
const char* SkirmaLoad(const char* path)
{
    battle = std::make_unique<CBattle>(classic);
    if (!ReadBattleFile(*battle, path, messages))
        messages.Add("The battle could not be read.");
    return Answer(messages.Take());
}

// Starts a share: battles first.. first+count-1 of the seed's sequence, from cleared
// statistics. Each battle draws from the stream of the seed and its number, so shares of
// a run fought apart add up to the run (SkirmaMerge). False when there is no battle.
int SkirmaShareStart(double first, int count, double seed)
{
    if (!battle || count < 1 || !(first >= 0))
        return 0;
    battle->ClearStatistics();
    share = CShare{static_cast<std::uint64_t>(seed), static_cast<std::uint64_t>(first), count};
    return 1;
}

// Fights battles of the share for about that many milliseconds, at least one if any
// remains; the battles of the share fought so far.
int SkirmaShareFightFor(double milliseconds)
{
    if (!battle)
        return 0;
    const double end = emscripten_get_now() + milliseconds;
    while (battle->Statistics().battleCount < share.count) {
        const double start = emscripten_get_now();
        battle->FightSeeded(share.seed, share.first, lastBattleMs >= kFollowedBattleMs ? &paceTold : nullptr);
        const double now = emscripten_get_now();
        lastBattleMs = now - start;
        if (now >= end)
            break;
    }
    return static_cast<int>(battle->Statistics().battleCount);
}

// Fights the battle of the file over and over for about that long, followed and not, and
// forgets it: the browser optimises a function of the module only after it has run a while
// and uses the optimised code from its next call on, so that a player's first long battle
// would otherwise be fought by code that is not optimised.
void SkirmaWarmUp(const char* path, double milliseconds)
{
    CBattle warm(classic);
    CCollectedMessages unread;
    if (!ReadBattleFile(warm, path, unread))
        return;
    const double end = emscripten_get_now() + milliseconds;
    for (int k = 0; emscripten_get_now() < end; ++k)
        warm.FightSeeded(1, 0, k % 2 == 0 ? &paceTold : nullptr);
}

// The report of the battles fought since SkirmaFightRange(first, ..., seed).
const char* SkirmaReport(double first, double seed)
{
    if (!battle)
        return Answer("");
    const std::optional<CSeededDraws> draws =
        CSeededDraws{static_cast<std::uint64_t>(seed), 1, static_cast<std::uint64_t>(first)};
    return Answer(Written([&draws](std::FILE* f) { return WriteReport(*battle, draws, f); }));
}

// Adds the report of the next share of the run in the file /report.txt that the page
// wrote (a report is too long to pass on the stack) to the results of the battle, which
// then holds those of every share added since SkirmaShareStart as if it had fought them:
// sums, counts and extremes add exactly. Empty, or "error: " and why the report is refused.
const char* SkirmaAddShare()
{
    if (!battle)
        return Answer("error: no battle");
    const CReportMerge merge = MergeReports({ReadBack(kReports)});
    if (merge.error)
        return Answer("error: " + *merge.error);
    battle->AddStatistics(merge.statistics);
    return Answer("");
}

// A figure as the tables write it: fixed with that many decimals.
const char* SkirmaFixed(double value, int decimals)
{
    return Answer(Format("%.*f", decimals, value));
}

// The values of a sweep of the field from `from` to `to` by `step`, as a JSON array, or
// "error: " and why the range is refused.
const char* SkirmaSweepValues(const char* field, double from, double to, double step)
{
    SweepField sweepField = SweepField::Ships;
    if (!FindSweepField(field, sweepField))
        return Answer(std::string("error: no field ") + field);
    std::vector<double> values;
    if (const std::optional<CRangeRefusal> refused = SweepValues(sweepField, from, to, step, values))
        return Answer("error: " + RangeRefusalText(*refused));
    std::string text = "[";
    for (const double value : values)
        text += (text.size() > 1 ? "," : "") + Format("%.17g", value);
    return Answer(text + "]");
}

// The sweep report of one value of the field of a group (indices from 0): battles
// seeded battles on a fresh copy of the battle, as each value of skirma-cli's --sweep
// is fought; or "error: " and why not.
const char* SkirmaSweepPoint(int race, int group, const char* field, double value, int battles, double seed)
{
    CSweep sweep;
    if (!battle || race < 0 || race >= battle->Races().raceCount || group < 0 ||
        group >= static_cast<int>(battle->Races().races[race]->groups.size()) ||
        !FindSweepField(field, sweep.field) || battles < 1)
        return Answer("error: no such group or field");
    sweep.race = race;
    sweep.group = group;
    sweep.values = {value};
    CSweepRunner runner(*battle, sweep, battles, CSeededDraws{static_cast<std::uint64_t>(seed), 1, 0});
    runner.Run();
    return Answer(
        Written([&](std::FILE* f) { return WriteSweepReport(*battle, sweep, runner.Points(), f); }));
}

// Starts a goal search: the value of the field of the target group (indices from 0)
// from `from` to `to` by `step` (without a range, ships from 0 up to a bound found by
// doubling) at which the goal holds: "survives" or "destroyed" of the goal race in at
// least the threshold's share of the battles, or "keeps" at least the threshold's ships
// on average in the goal race's group. Empty, or "error: " and why not.
const char* SkirmaGoalStart(int race, int group, const char* field, double from, double to, double step,
                            int ranged, const char* kind, int goalRace, int goalGroup, double threshold,
                            int cap, double seed)
{
    const auto isGroup = [](int r, int g) {
        return r >= 0 && r < battle->Races().raceCount && g >= 0 &&
               g < static_cast<int>(battle->Races().races[r]->groups.size());
    };
    CGoalSearchSettings settings;
    CGoal goal;
    const std::string goalKind = kind;
    goal.kind = goalKind == "keeps"       ? GoalKind::Keeps
                : goalKind == "destroyed" ? GoalKind::Destroyed
                                          : GoalKind::Survives;
    if (!battle || !isGroup(race, group) || !FindSweepField(field, settings.target.field) ||
        (goal.kind == GoalKind::Keeps ? !isGroup(goalRace, goalGroup)
                                      : goalRace < 0 || goalRace >= battle->Races().raceCount) ||
        cap < 1 || !(step > 0) || (ranged != 0 && !(from <= to)))
        return Answer("error: no such group, race or field, or a range that ends below its start");
    settings.target.race = race;
    settings.target.group = group;
    if (ranged != 0) {
        settings.from = from;
        settings.to = to;
    }
    settings.step = step;
    settings.cap = cap;
    settings.draws = CSeededDraws{static_cast<std::uint64_t>(seed), 1, 0};
    goal.race = goalRace;
    goal.group = goalGroup;
    goal.threshold = threshold;
    search = std::make_unique<CGoalSearch>(*battle, goal, settings);
    return Answer("");
}

// Fights the search for about that many milliseconds; the battles fought so far, or -1
// when the search is over.
double SkirmaGoalRun(int milliseconds)
{
    if (!search || search->Finished())
        return -1;
    search->RunFor(std::chrono::milliseconds(milliseconds));
    return search->Finished() ? -1 : static_cast<double>(search->Fought());
}

void SkirmaGoalStop()
{
    if (search)
        search->Stop();
}

// The goal report: the answer and every value tried.
const char* SkirmaGoalReport()
{
    if (!search || !battle)
        return Answer("");
    return Answer(Written([](std::FILE* f) { return WriteGoalReport(*battle, *search, f); }));
}

// Writes the battle file with its results to /saved.txt, for the page to take; false
// when there is none to write.
int SkirmaSaveBattleFile()
{
    std::FILE* file = battle ? std::fopen(kBattleOut, "wb") : nullptr;
    if (file == nullptr)
        return 0;
    const bool written = WriteBattle(*battle, file);
    return std::fclose(file) == 0 && written ? 1 : 0;
}

// The forces table (with results when battles were fought), tab-separated.
const char* SkirmaForcesTable()
{
    if (!battle)
        return Answer("");
    CGroupSelection none; // the page selects no group
    return Answer(CForcesTable(*battle, none).TabSeparatedText());
}
}
