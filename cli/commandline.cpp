/*
 * Turns the argument words into a CCommandLine, or into one message saying what is wrong with
 * them. ParseCommandLine walks the words from left to right and hands each option to its own
 * parser or looks it up in kCommands. Actions are appended to commands in the order given, which
 * is the order they run in, while settings of the whole run (draws, sweep, find) are kept beside
 * that list. Most parsers return nothing on success and the error text otherwise, and the first
 * error ends the walk. Checks that need the complete list come after it, before anything has been
 * fought or written.
 */
#include "cli/commandline.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "base/portability.h"
#include "textio/rangetext.h"

// The figures here are typed by hand and must follow the code: 1000000 is kDefaultCap, 1000 the
// fallback count in ParseCommandLine, 0.01 the technology step in ParseFind.
const char* const kUsage =
    "Usage: skirma-cli BATTLE_FILE [COMMAND ...]\n"
    "Reads the battle file and runs the commands on it from left to right.\n"
    "  --fight N        fight N battles without a log (N from 1 up)\n"
    "  --battles FROM..TO\n"
    "                   fight the seeded battles FROM to TO-1 of the seed's sequence (seed 1\n"
    "                   unless --seed is given): a share of a run that --merge adds up; it\n"
    "                   follows the battles since --clear, which end (the first one's number\n"
    "                   plus their count) at 18446744073709551615 at the latest\n"
    "  --until W[:CAP]  fight until every race's 95 % survival interval is at most +-W\n"
    "                   percentage points and every group's standard error of Av at most W/100\n"
    "                   of its ships, or CAP battles (1000000 unless given) have been fought\n"
    "  --detailed LOG   fight one battle writing the detailed combat log to LOG\n"
    "  --clear          Clear Statistics\n"
    "  --save OUT       write the battle file with its results to OUT (\"-\": standard output)\n"
    "  --report OUT     write the results and their distributions as JSON to OUT (\"-\": standard output)\n"
    "  --report-csv OUT write the figures of every group as CSV to OUT (\"-\": standard output)\n"
    "  --import SHIPS   import ship designs from the file SHIPS\n"
    "  --exact OUT      write the exact odds of the battle as JSON to OUT (\"-\": standard output):\n"
    "                   the report's layout with probabilities, for battles small enough\n"
    "  --sweep RACE/GROUP/FIELD=FROM..TO[:STEP]\n"
    "                   run the commands once for each value of the field of the group (its\n"
    "                   number from 1, or its design), each time on a fresh copy of the battle;\n"
    "                   FIELD is ships, drive, weapons, shields or cargo, STEP 1 unless given.\n"
    "                   --report and --report-csv then write every value, after the last one\n"
    "  --find RACE/GROUP/FIELD[=FROM..TO[:STEP]] --goal GOAL\n"
    "                   the value of the field at which the goal starts or stops holding, GOAL\n"
    "                   one of 'RACE survives >= P%', 'RACE destroyed >= P%' or\n"
    "                   'RACE/GROUP keeps >= K'; every value fights the same seeded battles\n"
    "                   until its 95 % interval is on one side of the threshold, at most the\n"
    "                   battles of --fight N (1000000 unless given). Ships are searched as\n"
    "                   whole numbers from 0 up to a bound found by doubling, technology by\n"
    "                   STEP 0.01 unless given. Prints the answer; --report and --report-csv\n"
    "                   write every value tried\n"
    "  --help           show this text\n"
    "  --version        show the version of skirma-cli\n"
    "Without commands it runs --fight 1000 --save - (with --sweep: --fight 1000 --report -).\n"
    "Options, for every battle of the run, wherever they stand after the battle file:\n"
    "  --seed S         seeded battles: battle k since Clear Statistics draws from a stream\n"
    "                   of its own made from S and k (S from 0 to 18446744073709551615,\n"
    "                   1 when only --threads is given); the same S gives the same results\n"
    "  --threads N      fight seeded battles on N threads (0, the default: one per core);\n"
    "                   the results do not depend on N\n"
    "Without them every battle draws from the one generator of the run, which starts at 1;\n"
    "a sweep's battles are always seeded (--seed 1 unless given).\n"
    "Usage: skirma-cli --merge OUT REPORT...\n"
    "Adds up the JSON reports of shares of one seeded run (--battles) into the report of all\n"
    "their battles, written to OUT (\"-\": standard output).\n"
    "Exit status: 0 done; 1 a file could not be opened, read or written, or the reports do\n"
    "not merge (what the commands before it wrote stays); 2 a usage error, found before\n"
    "anything is run or written; 3 the battle is too large for exact odds (the commands\n"
    "before --exact have run).\n";

