/*
 * Words messages in English and shows them on standard error. BodyText makes the sentence from a
 * message's kind, values and codes, and MessageText adds the file and line before it and the
 * line's text after it. The codes are enum members stored as plain integers, which the small
 * functions cast back and put into words. The sink prints the result and answers every question
 * with No.
 */
#include "textio/messagetext.h"

#include <cstdio>

#include "textio/reader.h"
#include "textio/scanning.h"

namespace {

const std::string& Value(const CMessage& message, std::size_t k)
{
    // Static, because the function returns a reference that must outlive the call. A message with
    // too few values thus shows a blank instead of reading past the end.
    static const std::string none;
    return k < message.values.size() ? message.values[k] : none;
}

int Code(const CMessage& message, std::size_t k)
{
    return k < message.codes.size() ? message.codes[k] : -1;
}

const char* NamedThingText(int thing)
{
    // With no default label, a compiler can warn when a new enumerator has no case here. The
    // return after the switch serves integers that match no case, which give empty text.
    switch (static_cast<NamedThing>(thing)) {
    case NamedThing::Race:
        return "race name";
    case NamedThing::Design:
        return "design name";
    case NamedThing::CargoType:
        return "cargo type";
    }
    return "";
}

const char* NameFaultText(int fault)
{
    static_assert(kMaxNameLength == 80, "the text names the limit");
    switch (static_cast<NameFault>(fault)) {
    case NameFault::Empty:
        return "it is empty";
    case NameFault::TooLong:
        return "it is longer than 80 bytes";
    case NameFault::Separator:
        return "it holds white space, a NUL, \"[\", \",\" or \"]\"";
    case NameFault::Research:
        return "it begins with \"Research\"";
    case NameFault::HeadingWord:
        return "it holds a word of a heading";
    }
    return "";
}

const char* NameConsequenceText(int consequence)
{
    switch (static_cast<NameConsequence>(consequence)) {
    case NameConsequence::LinePassedOver:
        return "the line is passed over";
    case NameConsequence::RowPassedOver:
        return "the row is passed over";
    case NameConsequence::TablePassedOver:
        return "its table is passed over";
    case NameConsequence::NoCargo:
        return "the group has none";
    }
    return "";
}

std::string BodyText(const CMessage& message)
{
    const auto value = [&message](std::size_t k) { return Value(message, k); };
    switch (message.kind) {
    case MessageKind::YourRaceMissing:
        // Ends with its own line feed; ShowMessage adds another, so an empty line follows it.
        return "'Your' race not specified.\n";
    case MessageKind::TooManyRaces:
        return "Battle Simulator error in cbattle\nToo many races: " + value(0) + ", with max of " +
               value(1) + "\nIncrease # of races (MAX_RACE) in battle file.";
    case MessageKind::MissingShipType:
        return "Error!  Could not find ship type " + value(0) + " in data file";
    case MessageKind::LineTooLong:
        return "the line is longer than " + value(0) + " characters and is passed over";
    case MessageKind::TooManyRows:
        return kTooManyRows;
    case MessageKind::NegativeShips:
        return "a negative number of ships is read as 0";
    case MessageKind::UnknownRelation:
        return "expected War or Peace, found " + value(0);
    case MessageKind::NulAsSpace:
        return kNulAsSpace;
    case MessageKind::UnwritableNumbers:
        return kUnwritableNumbers;
    case MessageKind::UnwritableName:
        // The codes come in the order in which WritableName reports them: thing, fault,
        // consequence. A race named "A,B" gives the race name, the separator reason and, on
        // import, "the line is passed over".
        return std::string("the ") + NamedThingText(Code(message, 0)) + " '" + value(0) +
               "' cannot be written to a battle file (" + NameFaultText(Code(message, 1)) + "); " +
               NameConsequenceText(Code(message, 2));
    case MessageKind::NoBattle:
        return "File " + value(0) + " holds no battle: no race, ship design or group was found.";
    case MessageKind::ImportShipData:
        return "Import Ship Data from File?";
    }
    return {};
}

} // namespace

std::string MessageText(const CMessage& message)
{
    if (!message.place.has_value())
        return BodyText(message);
    const CMessagePlace& place = *message.place;
    std::string text =
        "File " + place.file + ", line " + std::to_string(place.line) + ": " + BodyText(message);
    // Reporters leave the text empty when no line should be shown, as CLineReader does for a line
    // that is too long.
    if (!place.text.empty())
        text += "\nLine: " + place.text;
    return text;
}

void CStderrMessageSink::ShowMessage(const CMessage& message)
{
    // The text goes in as an argument, not as the format, since names and lines from files may
    // hold percent signs.
    std::fprintf(stderr, "%s\n", MessageText(message).c_str());
}

bool CStderrMessageSink::AskYesNo(const CMessage& question)
{
    // Nothing is read from the user: the question is printed together with the answer it gets, and
    // the caller goes on as after a No.
    std::fprintf(stderr, "%s (No)\n", MessageText(question).c_str());
    return false;
}

CStderrMessageSink& CStderrMessageSink::Instance()
{
    // Built on the first call and shared by all callers from then on.
    static CStderrMessageSink sink;
    return sink;
}
