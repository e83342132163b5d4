/*
 * Builds text for rows, either through the C library's formatter or by converting a number into a
 * stack buffer and padding it. The Append functions add to the end of the row and never cut a
 * number that is wider than its field.
 */
#include "base/format.h"

#include <charconv>
#include <cstdarg>
#include <cstdio>

#include "base/portability.h"

std::string Format(const char* format, ...)
{
    std::va_list args;
    va_start(args, format);
    // The measuring pass uses up args, so the writing pass needs its own copy, taken before it.
    std::va_list again;
    va_copy(again, args);
    const int length = std::vsnprintf(nullptr, 0, format, args);
    va_end(args);
    std::string text(length > 0 ? static_cast<std::size_t>(length) : 0, '\0');
    // The extra one is for the terminator, which lands on the string's own.
    if (length > 0)
        std::vsnprintf(text.data(), text.size() + 1, format, again);
    va_end(again);
    return text;
}

namespace {

void AppendRightAligned(std::string& row, std::string_view text, int width)
{
    if (width > 0 && text.size() < static_cast<std::size_t>(width))
        row.append(static_cast<std::size_t>(width) - text.size(), ' ');
    row += text;
}

} // namespace

void AppendFixed(std::string& row, double value, int width, int precision)
{
    // Room for the widest double with a few decimals; more (a huge precision) goes
    // through the C library.
    char text[400];
    const auto [end, error] = portable::FixedToChars(text, text + sizeof text, value, precision);
    if (error != std::errc()) {
        row += Format("%*.*f", width, precision, value);
        return;
    }
    AppendRightAligned(row, std::string_view(text, static_cast<std::size_t>(end - text)), width);
}

void AppendWhole(std::string& row, std::int64_t value, int width)
{
    // The longest 64-bit value has 20 characters with its sign, so the conversion cannot run out
    // of room.
    char text[24];
    const char* const end = std::to_chars(text, text + sizeof text, value).ptr;
    AppendRightAligned(row, std::string_view(text, static_cast<std::size_t>(end - text)), width);
}

void AppendLeftAligned(std::string& row, std::string_view text, int width)
{
    // Without a NUL, find gives npos and substr keeps the whole text.
    text = text.substr(0, text.find('\0'));
    row += text;
    if (width > 0 && text.size() < static_cast<std::size_t>(width))
        row.append(static_cast<std::size_t>(width) - text.size(), ' ');
}
