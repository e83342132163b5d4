#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// What the model reports: each kind has its own text, made where the message is shown
// (in English by MessageText, in the window through its translations).
enum class MessageKind {
    YourRaceMissing,   // no values
    TooManyRaces,      // the number of races, the most there may be
    MissingShipType,   // the design's name
    LineTooLong,       // the longest line read
    TooManyRows,       // no values
    NegativeShips,     // no values
    UnknownRelation,   // the word found
    NulAsSpace,        // no values
    UnwritableNumbers, // no values
    UnwritableName,    // the name; codes: its NamedThing, its NameFault, its NameConsequence
    NoBattle,          // the file's name
    ImportShipData,    // no values: the question whether to import ships; the last kind
};

// Of a name that a battle file could not hold: what it names, why not, and what the
// reader does without it.
enum class NamedThing { Race, Design, CargoType };
enum class NameFault {
    Empty,
    TooLong,     // longer than kMaxNameLength bytes
    Separator,   // white space, a NUL, "[", "," or "]"
    Research,    // begins with "Research"
    HeadingWord, // holds a word of a heading
};
enum class NameConsequence {
    LinePassedOver,
    RowPassedOver,
    TablePassedOver,
    NoCargo, // the group has no cargo type
};

// Whether the message tells that something read was left out of the battle (a race, a
// design, a group, a relation, a line), rather than read as it could be.
inline bool PassesOver(MessageKind kind)
{
    switch (kind) {
    case MessageKind::TooManyRaces:
    case MessageKind::MissingShipType:
    case MessageKind::LineTooLong:
    case MessageKind::TooManyRows:
    case MessageKind::UnknownRelation:
    case MessageKind::UnwritableName:
        return true;
    default:
        return false;
    }
}

// The line of a file that a message is about.
struct CMessagePlace {
    std::string file;
    std::int64_t line = 0;
    std::string text; // the line's text shown under the message; none when empty
};

struct CMessage {
    MessageKind kind;
    std::vector<std::string> values; // in the order the kind above lists them
    std::optional<CMessagePlace> place;
    std::vector<int> codes = {}; // the values of the enums the kind lists, in its order
};

// Where the model reports what it cannot decide on its own. The core never shows
// anything itself: the desktop program shows message boxes, skirma-cli writes to
// standard error and tests record what was said.
class CMessageSink {
public:
    virtual ~CMessageSink() = default;
    // A message shown with an OK button.
    virtual void ShowMessage(const CMessage& message) = 0;
    // A question with the buttons Yes and No; true for Yes.
    virtual bool AskYesNo(const CMessage& question) = 0;
};