namespace {

// A command word and the kind it becomes. With takesValue false the next word is read as a command
// or option of its own.
struct CCommandName {
    const char* name;
    CCliCommand::Kind kind;
    bool takesValue;
};

// Commands whose value is stored as it stands in path. Words with a grammar of their own, such as
// --sweep or --until, are matched by name in ParseCommandLine, so FindCommand does not find them.
// A row added here is also known to IsOption.
constexpr CCommandName kCommands[] = {
    {"--fight", CCliCommand::Fight, true},          {"--detailed", CCliCommand::Detailed, true},
    {"--clear", CCliCommand::Clear, false},         {"--save", CCliCommand::Save, true},
    {"--import", CCliCommand::Import, true},        {"--report", CCliCommand::Report, true},
    {"--report-csv", CCliCommand::ReportCsv, true}, {"--exact", CCliCommand::Exact, true},
};

constexpr const char* kSweep = "--sweep";
constexpr const char* kBattles = "--battles";
constexpr const char* kMerge = "--merge";
constexpr const char* kFind = "--find";
constexpr const char* kGoal = "--goal";
constexpr const char* kUntil = "--until";
// The most battles of --until, and of a value of --find, unless --fight gives another.
constexpr int kDefaultCap = 1000000;

// Matches the whole word, with no abbreviations. The result is null for --sweep and the other
// words outside the table, so it must be tested before use.
const CCommandName* FindCommand(const std::string& word)
{
    for (const CCommandName& command : kCommands)
        if (word == command.name)
            return &command;
    return nullptr;
}

template <class Integer> bool ParseInteger(const std::string& text, Integer& number)
{
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, number);
    // The number must use up the whole text: "12x" stops before the end and is refused, as are an
    // empty text, a leading space and a value too large for the type.
    return error == std::errc() && stop == end;
}

// The int type sets the upper bound, so 2147483648 fails in the parse and 0 fails the second test.
// On failure count may already have been overwritten.
bool ParseCount(const std::string& text, int& count)
{
    return ParseInteger(text, count) && count >= 1;
}

// The most threads a batch is asked to run on.
constexpr int kMostThreads = 4096;

bool IsSeedOption(const std::string& word)
{
    return word == "--seed" || word == "--threads";
}

// Reads --seed or --threads and its value at arguments[i]; false when arguments[i] is
// neither.
bool ParseSeedOption(const std::vector<std::string>& arguments, std::size_t& i, CCommandLine& line)
{
    // Bound before i moves on, so it still names the option once arguments[i] is its value.
    const std::string& option = arguments[i];
    if (!IsSeedOption(option))
        return false;
    // An option without its value still returns true, because the word was recognised; the caller
    // looks at line.error next.
    if (i + 1 == arguments.size()) {
        line.error = option + " needs a value";
        return true;
    }
    // Moves the caller's index onto the value, and the caller's loop then steps past it.
    const std::string& value = arguments[++i];
    const bool seed = option == "--seed";
    bool& given = seed ? line.seedGiven : line.threadsGiven;
    if (given) {
        line.error = option + " is given twice; a run has one";
        return true;
    }
    given = true;
    // --seed and --threads fill the same CSeededDraws in either order, so the second must not
    // replace what the first stored. Having draws at all is what marks the run as seeded;
    // --threads alone leaves the seed at its default.
    CSeededDraws& draws = line.draws.has_value() ? *line.draws : line.draws.emplace();
    if (seed) {
        if (value.empty() || value[0] == '-' || !ParseInteger(value, draws.seed))
            line.error = "--seed needs a number from 0 to 18446744073709551615, not '" + value + "'";
    } else if (!ParseInteger(value, draws.threads) || draws.threads < 0 || draws.threads > kMostThreads) {
        line.error = "--threads needs a number of threads from 0 to " + std::to_string(kMostThreads) +
                     ", not '" + value + "'";
    }
    return true;
}

