#include "dialogs/fieldexchange.h"

#include <QCoreApplication>

#include <QLineEdit>
#include <QMessageBox>
#include <charconv>
#include <climits>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "dialogs/dialogstyle.h"
#include "forces/valuelimit.h"

namespace {

constexpr int kSignificantDigits = 15;

// The characters of a field that count, without the blanks and tabs around them.
QString NumberText(const QString& text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && (text[begin] == ' ' || text[begin] == '\t'))
        ++begin;
    while (end > begin && (text[end - 1] == ' ' || text[end - 1] == '\t'))
        --end;
    return text.mid(begin, end - begin);
}

QString TooLong(int maxLength)
{
    return QCoreApplication::translate("FieldExchange", "Please enter no more than %1 characters.")
        .arg(maxLength);
}

// A zero is a number only when it is written with the digit 0 first, so that an
// empty or half-typed field ("-", ".") never passes as zero.
bool AcceptedZero(const QString& number)
{
    return number.startsWith('0');
}

// Drops the zeros that end the fraction of a number of to_chars, keeping the point.
std::string_view DropTrailingZeros(std::string_view digits)
{
    while (digits.ends_with('0'))
        digits.remove_suffix(1);
    return digits;
}

locale_t CLocale()
{
    static const locale_t c = newlocale(LC_NUMERIC_MASK, "C", nullptr);
    return c;
}

// "1.5e+20" from the scientific text of to_chars, the zeros that end the mantissa dropped.
QString ExponentForm(std::string_view text)
{
    const std::size_t e = text.find('e');
    const std::string_view mantissa = DropTrailingZeros(text.substr(0, e));
    const QString point = mantissa.find('.') == std::string_view::npos ? QStringLiteral(".") : QString();
    return QString::fromLatin1(mantissa.data(), mantissa.size()) + point +
           QString::fromLatin1(text.data() + e, text.size() - e);
}

} // namespace

QString FormatIntField(int value)
{
    return QString::number(value);
}

QString FormatRealField(double value)
{
    if (!std::isfinite(value))
        return QString::number(value); // "inf", "-inf", "nan": refused when read back
    // A negative zero is shown as zero: "-0." would not read back.
    if (value == 0)
        return QStringLiteral("0.");

    // The decimal exponent after rounding to 15 digits decides the form.
    char buffer[400];
    const auto scientific = std::to_chars(buffer, buffer + sizeof buffer, value,
                                          std::chars_format::scientific, kSignificantDigits - 1);
    *scientific.ptr = '\0';
    const std::string_view text(buffer, scientific.ptr - buffer);
    const int exponent = std::atoi(text.data() + text.find('e') + 1);
    if (exponent >= kSignificantDigits || exponent < -1) {
        const QString shown = ExponentForm(text);
        double read;
        if (ParseRealField(shown, read))
            return shown;
        // Rounded to 15 digits the largest doubles overflow: show the shortest exact form.
        const auto exact =
            std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
        return ExponentForm(std::string_view(buffer, exact.ptr - buffer));
    }
    const auto fixed = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed,
                                     kSignificantDigits - 1 - exponent);
    std::string_view digits(buffer, fixed.ptr - buffer);
    if (digits.find('.') == std::string_view::npos)
        return QString::fromLatin1(digits.data(), digits.size()) + '.';
    digits = DropTrailingZeros(digits);
    return QString::fromLatin1(digits.data(), digits.size());
}

bool ParseIntField(const QString& text, int& value)
{
    const QString number = NumberText(text);
    if (number.size() > kNumberFieldLength)
        return false;
    qsizetype at = 0;
    const bool negative = at < number.size() && number[at] == '-';
    if (at < number.size() && (number[at] == '-' || number[at] == '+'))
        ++at;
    if (at == number.size())
        return false;
    long long magnitude = 0;
    for (; at < number.size(); ++at) {
        const char16_t c = number[at].unicode();
        if (c < '0' || c > '9')
            return false;
        magnitude = magnitude * 10 + (c - '0');
        if (magnitude > static_cast<long long>(INT_MAX) + 1)
            return false;
    }
    const long long result = negative ? -magnitude : magnitude;
    if (result > INT_MAX || (result == 0 && !AcceptedZero(number)))
        return false;
    value = static_cast<int>(result);
    return true;
}

