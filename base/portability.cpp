/*
 * Converts doubles to text and back with snprintf and strtod, behind the result types of the
 * charconv functions. The shortest form is found by trial: digits are printed at growing
 * precision, moved by one unit if need be, and read back until they give the same value. The fixed
 * form is measured first and then written, and parsing screens out what strtod accepts but
 * from_chars does not.
 */
#include "base/portability.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace portable {

namespace {

bool ReadsBackAs(const std::string& text, double value)
{
    return std::strtod(text.c_str(), nullptr) == value;
}

// digits d1 d2 ... as d1.d2...e<exponent>.
std::string Scientific(const std::string& digits, int exponent)
{
    std::string text = digits.substr(0, 1);
    if (digits.size() > 1)
        text.append(1, '.').append(digits, 1);
    char tail[16];
    std::snprintf(tail, sizeof tail, "e%c%02d", exponent < 0 ? '-' : '+',
                  exponent < 0 ? -exponent : exponent);
    return text + tail;
}

// An integer beyond the shortest digits is written exactly.
std::string Fixed(const std::string& digits, int exponent, double magnitude)
{
    const int count = static_cast<int>(digits.size());
    // Digits "15" with exponent -3 get two zeros after the point: 0.0015.
    if (exponent < 0)
        return "0." + std::string(-exponent - 1, '0') + digits;
    if (count <= exponent + 1) {
        // The largest double has 309 digits before the point, so this holds any of them.
        char integer[320];
        std::snprintf(integer, sizeof integer, "%.0f", magnitude);
        return integer;
    }
    return digits.substr(0, exponent + 1) + "." + digits.substr(exponent + 1);
}

// The last digit moved by one (step +1 or -1) with its carry; false when it runs out.
bool Step(std::string& digits, int& exponent, int step)
{
    // Stepping "199" up turns both nines to 0 and ends at "200"; stepping "100" down gives "099",
    // refused because a leading zero means a digit fewer.
    for (int i = static_cast<int>(digits.size()) - 1; i >= 0; --i) {
        const int d = digits[i] - '0' + step;
        if (d >= 0 && d <= 9) {
            digits[i] = static_cast<char>('0' + d);
            if (digits[0] == '0')
                return false;
            return true;
        }
        digits[i] = step > 0 ? '0' : '9';
    }
    if (step < 0)
        return false;
    // Only a step up from all nines gets here: "999" has become "000", then "1000", and is cut to
    // "100" with the exponent one higher, so the count of digits stays.
    digits.insert(digits.begin(), '1');
    digits.pop_back();
    ++exponent;
    return true;
}

} // namespace

std::to_chars_result ShortestToChars(char* first, char* last, double value)
{
    std::string text = std::signbit(value) ? "-" : "";
    const double magnitude = std::fabs(value);
    if (!std::isfinite(magnitude)) {
        text += std::isnan(magnitude) ? "nan" : "inf";
    } else if (magnitude == 0) {
        text += "0";
    } else {
        // 17 significant digits identify every finite double, so the loop finds a text by its last
        // round at the latest.
        for (int precision = 1; precision <= 17; ++precision) {
            char scientific[40];
            std::snprintf(scientific, sizeof scientific, "%.*e", precision - 1, magnitude);
            const char* e = std::strchr(scientific, 'e');
            // With one digit there is no point to skip, as in "5e+00", and the range from e to e
            // adds nothing.
            std::string digits = scientific[0] + std::string(precision > 1 ? scientific + 2 : e, e);
            int exponent = std::atoi(e + 1);
            // The nearest digits may fall just outside the values that read back as this
            // one while their neighbour on the other side falls inside.
            bool found = ReadsBackAs(Scientific(digits, exponent), magnitude);
            if (!found) {
                const int step = std::strtod(scientific, nullptr) < magnitude ? 1 : -1;
                found = Step(digits, exponent, step) && ReadsBackAs(Scientific(digits, exponent), magnitude);
            }
            if (found) {
                // A step that carried can leave zeros at the end, which would make both forms
                // longer than needed.
                while (digits.size() > 1 && digits.back() == '0')
                    digits.pop_back();
                const std::string fixed = Fixed(digits, exponent, magnitude);
                const std::string shortest = Scientific(digits, exponent);
                // 10000 ties with 1e+04 at five characters and stays fixed; 100000 loses to 1e+05.
                text += fixed.size() <= shortest.size() ? fixed : shortest;
                break;
            }
        }
    }
    // The size is checked before the copy, so a buffer that is too small is left untouched.
    if (static_cast<std::size_t>(last - first) < text.size())
        return {last, std::errc::value_too_large};
    std::memcpy(first, text.data(), text.size());
    return {first + text.size(), std::errc()};
}

std::to_chars_result PrintfFixedToChars(char* first, char* last, double value, int precision)
{
    const std::size_t room = static_cast<std::size_t>(last - first);
    const int length = std::snprintf(nullptr, 0, "%.*f", precision, value);
    if (length < 0 || static_cast<std::size_t>(length) > room)
        return {last, std::errc::value_too_large};
    // snprintf ends its output with a NUL, for which the caller's range may have no room, so it
    // writes to a string first.
    std::string text(static_cast<std::size_t>(length), '\0');
    std::snprintf(text.data(), text.size() + 1, "%.*f", precision, value);
    std::memcpy(first, text.data(), text.size());
    return {first + text.size(), std::errc()};
}

std::from_chars_result ParseDouble(const char* first, const char* last, double& value)
{
    // strtod needs a terminated text, and the range need not have one.
    std::string text(first, last);
    const std::size_t digits = !text.empty() && text[0] == '-' ? 1 : 0;
    // strtod would skip leading space and take a plus sign; both are refused here, also after a
    // minus.
    if (text.size() == digits || text[digits] == '+' ||
        std::isspace(static_cast<unsigned char>(text[digits])))
        return {first, std::errc::invalid_argument};
    // "0x1F" is cut to "0", so the result is zero and the stop lies at the x.
    if (text.size() > digits + 1 && text[digits] == '0' &&
        (text[digits + 1] == 'x' || text[digits + 1] == 'X'))
        text.resize(digits + 1); // a zero followed by other text
    char* end = nullptr;
    // strtod sets errno on a range error but does not clear it on success, so an old ERANGE would
    // be mistaken for a new one.
    errno = 0;
    const double parsed = std::strtod(text.c_str(), &end);
    if (end == text.c_str())
        return {first, std::errc::invalid_argument};
    const char* stop = first + (end - text.c_str());
    // A subnormal result may also raise ERANGE, yet it is a usable value and is kept. Only a
    // collapse to zero or infinity fails, and then value stays as it was.
    if (errno == ERANGE && (parsed == 0 || std::isinf(parsed)))
        return {stop, std::errc::result_out_of_range};
    value = parsed;
    return {stop, std::errc()};
}

} // namespace portable