// Reads the whole text as a number, like ParseInteger. Range checks are left to the callers,
// several of which are written as a negated test so that a NaN, which compares false with
// everything, would be refused too.
bool ParseNumber(const std::string& text, double& number)
{
    const char* end = text.data() + text.size();
    const auto [stop, error] = portable::FromChars(text.data(), end, number);
    return !text.empty() && error == std::errc() && stop == end;
}

// RACE/GROUP/FIELD. The race ends at the first slash and the field begins after the
// last, so a design name may hold a slash. False when it is not of that form.
bool ParseTarget(const std::string& target, CSweepOption& sweep, std::string& field)
{
    // With "Red/A/B/weapons" the race is "Red", the group "A/B" and the field "weapons". A single
    // slash makes first equal last and is refused, since there would be no group between them.
    const std::size_t first = target.find('/');
    const std::size_t last = target.rfind('/');
    if (first == std::string::npos || first == last)
        return false;
    sweep.race = target.substr(0, first);
    sweep.group = target.substr(first + 1, last - first - 1);
    field = target.substr(last + 1);
    // The field is not checked here; both callers pass it to FindSweepField, which gives a message
    // of its own for an unknown name.
    return !sweep.race.empty() && !sweep.group.empty();
}

// FROM..TO[:STEP] into numbers; the step is defaultStep unless given. None, or what is wrong.
std::optional<std::string> ParseRange(const std::string& option, const std::string& range, double defaultStep,
                                      double numbers[3])
{
    const std::size_t dots = range.find("..");
    if (dots == std::string::npos)
        return option + ": '" + range + "' is not FROM..TO[:STEP]";
    // Searched from the dots on, so a colon before them stays in FROM and makes that part fail as
    // a number.
    const std::size_t colon = range.find(':', dots);
    // For "10..20:5" dots is 2 and colon 6, so TO takes 6 - 2 - 2 = 2 characters, "20", and the
    // step is "5". Without a colon the length is npos, which takes the rest of the text.
    const std::string parts[] = {
        range.substr(0, dots), range.substr(dots + 2, colon == std::string::npos ? colon : colon - dots - 2),
        colon == std::string::npos ? "" : range.substr(colon + 1)};
    // Set before the loop, which skips the third part when there is no colon. A colon with nothing
    // after it is not skipped: the empty part is refused as a number.
    numbers[2] = defaultStep;
    for (int i = 0; i < 3; ++i)
        if ((i < 2 || colon != std::string::npos) && !ParseNumber(parts[i], numbers[i]))
            return option + ": '" + parts[i] + "' in '" + range + "' is not a number";
    return std::nullopt;
}

// RACE/GROUP/FIELD=FROM..TO[:STEP]. None, or what is wrong.
std::optional<std::string> ParseSweep(const std::string& text, CSweepOption& sweep)
{
    const std::string form = "--sweep needs RACE/GROUP/FIELD=FROM..TO[:STEP], not '" + text + "'";
    // The last equals sign splits the text, so a design name may hold one; the range itself has
    // none.
    const std::size_t equals = text.rfind('=');
    std::string field;
    if (equals == std::string::npos || !ParseTarget(text.substr(0, equals), sweep, field))
        return form;
    // The field has to be known before the range is expanded, because SweepValues takes it to
    // decide which values are acceptable.
    if (!FindSweepField(field, sweep.field))
        return "--sweep: no field '" + field + "'; the fields are ships, drive, weapons, shields and cargo";
    // FROM, TO and STEP in that order, as ParseRange fills them; the step is 1 unless given.
    double numbers[3];
    if (std::optional<std::string> wrong = ParseRange("--sweep", text.substr(equals + 1), 1, numbers))
        return wrong;
    if (const std::optional<CRangeRefusal> refused =
            SweepValues(sweep.field, numbers[0], numbers[1], numbers[2], sweep.values))
        return "--sweep: " + RangeRefusalText(*refused);
    return std::nullopt;
}