bool ParseRealField(const QString& text, double& value)
{
    const QString number = NumberText(text);
    // The conversion would pass over white space of other kinds itself.
    if (number.isEmpty() || number.size() > kNumberFieldLength || number[0].isSpace())
        return false;
    const QByteArray bytes = number.toUtf8();
    char* end = nullptr;
    const double result = strtod_l(bytes.constData(), &end, CLocale());
    if (end != bytes.constData() + bytes.size() || !std::isfinite(result))
        return false;
    if (result == 0 && !AcceptedZero(number))
        return false;
    value = result;
    return true;
}

QString FormatFixed(double value, int decimals)
{
    char buffer[400];
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
    return QString::fromLatin1(buffer);
}

void ShowDialogMessage(QWidget* parent, const QString& text)
{
    QMessageBox box(QMessageBox::Warning, kAppTitle, text, QMessageBox::Ok, parent);
    box.exec();
    // Not every window manager hands the activation back when the box closes.
    if (parent != nullptr)
        parent->window()->activateWindow();
}

CFieldReader::CFieldReader(QWidget* dialog) : dialog_(dialog) {}

bool CFieldReader::Int(QLineEdit* field, int& value)
{
    if (!ok_)
        return false;
    if (NumberText(field->text()).size() > kNumberFieldLength)
        return Fail(field, TooLong(kNumberFieldLength));
    if (!ParseIntField(field->text(), value))
        return Fail(field, QCoreApplication::translate("FieldExchange", "Please enter an integer."));
    return true;
}

bool CFieldReader::Int(QLineEdit* field, int& value, int min, int max)
{
    int read = 0;
    if (!Int(field, read))
        return false;
    if (read < min || read > max)
        return Fail(field,
                    QCoreApplication::translate("FieldExchange", "Please enter an integer between %1 and %2.")
                        .arg(FormatIntField(min), FormatIntField(max)));
    value = read;
    return true;
}

bool CFieldReader::ReadReal(QLineEdit* field, double& value)
{
    if (!ok_)
        return false;
    if (NumberText(field->text()).size() > kNumberFieldLength)
        return Fail(field, TooLong(kNumberFieldLength));
    if (!ParseRealField(field->text(), value))
        return Fail(field, QCoreApplication::translate("FieldExchange", "Please enter a number."));
    return true;
}

bool CFieldReader::Real(QLineEdit* field, double& value)
{
    return Real(field, value, -MAX_VALUE_MAGNITUDE, MAX_VALUE_MAGNITUDE);
}

bool CFieldReader::Real(QLineEdit* field, double& value, double min, double max)
{
    double read = 0;
    if (!ReadReal(field, read))
        return false;
    if (!(read >= min && read <= max))
        return Fail(field,
                    QCoreApplication::translate("FieldExchange", "Please enter a number between %1 and %2.")
                        .arg(FormatRealField(min), FormatRealField(max)));
    value = read;
    return true;
}

bool CFieldReader::Name(QLineEdit* field, std::string& value, int maxLength, EmptyName empty)
{
    if (!ok_)
        return false;
    const QString text = field->text();
    // Characters as the player sees them, not UTF-16 units.
    if (text.toUcs4().size() > maxLength)
        return Fail(field, TooLong(maxLength));
    if (text.isEmpty() && empty == EmptyName::Refused)
        return Fail(field, QCoreApplication::translate("FieldExchange", "Please enter a name."));
    for (const QChar c : text)
        if (c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r' || c == '[' ||
            c == ',' || c == ']')
            return Fail(field,
                        QCoreApplication::translate(
                            "FieldExchange", "Please enter a name of one word, without spaces, tabs, "
                                             "\"[\", \",\" or \"]\": a battle file splits names at them."));
    value = text.toStdString();
    return true;
}

bool CFieldReader::Fail(QLineEdit* field, const QString& message)
{
    ok_ = false;
    ShowDialogMessage(dialog_, message);
    field->setFocus();
    field->selectAll();
    // Events the click or the keys left in the queue can still move the cursor: select
    // once more after them.
    QMetaObject::invokeMethod(field, &QLineEdit::selectAll, Qt::QueuedConnection);
    return false;
}
