#include "textio/scanning.h"

#include <algorithm>
#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <limits>

#include <locale.h>

#include "base/portability.h"

namespace {

// ASCII white space; bytes above 127 are neither white space nor digits.
bool IsSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool Contains(std::string_view text, std::string_view pattern)
{
    return text.find(pattern) != std::string_view::npos;
}

} // namespace

void TrimSpaces(std::string& text)
{
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && IsSpace(text[begin]))
        ++begin;
    while (end > begin && IsSpace(text[end - 1]))
        --end;
    text.erase(end);
    text.erase(0, begin);
}

bool CleanLine(std::string& line)
{
    // A NUL is white space like the others: made a space before the blanks around the
    // line go, it goes with them.
    bool nul = false;
    for (char& c : line) {
        nul = nul || c == '\0';
        if (c == '\0' || IsSpace(c))
            c = ' ';
    }
    TrimSpaces(line);
    return nul;
}

// An empty text counts as blank.
bool IsBlank(const std::string& text)
{
    for (char c : text)
        if (!IsSpace(c))
            return false;
    return true;
}

bool HasDigit(const std::string& text)
{
    for (char c : text)
        if (IsDigit(c))
            return true;
    return false;
}

std::optional<std::size_t> FindText(std::string_view text, std::string_view pattern)
{
    const std::size_t at = text.find(pattern);
    if (at == std::string_view::npos)
        return std::nullopt;
    return at;
}

void BlankText(std::string& text, std::string_view pattern)
{
    if (pattern.empty())
        return;
    const std::size_t at = text.find(pattern);
    if (at != std::string::npos)
        text.replace(at, pattern.size(), pattern.size(), ' ');
}

namespace {

ReportSection GroupsSection(std::string_view line)
{
    const bool your = Contains(line, "Your");
    if (Contains(line, "List Of"))
        return your ? SectListOfYourGroups : SectListOfGroups;
    return your ? SectYourGroups : SectGroups;
}

// A heading: enters a section with the table not yet open.
LineKind Enter(ScanState& state, ReportSection section, LineKind result)
{
    state.section = section;
    state.tableOpen = false;
    return result;
}

} // namespace

// The order of the tests matters, since the first phrase found wins: "Your Planets" and its like
// must come before the bare "Planets", which they contain. Headings also come before the digit
// test, so a heading with a number in it is not taken for a row.
LineKind ClassifyLine(ScanState& state, const std::string& line)
{
    if (IsBlank(line)) {
        // A blank line ends a section only after a row has been seen. One between a heading and
        // its first row leaves the section in force.
        if (state.tableOpen)
            state.section = SectNone;
        state.tableOpen = false;
        return LineKind::Skip;
    }
    if (Contains(line, "Report for"))
        return Enter(state, SectNone, LineKind::Skip);
    if (Contains(line, "Status of Players"))
        return Enter(state, SectStatusOfPlayers, LineKind::Skip);
    if (Contains(line, "Your Routes"))
        return Enter(state, SectYourRoutes, LineKind::Skip);
    if (Contains(line, "Your Planets"))
        return Enter(state, SectYourPlanets, LineKind::Skip);
    if (Contains(line, "Unidentified Planets"))
        return Enter(state, SectUnidentifiedPlanets, LineKind::Skip);
    if (Contains(line, "Uninhabited Planets"))
        return Enter(state, SectUninhabitedPlanets, LineKind::Skip);
    if (Contains(line, "Planets"))
        return Enter(state, SectPlanets, LineKind::Skip);
    if (Contains(line, "Ship Types"))
        return Enter(state, SectShipTypes, LineKind::TableHeading);
    if (Contains(line, "At War"))
        return Enter(state, SectAtWar, LineKind::Skip);
    if (Contains(line, "Results"))
        return Enter(state, SectResults, LineKind::Skip);
    // Returns to the groups section entered last and leaves tableOpen as it is, unlike the other
    // headings. Tested before "Groups", so a line with both words does not change
    // lastGroupsSection.
    if (Contains(line, "Fleet")) {
        state.section = state.lastGroupsSection;
        return LineKind::Skip;
    }
    if (Contains(line, "Incoming"))
        return Enter(state, SectIncoming, LineKind::Skip);
    if (Contains(line, "Groups")) {
        state.lastGroupsSection = GroupsSection(line);
        return Enter(state, state.lastGroupsSection, LineKind::TableHeading);
    }
    // The battle lines and "Destroyed" leave the state alone, so the section around them goes on.
    if (Contains(line, "Battle at"))
        return LineKind::BattleAt;
    if (Contains(line, "Sample Battle"))
        return LineKind::SampleBattle;
    if (Contains(line, "Destroyed"))
        return LineKind::Destroyed;
    // Rows of routes and wars may consist of names alone. Elsewhere a line without a digit, such
    // as column titles, is skipped and does not open the table.
    if (state.section == SectYourRoutes || state.section == SectAtWar || HasDigit(line)) {
        state.tableOpen = true;
        // A row outside every section opens a table but holds nothing to read.
        return state.section == SectNone ? LineKind::Skip : LineKind::DataRow;
    }
    return LineKind::Skip;
}