// RACE/GROUP/FIELD[=FROM..TO[:STEP]] of --find. None, or what is wrong.
std::optional<std::string> ParseFind(const std::string& text, CFindOption& find)
{
    const std::string form = "--find needs RACE/GROUP/FIELD[=FROM..TO[:STEP]], not '" + text + "'";
    const std::size_t equals = text.rfind('=');
    std::string field;
    // Without an equals sign the length is npos and the whole text is the target, so one call
    // serves both forms.
    if (!ParseTarget(text.substr(0, equals), find.target, field))
        return form;
    if (!FindSweepField(field, find.target.field))
        return "--find: no field '" + field + "'; the fields are ships, drive, weapons, shields and cargo";
    const bool ships = find.target.field == SweepField::Ships;
    // The step is stored before the early return below, because a search without a range needs one
    // too. It also serves as the default when a range is given without a step.
    find.step = ships ? 1 : 0.01;
    // No range leaves from and to unset by this call; finding the bounds is then up to the search.
    if (equals == std::string::npos)
        return std::nullopt;
    double numbers[3];
    if (std::optional<std::string> wrong = ParseRange("--find", text.substr(equals + 1), find.step, numbers))
        return wrong;
    // Unlike a sweep, a search does not list its values here: the range is only checked, then
    // stored as three numbers.
    if (const std::optional<CRangeRefusal> refused =
            GoalRangeRefused(find.target.field, numbers[0], numbers[1], numbers[2]))
        return "--find: " + RangeRefusalText(*refused);
    find.from = numbers[0];
    find.to = numbers[1];
    find.step = numbers[2];
    return std::nullopt;
}

// RACE survives >= P%, RACE destroyed >= P%, RACE/GROUP keeps >= K. None, or what is wrong.
std::optional<std::string> ParseGoal(const std::string& text, CFindOption& find)
{
    const std::string form = "--goal needs 'RACE survives >= P%', 'RACE destroyed >= P%' or "
                             "'RACE/GROUP keeps >= K', not '" +
                             text + "'";
    // Splits "Red survives >= 95%" into the subject "Red survives" and the amount "95%". Spaces
    // around the sign are optional, as both sides are trimmed.
    const std::size_t at = text.find(">=");
    if (at == std::string::npos)
        return form;
    std::string subject = text.substr(0, at);
    std::string amount = text.substr(at + 2);
    // Strips spaces but not tabs. A word of spaces alone ends up empty: the first erase removes
    // everything, and in the second npos + 1 wraps to 0, which erases from the start of an empty
    // string.
    const auto trim = [](std::string& word) {
        word.erase(0, word.find_first_not_of(' '));
        word.erase(word.find_last_not_of(' ') + 1);
    };
    trim(subject);
    trim(amount);
    // The last space separates the verb, so names may hold spaces: "Red Fleet survives" gives the
    // kind "survives" and the race "Red Fleet".
    const std::size_t space = subject.rfind(' ');
    if (space == std::string::npos)
        return form;
    const std::string kind = subject.substr(space + 1);
    find.goalRace = subject.substr(0, space);
    trim(find.goalRace);
    // Remembered before the sign is removed, since survives and destroyed require it and keeps
    // refuses it. The second trim lets "95 %" through as well.
    const bool percent = !amount.empty() && amount.back() == '%';
    if (percent)
        amount.pop_back();
    trim(amount);
    double number = 0;
    if (!ParseNumber(amount, number) || find.goalRace.empty())
        return form;
    if (kind == "keeps") {
        // The first slash ends the race, as in ParseTarget, so the group's design name may hold
        // further slashes.
        const std::size_t slash = find.goalRace.find('/');
        if (slash == std::string::npos || percent)
            return form;
        if (!(number >= 0))
            return "--goal: K must be 0 or more, not " + amount;
        // The group must be copied out before the erase below cuts goalRace down to the race.
        find.goalGroup = find.goalRace.substr(slash + 1);
        find.goalRace.erase(slash);
        find.goal.kind = GoalKind::Keeps;
        // A number of ships, kept as given and not divided by 100 as the percentages below are.
        find.goal.threshold = number;
        return std::nullopt;
    }
    if ((kind != "survives" && kind != "destroyed") || !percent)
        return form;
    if (!(number >= 0 && number <= 100))
        return "--goal: P must be 0 to 100, not " + amount;
    find.goal.kind = kind == "survives" ? GoalKind::Survives : GoalKind::Destroyed;
    // Percentages are stored as fractions: 95% becomes 0.95.
    find.goal.threshold = number / 100;
    return std::nullopt;
}

// Tells whether the first argument is an option where the battle file should be, so "--fight 10"
// alone is reported as a missing file instead of being opened as one. An option matched by name in
// ParseCommandLine has to be added here too.
bool IsOption(const std::string& word)
{
    return FindCommand(word) != nullptr || word == kSweep || word == kBattles || word == kFind ||
           word == kGoal || word == kUntil || IsSeedOption(word);
}

