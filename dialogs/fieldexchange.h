#pragma once

#include <QString>
#include <string>

class QLineEdit;
class QWidget;

// Number texts of dialog fields: integers in plain decimal, real numbers in general
// form with up to 15 significant digits and the decimal point kept ("1.", "2.5"),
// in exponent form from 1e15 up and for non-zero magnitudes below 0.1 ("5.e-02").
QString FormatIntField(int value);
QString FormatRealField(double value);

// True when the text holds exactly one number (blanks and tabs around it ignored,
// only the first 31 characters counted, a zero only when it starts with the digit 0).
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
    bool Real(QLineEdit* field, double& value);
    bool Real(QLineEdit* field, double& value, double min, double max);
    // At most maxLength characters, taken exactly as typed.
    bool Text(QLineEdit* field, std::string& value, int maxLength);

    // True while no field has failed.
    bool Ok() const { return ok_; }

private:
    bool Fail(QLineEdit* field, const QString& message);

    QWidget* dialog_;
    bool ok_ = true;
};