void SplitWords(const std::string& line, Words& words)
{
    // The strings of words are assigned again rather than made anew, so that a reader
    // that splits line after line into the same words allocates nothing for them.
    std::size_t count = 0;
    std::size_t at = 0;
    const auto separates = [](char c) { return IsSpace(c) || c == '[' || c == ',' || c == ']'; };
    while (at < line.size()) {
        while (at < line.size() && separates(line[at]))
            ++at;
        const std::size_t begin = at;
        while (at < line.size() && !separates(line[at]))
            ++at;
        if (at > begin) {
            if (count < words.size())
                words[count].assign(line, begin, at - begin);
            else
                words.emplace_back(line, begin, at - begin);
            ++count;
        }
    }
    // Words beginning with "Research" are dropped, but for the last word of the line.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < count; ++i)
        if (i + 1 == count || !words[i].starts_with("Research")) {
            if (kept != i)
                words[kept].swap(words[i]);
            ++kept;
        }
    words.resize(kept);
}

Words SplitWords(const std::string& line)
{
    Words words;
    SplitWords(line, words);
    return words;
}

// The pointer leads into words and holds only as long as that vector is unchanged. Both a negative
// and a too large index give null, which the readers below turn into zero or an empty name.
const std::string* WordAt(const Words& words, int k)
{
    if (k < 0 || static_cast<std::size_t>(k) >= words.size())
        return nullptr;
    return &words[static_cast<std::size_t>(k)];
}

// Reads the leading sign and digits and ignores the rest: "12abc" gives 12, and "-" or "abc" gives
// 0.
int IntAt(const Words& words, int k)
{
    const std::string* word = WordAt(words, k);
    if (word == nullptr)
        return 0;
    std::size_t at = 0;
    bool negative = false;
    if (at < word->size() && ((*word)[at] == '+' || (*word)[at] == '-'))
        negative = (*word)[at++] == '-';
    // Accumulate toward the sign so that the most negative int is reachable; clamp
    // at the bounds instead of wrapping into a different number.
    long long value = 0;
    // For "-2147483649" the limit is 2147483648. The first nine digits give 214748364, the last
    // would make 2147483649 and is cut to the limit, so the result is -2147483648. Since value is
    // below the limit before each step, the multiplication cannot overflow a long long.
    const long long limit =
        negative ? -static_cast<long long>(std::numeric_limits<int>::min()) : std::numeric_limits<int>::max();
    for (; at < word->size() && IsDigit((*word)[at]); ++at)
        if (value < limit)
            value = std::min(limit, value * 10 + ((*word)[at] - '0'));
    return static_cast<int>(negative ? -value : value);
}

// Unlike IntAt, which clamps, this gives 0 and sets unwritable for a number outside int:
// "3000000000" is flagged here but read as 2147483647 there. The flag is never cleared, so one
// variable can gather the outcome of several calls.
int BoundedIntAt(const Words& words, int k, bool& unwritable)
{
    const std::string* word = WordAt(words, k);
    if (word == nullptr)
        return 0;
    // The sign and digits at its start, which IntAt reads.
    const std::size_t begin = word->starts_with('+') ? 1 : 0;
    // from_chars accepts a minus but no plus, so a plus is stepped over while a minus stays in the
    // range. For "+-5" the range is empty and the result is 0.
    std::size_t end = word->starts_with('-') || begin == 1 ? 1 : 0;
    while (end < word->size() && IsDigit((*word)[end]))
        ++end;
    long long value = 0;
    const auto [stop, error] = std::from_chars(word->data() + begin, word->data() + end, value);
    if (stop == word->data() + begin)
        return 0; // no digits
    if (error == std::errc() && value >= std::numeric_limits<int>::min() &&
        value <= std::numeric_limits<int>::max())
        return static_cast<int>(value);
    // Reached both by values beyond int and by those beyond long long, for which from_chars
    // reports an error after having moved past the digits.
    unwritable = true;
    return 0;
}