// FROM..TO of --battles, at most 2147483647 battles. None, or what is wrong.
std::optional<std::string> ParseBattles(const std::string& text, CCliCommand& command)
{
    const std::string form = "--battles needs FROM..TO, whole numbers with FROM below TO and at most "
                             "2147483647 battles, not '" +
                             text + "'";
    const std::size_t dots = text.find("..");
    std::uint64_t from = 0;
    std::uint64_t to = 0;
    // The order matters: the length is tested before the character after the dots is read, and to
    // <= from before the subtraction, which would wrap in unsigned arithmetic.
    if (dots == std::string::npos || text.empty() || text[0] == '-' || text.size() == dots + 2 ||
        text[dots + 2] == '-' || !ParseInteger(text.substr(0, dots), from) ||
        !ParseInteger(text.substr(dots + 2), to) || to <= from || to - from > 2147483647u)
        return form;
    command.firstBattle = from;
    // For "100..250" the first battle is 100 and the count 150, so the last battle fought is 249.
    // The limit tested above makes the count fit an int.
    command.count = static_cast<int>(to - from);
    return std::nullopt;
}

// --merge OUT REPORT...
void ParseMerge(const std::vector<std::string>& arguments, CCommandLine& line)
{
    // The list still includes --merge itself, so three words are the least: --merge, OUT and one
    // REPORT.
    if (arguments.size() < 3) {
        line.error = "--merge needs OUT and at least one REPORT";
        return;
    }
    // Every word after OUT is taken as a report file, even one that looks like an option.
    line.merge = CMergeOption{arguments[1], std::vector<std::string>(arguments.begin() + 2, arguments.end())};
}

// A sweep runs the commands once per value: the checks that need the whole list.
std::optional<std::string> CheckSweepCommands(const std::vector<CCliCommand>& commands)
{
    bool reported = false;
    for (const CCliCommand& command : commands) {
        if (command.kind == CCliCommand::Save || command.kind == CCliCommand::Detailed ||
            command.kind == CCliCommand::Exact)
            return std::string(command.kind == CCliCommand::Save       ? "--save"
                               : command.kind == CCliCommand::Detailed ? "--detailed"
                                                                       : "--exact") +
                   " cannot be used with --sweep: each value would write over the same file; "
                   "--report and --report-csv write them all";
        // One report command anywhere in the list is enough, but the loop goes on, since a later
        // command may still be refused.
        reported = reported || command.kind == CCliCommand::Report || command.kind == CCliCommand::ReportCsv;
    }
    if (!reported)
        return "--sweep writes its results with --report or --report-csv; neither is given";
    return std::nullopt;
}

// W[:CAP] of --until.
std::optional<std::string> ParseUntil(const std::string& text, CCliCommand& command)
{
    const std::size_t colon = text.find(':');
    // Without a colon substr takes the whole text as the width.
    const std::string width = text.substr(0, colon);
    // When no cap is given, command.count is left alone and keeps the kDefaultCap that the caller
    // put there.
    if (!ParseNumber(width, command.width) || !(command.width > 0 && command.width <= 100) ||
        (colon != std::string::npos && !ParseCount(text.substr(colon + 1), command.count)))
        return "--until needs W[:CAP], W the half width of the intervals in percentage points (above 0, "
               "at most 100) and CAP the most battles (from 1 to 2147483647), not '" +
               text + "'";
    return std::nullopt;
}

// A goal search fights by itself: the checks that need the whole line.
std::optional<std::string> CheckFind(const CCommandLine& line)
{
    const CFindOption& find = *line.find;
    // --goal alone also creates the find option, and ParseTarget refuses an empty race, so an
    // empty one here means that --find was not given.
    if (find.target.race.empty())
        return "--goal needs --find RACE/GROUP/FIELD[=FROM..TO[:STEP]]: what to search";
    if (!find.goalGiven)
        return "--find needs --goal: what the value must achieve";
    if (line.sweep)
        return "--find and --sweep cannot be used together";
    // The remaining kinds are refused, --battles and --until among them, because the search
    // decides for itself which battles each value fights.
    for (const CCliCommand& command : line.commands)
        if (command.kind != CCliCommand::Fight && command.kind != CCliCommand::Report &&
            command.kind != CCliCommand::ReportCsv)
            return "--find takes only --fight N (the most battles of a value), --report and --report-csv";
    return std::nullopt;
}

