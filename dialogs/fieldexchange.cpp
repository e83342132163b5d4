#include "dialogs/fieldexchange.h"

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

namespace {

// Only this many characters of a number field are read.
constexpr int kFieldChars = 31;
constexpr int kSignificantDigits = 15;

// The characters of a field that count, without the blanks and tabs around them.
QString NumberText(const QString& text)
{
    const QString counted = text.left(kFieldChars);
    qsizetype begin = 0;
    qsizetype end = counted.size();
    while (begin < end && (counted[begin] == ' ' || counted[begin] == '\t'))
        ++begin;
    while (end > begin && (counted[end - 1] == ' ' || counted[end - 1] == '\t'))
        --end;
    return counted.mid(begin, end - begin);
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
    const std::size_t e = text.find('e');
    const int exponent = std::atoi(text.data() + e + 1);
    if (exponent >= kSignificantDigits || exponent < -1) {
        const std::string_view mantissa = DropTrailingZeros(text.substr(0, e));
        return QString::fromLatin1(mantissa.data(), mantissa.size()) +
               QString::fromLatin1(text.data() + e, text.size() - e);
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
    if (number.isEmpty() || number[0].isSpace())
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
    if (!ParseIntField(field->text(), value))
        return Fail(field, QStringLiteral("Please enter an integer."));
    return true;
}

bool CFieldReader::Int(QLineEdit* field, int& value, int min, int max)
{
    int read = 0;
    if (!Int(field, read))
        return false;
    if (read < min || read > max)
        return Fail(field, QStringLiteral("Please enter an integer between %1 and %2.")
                               .arg(FormatIntField(min), FormatIntField(max)));
    value = read;
    return true;
}

bool CFieldReader::Real(QLineEdit* field, double& value)
{
    if (!ok_)
        return false;
    if (!ParseRealField(field->text(), value))
        return Fail(field, QStringLiteral("Please enter a number."));
    return true;
}

bool CFieldReader::Real(QLineEdit* field, double& value, double min, double max)
{
    double read = 0;
    if (!Real(field, read))
        return false;
    if (!(read >= min && read <= max))
        return Fail(field, QStringLiteral("Please enter a number between %1 and %2.")
                               .arg(FormatRealField(min), FormatRealField(max)));
    value = read;
    return true;
}

bool CFieldReader::Text(QLineEdit* field, std::string& value, int maxLength)
{
    if (!ok_)
        return false;
    const QString text = field->text();
    // Characters as the player sees them, not UTF-16 units.
    if (text.toUcs4().size() > maxLength)
        return Fail(field, QStringLiteral("Please enter no more than %1 characters.").arg(maxLength));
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
