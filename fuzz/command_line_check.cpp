/*
 * Splits the fuzzer's bytes into arguments and a battle file, and aborts when the parser accepts
 * something outside its bounds or a report is malformed. CheckCommandLine drives it all: each
 * argument goes through the number readers, the whole list through ParseCommandLine and
 * CheckParsed, and the battle is read, fought when small and reported. The parsed commands are
 * only validated, not carried out; the sweep alone is tried on the battle, with a few of its
 * values. Report writers go through Written, which captures their output in memory.
 */
#include "fuzz/command_line_check.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <vector>

#include "analysis/sweep.h"
#include "battle/battle.h"
#include "cli/commandline.h"
#include "forces/valuelimit.h"
#include "random/battlerandom.h"
#include "tests/recordingsink.h"
#include "textio/reader.h"
#include "textio/report.h"
#include "textio/scanning.h"

namespace {

[[noreturn]] void Fail(const std::string& what)
{
    std::fprintf(stderr, "command line check failed: %s\n", what.c_str());
    std::abort();
}

// What a writer writes to a stream, kept in memory.
template <class Write> std::string Written(Write write)
{
    char* bytes = nullptr;
    std::size_t size = 0;
    std::FILE* memory = open_memstream(&bytes, &size);
    if (memory == nullptr)
        Fail("no memory stream");
    if (!write(memory))
        Fail("a report writer gave up");
    // Closing comes before the copy because bytes and size are only settled once the stream is
    // flushed or closed. The buffer then belongs to the caller, hence the free below.
    std::fclose(memory);
    // Built with the size, so a zero byte in the output does not cut the text short.
    std::string text(bytes, size);
    std::free(bytes);
    return text;
}

bool IsUtf8(const std::string& text)
{
    try {
        (void)nlohmann::json(text).dump(); // the strict writer refuses what is not UTF-8
        return true;
    } catch (const nlohmann::json::type_error&) {
        return false;
    }
}

void CheckNumbers(const std::string& argument)
{
    const Words words = SplitWords(argument);
    for (int k = 0; k < static_cast<int>(words.size()); ++k) {
        bool unwritable = false;
        const double real = BoundedRealAt(words, k, unwritable);
        // The first test is negated so that NaN fails as well. The second demands that a word
        // flagged as unwritable has been read as 0.
        if (!(std::fabs(real) <= MAX_VALUE_MAGNITUDE) || (unwritable && real != 0))
            Fail("a number beyond a battle file was read from '" + words[k] + "'");
        // Cleared because a word may suit one reading and not the other: 3000000000 is below 1e15
        // but beyond a 32-bit int.
        unwritable = false;
        const int whole = BoundedIntAt(words, k, unwritable);
        if (unwritable && whole != 0)
            Fail("a whole number beyond int was read from '" + words[k] + "'");
        // For a word that is not flagged, the bounded reader must agree with the plain one.
        if (!unwritable && whole != IntAt(words, k))
            Fail("a whole number within int was read differently from '" + words[k] + "'");
    }
}

// Each form that the command line accepts: --help and --version, which run nothing;
// --merge, of at least one report and nothing else; a goal search, whose commands are
// its cap and reports; or commands on the battle file.
void CheckParsed(const CCommandLine& line)
{
    // Nothing further is required of a refused line, so its other fields are not looked at.
    if (line.help || line.version || line.error)
        return;
    if (line.merge) {
        if (line.merge->reports.empty() || !line.battleFile.empty() || !line.commands.empty() || line.sweep ||
            line.find)
            Fail("a merge without reports or with more than reports");
        return;
    }
    // A goal search may come without commands; any other line that gets here needs at least one.
    if (line.find) {
        if (!line.find->goalGiven || line.find->target.race.empty() || line.sweep)
            Fail("a goal search without its target or goal, or with a sweep");
        for (const CCliCommand& command : line.commands)
            if (command.kind != CCliCommand::Fight && command.kind != CCliCommand::Report &&
                command.kind != CCliCommand::ReportCsv)
                Fail("a goal search with a command other than its cap and reports");
    } else if (line.commands.empty()) {
        Fail("a command line without commands");
    }
    for (const CCliCommand& command : line.commands) {
        const bool fights = command.kind == CCliCommand::Fight || command.kind == CCliCommand::Battles ||
                            command.kind == CCliCommand::Until;
        if (fights && command.count < 1)
            Fail("a fight of fewer than one battle");
        // Requires firstBattle + count to fit in 64 bits. Subtracting from the maximum keeps the
        // test itself from wrapping: for a count of 10 the last accepted start is the maximum less
        // 10. The count is known to be at least 1 here, so the cast cannot turn a negative into a
        // huge number.
        if (command.kind == CCliCommand::Battles &&
            command.firstBattle >
                std::numeric_limits<std::uint64_t>::max() - static_cast<std::uint64_t>(command.count))
            Fail("a share of battles beyond the seed's sequence");
    }
    if (!line.sweep)
        return;
    const std::vector<double>& values = line.sweep->values;
    if (values.empty() || values.size() > static_cast<std::size_t>(kMaxSweepValues))
        Fail("a sweep of " + std::to_string(values.size()) + " values");
    const bool ships = line.sweep->field == SweepField::Ships;
    for (std::size_t i = 0; i < values.size(); ++i) {
        const double value = values[i];
        // Ships must be whole numbers within int, other fields reals up to the file's limit. Both
        // ranges are negated so that NaN fails.
        if (ships ? !(value >= 0 && value <= std::numeric_limits<int>::max() && value == std::floor(value))
                  : !(value >= 0 && value <= MAX_VALUE_MAGNITUDE))
            Fail("a sweep value beyond its field: " + std::to_string(value));
        // Strictly rising, so a duplicate fails too: 1, 2, 2 stops at the third value.
        if (i > 0 && !(value > values[i - 1]))
            Fail("sweep values that do not rise");
    }
}

// Small enough to fight a few battles and sweep a few values within the time limit.
bool SmallBattle(const CBattle& battle)
{
    long ships = 0;
    int groups = 0;
    for (const auto& race : battle.Races().races)
        for (const auto& group : race->groups) {
            ships += group->ships;
            ++groups;
            if (group->type->attacks > 4 || group->type->attacks < 0)
                return false;
        }
    return ships <= 30 && groups <= 12;
}

void CheckReports(const CBattle& battle)
{
    // The last argument of parse turns exceptions off, so malformed text comes back as a discarded
    // value and reaches Fail.
    const nlohmann::json json = nlohmann::json::parse(
        Written([&](std::FILE* out) { return WriteReport(battle, std::nullopt, out); }), nullptr, false);
    if (json.is_discarded())
        Fail("the JSON report does not parse");
    const std::string csv = Written([&](std::FILE* out) { return WriteReportCsv(battle, out); });
    if (!IsUtf8(csv))
        Fail("the CSV report is not UTF-8");
    std::size_t groups = 0;
    for (const auto& race : battle.Races().races)
        groups += race->groups.size();
    // One header line and one row per group, so three groups need at least four line ends. More
    // are allowed, since a quoted cell may contain line breaks.
    if (static_cast<std::size_t>(std::count(csv.begin(), csv.end(), '\n')) < groups + 1)
        Fail("the CSV report lacks rows");
    // Start of the first row after the header. The count above ensures that there is a line end to
    // find.
    std::size_t row = csv.find('\n') + 1;
    for (std::size_t r = 0; r < battle.Races().races.size(); ++r) {
        // A race without groups has no row, so row stays put, while r still counts the race for
        // the JSON array.
        if (battle.Races().races[r]->groups.empty())
            continue;
        // The comparison below includes the comma, so a name that is only the beginning of the
        // cell does not pass.
        const std::string name = json["races"][r]["name"];
        // The race's cell as written when it needs no quotes.
        if (name.find_first_of(",\"\r\n") == std::string::npos &&
            csv.compare(row, name.size() + 1, name + ",") != 0)
            Fail("the CSV report names race " + name + " otherwise than the JSON");
        // Steps over one line per group: after a race with two groups, row is at the first row of
        // the next race that has some.
        for (std::size_t g = 0; g < battle.Races().races[r]->groups.size(); ++g)
            row = csv.find('\n', row) + 1;
    }
}

void CheckSweep(const CBattle& battle, const CCommandLine& line)
{
    if (!line.sweep || line.error)
        return;
    CSweep sweep;
    const std::optional<int> race = battle.FindRace(line.sweep->race);
    // The arguments and the battle file are independent parts of the input, so a race that is not
    // there is no failure.
    if (!race || battle.Races().races[*race]->groups.empty())
        return;
    sweep.race = *race;
    sweep.group = 0;
    sweep.field = line.sweep->field;
    // Takes the first three values at most; with only two, min keeps the range within the vector.
    sweep.values.assign(line.sweep->values.begin(),
                        line.sweep->values.begin() + std::min<std::size_t>(3, line.sweep->values.size()));
    std::vector<CSweepPoint> points;
    for (const double value : sweep.values) {
        // Each value gets a fresh copy prepared from the unchanged battle, so no fight carries
        // over into the next point.
        CBattle copy(battle.Random());
        PrepareSweepValue(battle, sweep, value, copy);
        // Tested on the copy, because the swept value can enlarge the battle: a ship count may go
        // up to the largest int. One value too large ends the sweep check without a report.
        if (!SmallBattle(copy))
            return;
        copy.FightSeeded(1);
        points.push_back(SweepPoint(copy, value));
    }
    if (nlohmann::json::parse(
            Written([&](std::FILE* out) { return WriteSweepReport(battle, sweep, points, out); }), nullptr,
            false)
            .is_discarded())
        Fail("the sweep's JSON report does not parse");
    if (!IsUtf8(Written([&](std::FILE* out) { return WriteSweepReportCsv(sweep, points, out); })))
        Fail("the sweep's CSV report is not UTF-8");
}

} // namespace