// The numbers that the battles of the command list take in the seed's sequence, followed
// as the list will run, so that a run that cannot number its battles is refused before
// it fights any. A share (--battles) must follow the battles since --clear, and those
// battles end (the first one's number plus their count) at 18446744073709551615 at the
// latest, where a range's TO can end: a report states that end, and the merge refuses
// any beyond it. --until is counted as its most battles; since how many it fights is
// known only afterwards, a share after it must begin after --clear. None, or what is wrong.
std::optional<std::string> CheckBattleNumbers(const std::vector<CCliCommand>& commands)
{
    // An end is one past the last battle's number, so the highest number a battle can take is one
    // less than this.
    constexpr std::uint64_t kLastEnd = std::numeric_limits<std::uint64_t>::max();
    // The battles since --clear are kept as one unbroken run of numbers, first up to but not
    // including first + fought. Both start at 0, so a list that opens with --fight 10 covers 0 to
    // 9.
    std::uint64_t first = 0;  // the number of the first battle since --clear
    std::uint64_t fought = 0; // since --clear, at most
    bool untilFought = false; // since --clear
    for (const CCliCommand& command : commands) {
        // Right for the kinds that carry a count; --detailed carries 0 and is set to 1 below.
        std::uint64_t battles = static_cast<std::uint64_t>(command.count);
        std::string named;
        switch (command.kind) {
        case CCliCommand::Clear:
            // After --clear the numbering starts over, and the next share may begin at any number.
            first = fought = 0;
            untilFought = false;
            continue;
        case CCliCommand::Battles: {
            const std::string share = "--battles " + std::to_string(command.firstBattle) + "..: ";
            // Tested before the numbers are compared, because fought then holds the cap of
            // --until, which may be more than it really fights.
            if (untilFought)
                return share + "the battles that --until fights before it are known only once fought; a "
                               "share after them must begin after --clear";
            // With nothing fought yet the share sets the start. After "--battles 100..150" first
            // is 100 and fought 50, so the next share must begin at 150; one from 160 would leave
            // a gap and one from 140 would count battles twice.
            if (fought == 0)
                first = command.firstBattle;
            else if (command.firstBattle != first + fought)
                return share + "the battles fought are " + std::to_string(first) + ".." +
                       std::to_string(first + fought) + "; a share must follow them or begin after --clear";
            // A range ends at TO, which is at most the last end.
            fought += battles;
            continue;
        }
        case CCliCommand::Fight:
            named = "--fight " + std::to_string(command.count);
            break;
        case CCliCommand::Until:
            named = "--until, of at most " + std::to_string(command.count) + " battles,";
            // Stays set until --clear. A --fight after --until is still accepted, as it names no
            // number of its own, and is counted from the cap.
            untilFought = true;
            break;
        case CCliCommand::Detailed:
            named = "--detailed, of one battle,";
            battles = 1;
            break;
        // The other kinds add no battles to the sequence.
        default:
            continue;
        }
        // Compares with the room left instead of adding first, since the sum could wrap past 64
        // bits. The subtraction cannot, because first + fought is at most kLastEnd at each step.
        // After a share ending at 18446744073709551610 the room is 5: --fight 5 passes and --fight
        // 6 is refused.
        if (battles > kLastEnd - first - fought)
            return named +
                   " would number battles beyond the seed's sequence: the battles since --clear "
                   "end at " +
                   std::to_string(kLastEnd) + " at the latest, and those before it end at " +
                   std::to_string(first + fought);
        fought += battles;
    }
    return std::nullopt;
}

} // namespace

