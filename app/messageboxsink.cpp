/*
 * Turns coded messages into translated sentences and shows them in modal boxes. A message's kind
 * picks a sentence pattern, and its text values and integer codes fill the gaps. When the message
 * has a place in a file, the sentence is wrapped with the file, the line number and, if there is
 * one, the text of that line. Warnings and questions take this same path and end in one box
 * function, which file failures use too.
 */
#include "app/messageboxsink.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDir>
#include <cstring>

#include "dialogs/dialogstyle.h"

// Blocks until the box is closed and returns the button that closed it. With Yes and No shown,
// Escape counts as No, because Qt falls back on the single button with the No role.
QMessageBox::StandardButton ShowMessageBox(QWidget* parent, QMessageBox::Icon icon, const QString& text,
                                           QMessageBox::StandardButtons buttons)
{
    QMessageBox box(icon, QCoreApplication::translate("CMainFrame", kAppTitle), text, buttons, parent);
    // Mnemonics on the answers of a question, so that a key gives each.
    const std::pair<QMessageBox::StandardButton, const char*> answers[] = {
        {QMessageBox::Save, QT_TRANSLATE_NOOP("MessageBox", "&Save")},
        {QMessageBox::Discard, QT_TRANSLATE_NOOP("MessageBox", "&Discard")},
        {QMessageBox::Yes, QT_TRANSLATE_NOOP("MessageBox", "&Yes")},
        {QMessageBox::No, QT_TRANSLATE_NOOP("MessageBox", "&No")},
    };
    // button() gives null for an answer that the caller did not ask for, so that one is skipped; a
    // button outside the table, such as Ok, keeps Qt's own label.
    for (const auto& [button, label] : answers)
        if (QAbstractButton* shown = box.button(button))
            shown->setText(QCoreApplication::translate("MessageBox", label));
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

// The error is passed as a number, so a caller can save errno before other calls change it.
// "Cannot open %1" with ENOENT gives "Cannot open a.txt: No such file or directory."; the full
// stop is added here, so what needs none.
void ShowFileFailure(QWidget* parent, const QString& what, const QString& path, int error)
{
    ShowMessageBox(parent, QMessageBox::Warning,
                   what.arg(QDir::toNativeSeparators(path)) + ": " +
                       QString::fromLocal8Bit(std::strerror(error)) + '.');
}

namespace {

// Gives -1 for a code that the message does not carry, instead of reading past the end of codes.
int Code(const CMessage& message, std::size_t k)
{
    return k < message.codes.size() ? message.codes[k] : -1;
}

// A number that matches no case gives an empty text, here and in the two functions below; the
// sentence is then shown with a gap.
QString NamedThingText(int thing)
{
    switch (static_cast<NamedThing>(thing)) {
    case NamedThing::Race:
        return CMessageBoxSink::tr("race name");
    case NamedThing::Design:
        return CMessageBoxSink::tr("design name");
    case NamedThing::CargoType:
        return CMessageBoxSink::tr("cargo type");
    }
    return {};
}

QString NameFaultText(int fault)
{
    switch (static_cast<NameFault>(fault)) {
    case NameFault::Empty:
        return CMessageBoxSink::tr("it is empty");
    case NameFault::TooLong:
        return CMessageBoxSink::tr("it is longer than 80 bytes");
    case NameFault::Separator:
        return CMessageBoxSink::tr("it holds white space, a NUL, \"[\", \",\" or \"]\"");
    case NameFault::Research:
        return CMessageBoxSink::tr("it begins with \"Research\"");
    case NameFault::HeadingWord:
        return CMessageBoxSink::tr("it holds a word of a heading");
    }
    return {};
}

QString NameConsequenceText(int consequence)
{
    switch (static_cast<NameConsequence>(consequence)) {
    case NameConsequence::LinePassedOver:
        return CMessageBoxSink::tr("the line is passed over");
    case NameConsequence::RowPassedOver:
        return CMessageBoxSink::tr("the row is passed over");
    case NameConsequence::TablePassedOver:
        return CMessageBoxSink::tr("its table is passed over");
    case NameConsequence::NoCargo:
        return CMessageBoxSink::tr("the group has none");
    }
    return {};
}

// A value that the message lacks is filled in as empty text. Several values go into one arg()
// call, which fills the gaps in a single pass, so a name that itself holds "%2" is shown
// unchanged.
QString BodyText(const CMessage& message)
{
    const auto value = [&message](std::size_t k) {
        return k < message.values.size() ? QString::fromStdString(message.values[k]) : QString();
    };
    switch (message.kind) {
    case MessageKind::YourRaceMissing:
        return CMessageBoxSink::tr("'Your' race not specified.\n");
    case MessageKind::TooManyRaces:
        return CMessageBoxSink::tr("Battle Simulator error in cbattle\nToo many races: %1, with max of %2\n"
                                   "Increase # of races (MAX_RACE) in battle file.")
            .arg(value(0), value(1));
    case MessageKind::MissingShipType:
        return CMessageBoxSink::tr("Error!  Could not find ship type %1 in data file").arg(value(0));
    case MessageKind::LineTooLong:
        return CMessageBoxSink::tr("the line is longer than %1 characters and is passed over").arg(value(0));
    case MessageKind::TooManyRows:
        return CMessageBoxSink::tr("a battle holds at most 500000 designs and groups; the designs and groups "
                                   "from here on are passed over");
    case MessageKind::NegativeShips:
        return CMessageBoxSink::tr("a negative number of ships is read as 0");
    case MessageKind::UnknownRelation:
        return CMessageBoxSink::tr("expected War or Peace, found %1").arg(value(0));
    case MessageKind::NulAsSpace:
        return CMessageBoxSink::tr("a NUL character is read as a space");
    case MessageKind::UnwritableNumbers:
        return CMessageBoxSink::tr(
            "a number beyond what a battle file holds (a magnitude above 1e15, a whole "
            "number beyond -2147483648..2147483647, infinity or NaN) is read as 0");
    // The codes are, in order, the thing, the fault and the consequence. Design, Empty and
    // RowPassedOver give "the design name '' cannot be written to a battle file (it is empty); the
    // row is passed over".
    case MessageKind::UnwritableName:
        return CMessageBoxSink::tr("the %1 '%2' cannot be written to a battle file (%3); %4")
            .arg(NamedThingText(Code(message, 0)), value(0), NameFaultText(Code(message, 1)),
                 NameConsequenceText(Code(message, 2)));
    case MessageKind::NoBattle:
        return CMessageBoxSink::tr("File %1 holds no battle: no race, ship design or group was found.")
            .arg(value(0));
    case MessageKind::ImportShipData:
        return CMessageBoxSink::tr("Import Ship Data from File?");
    }
    return {};
}

} // namespace

QString CMessageBoxSink::Text(const CMessage& message)
{
    if (!message.place.has_value())
        return BodyText(message);
    const CMessagePlace& place = *message.place;
    QString text =
        tr("File %1, line %2: %3")
            .arg(QString::fromStdString(place.file), QString::number(place.line), BodyText(message));
    if (!place.text.empty())
        text += tr("\nLine: %1").arg(QString::fromStdString(place.text));
    return text;
}

// parent_ is called anew for each box, so the window need not exist yet when the sink is made.
void CMessageBoxSink::ShowMessage(const CMessage& message)
{
    ShowMessageBox(parent_(), QMessageBox::Warning, Text(message));
}

bool CMessageBoxSink::AskYesNo(const CMessage& question)
{
    return ShowMessageBox(parent_(), QMessageBox::Question, Text(question),
                          QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}