void CheckCommandLine(const std::uint8_t* data, std::size_t size, const std::string& folder)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    // The separator is six bytes, hence split + 6 below. Without one, split is npos: all bytes are
    // arguments and the battle file is empty.
    const std::size_t split = bytes.find("\n====\n");
    const std::string arguments = bytes.substr(0, split);
    std::vector<std::string> words;
    // With <= the text after the last line end counts as a word even when empty: "a\\n" gives "a"
    // and "", and no bytes at all give one empty word. min turns a missing line end into the
    // text's end, and end + 1 then stops the loop.
    for (std::size_t at = 0; at <= arguments.size();) {
        const std::size_t end = std::min(arguments.find('\n', at), arguments.size());
        words.push_back(arguments.substr(at, end - at));
        at = end + 1;
    }
    for (const std::string& word : words)
        CheckNumbers(word);
    const CCommandLine line = ParseCommandLine(words);
    CheckParsed(line);

    const std::string input = folder + "/input.txt";
    // The temporary stream closes at the end of the statement, so the file is complete before it
    // is read.
    std::ofstream(input, std::ios::binary)
        << (split == std::string::npos ? std::string() : bytes.substr(split + 6));
    CRecordingMessageSink quiet;
    CBattleRandom random;
    CBattle battle(random);
    if (!ReadBattleFile(battle, input, quiet))
        Fail("cannot read " + input);
    if (SmallBattle(battle))
        for (int i = 0; i < 3; ++i)
            battle.FightSeeded(7);
    // Also reached by a battle too large to be fought, so the reports have to hold without any
    // fights.
    CheckReports(battle);
    CheckSweep(battle, line);
}