// On failure the result has error set and may be partly filled, so the caller must look at error
// before using the rest.
CCommandLine ParseCommandLine(const std::vector<std::string>& arguments)
{
    CCommandLine line;
    // A pass of its own, so that --help or --version wins wherever it stands, even after a word
    // that would be an error or in the place of a value.
    for (const std::string& argument : arguments) {
        line.help = line.help || argument == "--help";
        line.version = line.version || argument == "--version";
    }
    if (line.help || line.version)
        return line;
    // --merge counts only as the first word, where it replaces the battle file; further on it is
    // an unknown command.
    if (!arguments.empty() && arguments[0] == kMerge) {
        ParseMerge(arguments, line);
        return line;
    }
    if (arguments.empty() || IsOption(arguments[0])) {
        line.error = "no battle file given";
        return line;
    }
    line.battleFile = arguments[0];
    // A branch that takes a value moves i onto it, so the loop's own step leads to the next option
    // and a value is not read as a command.
    for (std::size_t i = 1; i < arguments.size(); ++i) {
        if (ParseSeedOption(arguments, i, line)) {
            if (line.error)
                return line;
            continue;
        }
        // --sweep is not in kCommands, so name is null for it below; this flag keeps that null
        // from being reported as unknown or followed.
        const bool sweep = arguments[i] == kSweep;
        if (arguments[i] == kFind || arguments[i] == kGoal || arguments[i] == kUntil) {
            if (i + 1 == arguments.size()) {
                line.error = arguments[i] + " needs a value";
                return line;
            }
            // Both references are bound to elements of the list, so option stays the option word
            // after i moves to the value.
            const std::string& option = arguments[i];
            const std::string& value = arguments[++i];
            if (option == kUntil) {
                // The cap goes in first and ParseUntil replaces it only when the text has one.
                CCliCommand command{CCliCommand::Until, kDefaultCap, ""};
                line.error = ParseUntil(value, command);
                line.commands.push_back(command);
            } else {
                // --find and --goal fill one CFindOption and may come in either order; CheckFind
                // sees at the end whether both were there.
                if (!line.find)
                    line.find.emplace();
                if (option == kFind) {
                    line.error = ParseFind(value, *line.find);
                } else {
                    line.error = ParseGoal(value, *line.find);
                    line.find->goalGiven = true;
                }
            }
            if (line.error)
                return line;
            continue;
        }
        if (arguments[i] == kBattles) {
            if (i + 1 == arguments.size()) {
                line.error = "--battles needs a value";
                return line;
            }
            CCliCommand command{CCliCommand::Battles, 0, ""};
            line.error = ParseBattles(arguments[++i], command);
            if (line.error)
                return line;
            line.commands.push_back(command);
            // Shares are parts of a seeded sequence, so --battles makes the run seeded, with the
            // default seed. seedGiven stays false, so a --seed after it is not taken for a second
            // one.
            if (!line.draws)
                line.draws.emplace();
            continue;
        }
        const CCommandName* name = FindCommand(arguments[i]);
        if (name == nullptr && !sweep) {
            line.error = "unknown command '" + arguments[i] + "'";
            return line;
        }
        // The order of the operands matters: with sweep true, name is not looked at.
        const bool takesValue = sweep || name->takesValue;
        if (takesValue && i + 1 == arguments.size()) {
            line.error = arguments[i] + " needs a value";
            return line;
        }
        if (sweep) {
            if (line.sweep) {
                line.error = "--sweep is given twice; a run sweeps one field";
                return line;
            }
            // The option is created first and filled in place, and line.sweep then makes a second
            // --sweep an error.
            line.error = ParseSweep(arguments[++i], line.sweep.emplace());
            if (line.error)
                return line;
            continue;
        }
        CCliCommand command{name->kind, 0, ""};
        if (takesValue) {
            command.path = arguments[++i];
            // For --fight the value is a number: its text passes through path, which the message
            // below quotes, and the parsed count is what matters.
            if (command.kind == CCliCommand::Fight && !ParseCount(command.path, command.count)) {
                line.error =
                    "--fight needs a number of battles from 1 to 2147483647, not '" + command.path + "'";
                return line;
            }
        }
        line.commands.push_back(command);
    }
    // Options for the whole run add no command, so "battle --seed 5" still gets the default pair.
    // A search gets none, because CheckFind would refuse the --save.
    if (line.commands.empty() && !line.find) {
        line.commands.push_back({CCliCommand::Fight, 1000, ""});
        // A sweep cannot end in --save, which CheckSweepCommands refuses, so its default output is
        // the report.
        line.commands.push_back({line.sweep ? CCliCommand::Report : CCliCommand::Save, 0, "-"});
    }
    if (line.sweep)
        line.error = CheckSweepCommands(line.commands);
    // This may replace an error of the sweep check, but not with success: CheckFind refuses a line
    // that has both. A search skips CheckBattleNumbers, since its --fight is a limit for each
    // value and not a place in one sequence.
    if (line.find)
        line.error = CheckFind(line);
    else if (!line.error)
        line.error = CheckBattleNumbers(line.commands);
    return line;
}
