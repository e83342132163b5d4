#pragma once

#include <cstddef>
#include <string>
#include <vector>

// The sections of a turn report that the heading recogniser knows. ClassifyLine
// returns the value of a section for a data row of it.
enum ReportSection {
    SectNone = 0,
    SectUnidentifiedPlanets = 1,
    SectUninhabitedPlanets = 2,
    SectShipTypes = 3,
    SectYourPlanets = 4,
    SectYourGroups = 5,
    SectListOfYourGroups = 6,
    SectGroups = 7,
    SectListOfGroups = 8,
    SectPlanets = 9,
    SectYourRoutes = 10,
    SectStatusOfPlayers = 15,
    SectAtWar = 17,
    SectResults = 18,
    SectIncoming = 19,
};

// What ClassifyLine returns for lines that are no data rows.
inline constexpr int LineSkip = 0;
inline constexpr int LineTableHeading = 11;
inline constexpr int LineBattleAt = 13;
inline constexpr int LineDestroyed = 14;
inline constexpr int LineSampleBattle = 16;

// The recogniser's state while one file is read.
struct ScanState {
    ReportSection section = SectNone;
    bool tableOpen = false; // a data row was seen since the last heading
    ReportSection lastGroupsSection = SectNone;
};

using Words = std::vector<std::string>;

void TrimSpaces(std::string& text);
void CleanLine(std::string& line);
bool IsBlank(const std::string& text);
bool HasDigit(const std::string& text);
int ClassifyLine(ScanState& state, const std::string& line);
Words SplitWords(const std::string& line);
const std::string* WordAt(const Words& words, int k); // null when there is no word k
int IntAt(const Words& words, int k);
double RealAt(const Words& words, int k);
std::string HeadingRaceName(const std::string& line);
int FindText(const std::string& text, const std::string& pattern);
void BlankText(std::string& text, const std::string& pattern);

// Memory that the program cannot go on without: when the allocator fails, the
// report "Out of memory at <source>, <line>" goes to standard error and the
// program ends with exit status 1.
void* CheckedZeroAlloc(std::size_t count, std::size_t size, const char* source, int line);
void* CheckedAlloc(std::size_t size, const char* source, int line);