double RealAt(const Words& words, int k)
{
    const std::string* word = WordAt(words, k);
    if (word == nullptr)
        return 0.0;
    // The longest beginning in decimal notation: sign, digits with an optional point
    // and fraction, an optional exponent. Hexadecimal, "inf" and "nan" are no numbers here.
    const std::string& w = *word;
    std::size_t at = 0;
    if (at < w.size() && (w[at] == '+' || w[at] == '-'))
        ++at;
    std::size_t digits = 0;
    for (; at < w.size() && IsDigit(w[at]); ++at)
        ++digits;
    if (at < w.size() && w[at] == '.')
        for (++at; at < w.size() && IsDigit(w[at]); ++at)
            ++digits;
    if (digits == 0)
        return 0.0;
    std::size_t end = at;
    if (at < w.size() && (w[at] == 'e' || w[at] == 'E')) {
        std::size_t exponent = at + 1;
        if (exponent < w.size() && (w[exponent] == '+' || w[exponent] == '-'))
            ++exponent;
        if (exponent < w.size() && IsDigit(w[exponent])) {
            while (exponent < w.size() && IsDigit(w[exponent]))
                ++exponent;
            end = exponent;
        }
    }
    // Every number of a battle file goes through here: from_chars, correctly rounded as
    // strtod is and much faster, reads it; strtod in the C locale reads what from_chars
    // does not take whole (out of range, say), so the value is strtod's either way.
    const char* const first = w.data() + (w[0] == '+' ? 1 : 0);
    const char* const last = w.data() + end;
    double value = 0.0;
    const auto [stop, error] = portable::FromChars(first, last, value);
    if (error == std::errc() && stop == last)
        return value;
    static const locale_t cLocale = newlocale(LC_NUMERIC_MASK, "C", nullptr);
    const std::string number(w, 0, end);
    return strtod_l(number.c_str(), nullptr, cLocale);
}

namespace {

// "inf", "infinity", "nan" or "nan(...)" in any case, after an optional sign: what a
// stream or a spreadsheet shows for a value that is no finite number.
bool SpellsNoNumber(std::string_view word)
{
    if (word.starts_with('-') || word.starts_with('+'))
        word.remove_prefix(1);
    const auto spells = [word](std::string_view lower, bool prefix) {
        if (prefix ? word.size() < lower.size() : word.size() != lower.size())
            return false;
        for (std::size_t at = 0; at < lower.size(); ++at)
            if ((word[at] >= 'A' && word[at] <= 'Z' ? word[at] - 'A' + 'a' : word[at]) != lower[at])
                return false;
        return true;
    };
    return spells("inf", false) || spells("infinity", false) || spells("nan", false) || spells("nan(", true);
}

} // namespace

// A missing word gives 0.0 without setting the flag, and a word such as "1e999" overflows to
// infinity and sets it. "inf" and "nan" need the check of their spelling because RealAt turns them
// into an ordinary 0.0.
double BoundedRealAt(const Words& words, int k, bool& unwritable)
{
    const double value = RealAt(words, k);
    const std::string* word = WordAt(words, k);
    if (std::isfinite(value) && std::fabs(value) <= MAX_VALUE_MAGNITUDE &&
        (word == nullptr || !SpellsNoNumber(*word)))
        return value;
    unwritable = true;
    return 0.0;
}

std::optional<NameFault> UnwritableName(const std::string& name)
{
    if (name.empty())
        return NameFault::Empty;
    if (name.size() > kMaxNameLength)
        return NameFault::TooLong;
    for (const char c : name)
        if (IsSpace(c) || c == '\0' || c == '[' || c == ',' || c == ']')
            return NameFault::Separator;
    if (name.starts_with("Research"))
        return NameFault::Research;
    // The single words among the texts that ClassifyLine takes for a heading.
    for (const char* heading : {"Planets", "Groups", "Results", "Fleet", "Incoming", "Destroyed"})
        if (Contains(name, heading))
            return NameFault::HeadingWord;
    return std::nullopt;
}

// "List Of Foo Groups" is cut to "List Of Foo ", then blanked and trimmed to "Foo". "Foo Ship
// Types" gives "Foo" too, and "Your Groups" gives "Your".
std::string HeadingRaceName(const std::string& line)
{
    std::string name = line;
    std::optional<std::size_t> cut = FindText(name, "Groups");
    if (!cut.has_value())
        cut = FindText(name, "Ship Types");
    if (cut.has_value())
        name.resize(*cut);
    BlankText(name, "List Of");
    TrimSpaces(name);
    return name;
}

// Expects name, drive, attacks, weapons, shields and cargo in consecutive columns from nameColumn
// on. A short row leaves the missing figures at zero without setting unwritable.
CShipDesign DesignAt(const Words& words, int nameColumn, const std::string& race, bool& unwritable)
{
    CShipDesign design;
    const std::string* name = WordAt(words, nameColumn);
    design.name = name != nullptr ? *name : std::string();
    design.race = race;
    design.drive = BoundedRealAt(words, nameColumn + 1, unwritable);
    design.attacks = BoundedIntAt(words, nameColumn + 2, unwritable);
    design.weapons = BoundedRealAt(words, nameColumn + 3, unwritable);
    design.shields = BoundedRealAt(words, nameColumn + 4, unwritable);
    design.cargo = BoundedRealAt(words, nameColumn + 5, unwritable);
    return design;
}
