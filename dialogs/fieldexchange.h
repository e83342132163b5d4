#pragma once

#include <QString>
#include <string>

class QLineEdit;
class QWidget;

// Number texts of dialog fields: integers in plain decimal, real numbers in general
// form with up to 15 significant digits and the decimal point kept ("1.", "2.5"),
// in exponent form from 1e15 up and for non-zero magnitudes below 0.1 ("5.e-02").
// A finite real that 15 digits would round out of the range of doubles is shown with
// all the digits it needs, so that every text shown reads back.
QString FormatIntField(int value);
QString FormatRealField(double value);

// The longest number that a field reads, blanks and tabs around it not counted; a
// longer one is refused rather than cut into another number.
inline constexpr int kNumberFieldLength = 31;

// True when the text holds exactly one number (blanks and tabs around it ignored, at
// most kNumberFieldLength characters, a zero only when it starts with the digit 0).
// Integers are an optional sign and decimal digits within the range of int; reals
// are what the C library's string-to-double conversion reads, finite.
bool ParseIntField(const QString& text, int& value);
bool ParseRealField(const QString& text, double& value);

// A value label: the C library's fixed format with the given number of decimals.
QString FormatFixed(double value, int decimals);

// A message of a dialog: exclamation icon, an OK button, the program's title. The
// dialog is active again when it returns.
void ShowDialogMessage(QWidget* parent, const QString& text);

// Reads a dialog's fields back in the order of the calls. At the first field that
// fails it shows the message, gives that field the focus with its whole text
// selected, and every later call leaves its value alone and returns false. Fields
// read before the failing one keep their new values.
class CFieldReader {
public:
    explicit CFieldReader(QWidget* dialog);

    bool Int(QLineEdit* field, int& value);
    bool Int(QLineEdit* field, int& value, int min, int max);
    // Without bounds of its own, a real is bounded by what a battle file holds
    // (MAX_VALUE_MAGNITUDE), so that every value entered survives a save.
    bool Real(QLineEdit* field, double& value);
    bool Real(QLineEdit* field, double& value, double min, double max);
    // A name that a battle file keeps: at most maxLength characters, taken exactly as
    // typed, and one word of the file, without the white space and the "[", "," and "]"
    // at which its reader splits words; empty only when that is allowed.
    enum class EmptyName { Refused, Allowed };
    bool Name(QLineEdit* field, std::string& value, int maxLength, EmptyName empty);

    // True while no field has failed.
    bool Ok() const { return ok_; }

private:
    bool ReadReal(QLineEdit* field, double& value);
    bool Fail(QLineEdit* field, const QString& message);

    QWidget* dialog_;
    bool ok_ = true;
};
