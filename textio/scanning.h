#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "battle/messages.h"
#include "forces/shiptype.h"
#include "forces/valuelimit.h"

// The sections of a turn report that the heading recogniser knows.
enum ReportSection {
    SectNone,
    SectUnidentifiedPlanets,
    SectUninhabitedPlanets,
    SectShipTypes,
    SectYourPlanets,
    SectYourGroups,
    SectListOfYourGroups,
    SectGroups,
    SectListOfGroups,
    SectPlanets,
    SectYourRoutes,
    SectStatusOfPlayers,
    SectAtWar,
    SectResults,
    SectIncoming,
};

// What ClassifyLine finds a line to be.
enum class LineKind {
    Skip, // nothing to read
    TableHeading,
    BattleAt,
    Destroyed,
    SampleBattle,
    DataRow, // a data row of the section the recogniser is in
};

// The recogniser's state while one file is read.
struct ScanState {
    ReportSection section = SectNone;
    bool tableOpen = false; // a data row was seen since the last heading
    ReportSection lastGroupsSection = SectNone;
};

using Words = std::vector<std::string>;

// The blanks and tabs around a text removed.
void TrimSpaces(std::string& text);
// Trimmed, and every inner white-space character made a space. A NUL, which no name
// of a battle file can hold (the writer's texts end at it), counts as white space:
// true when the line held one.
bool CleanLine(std::string& line);
// How a line with a NUL is reported.
inline constexpr const char* kNulAsSpace = "a NUL character is read as a space";
bool IsBlank(const std::string& text);
bool HasDigit(const std::string& text);
// What the line is, advancing the recogniser's state.
LineKind ClassifyLine(ScanState& state, const std::string& line);
// The words of the line, split at white space and at "[", "," and "]".
Words SplitWords(const std::string& line);
// The same into words, whose strings are used again for the words of this line.
void SplitWords(const std::string& line, Words& words);
const std::string* WordAt(const Words& words, int k); // null when there is no word k
// Word k read leniently: 0 when it is missing, its valid beginning when malformed.
int IntAt(const Words& words, int k); // clamped to the range of int
double RealAt(const Words& words, int k);

// IntAt, but 0 for a whole number beyond the range of int, which the writer's
// columns cannot hold; unwritable is then set.
int BoundedIntAt(const Words& words, int k, bool& unwritable);

// RealAt, but 0 for a number that the writer cannot write back: a magnitude beyond
// MAX_VALUE_MAGNITUDE, one too large for a double ("1e999"), or an infinity or
// not-a-number in any spelling ("inf", "-NaN", "Infinity"); unwritable is then set.
double BoundedRealAt(const Words& words, int k, bool& unwritable);
// A design of the race from a row that holds its name at nameColumn, then D A W S C.
CShipDesign DesignAt(const Words& words, int nameColumn, const std::string& race, bool& unwritable);
// How a line with such numbers is reported, once for the line.
inline constexpr const char* kUnwritableNumbers =
    "a number beyond what a battle file holds (a magnitude above 1e15, a whole number beyond "
    "-2147483648..2147483647, infinity or NaN) is read as 0";

// The longest name (of a race, a design or a cargo type) that a battle keeps, in bytes.
// It bounds the width of every row that the writer writes.
inline constexpr std::size_t kMaxNameLength = 80;
// Why a name would not come back from a battle file as it was written, or none when it
// would: empty, longer than kMaxNameLength, holding white space, NUL or a separator of
// words ("[", ",", "]"), beginning with "Research" (a word the reader drops), or holding
// a text that makes a line a heading.
std::optional<NameFault> UnwritableName(const std::string& name);
// The race name of a "<race> Ship Types" or "<race> Groups" heading.
std::string HeadingRaceName(const std::string& line);
// The index (from 0) of the first occurrence of the pattern in the text; 0 for an
// empty pattern; none when the pattern does not occur.
std::optional<std::size_t> FindText(std::string_view text, std::string_view pattern);
// Overwrites the first occurrence of the pattern with as many spaces.
void BlankText(std::string& text, std::string_view pattern);
