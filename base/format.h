#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// A number formatted by the C library. The texts are as long as the value needs:
// "%.2f" of a huge mass runs to hundreds of digits.
std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));

// The fields of the rows of a battle file and a combat log, appended to the row as
// printf writes them but without its formatter, which a file of many groups waits for
// (widths from 0, right-aligned but for the text): the value as "%*.*f" writes it,
void AppendFixed(std::string& row, double value, int width, int precision);
// the whole number as "%*i" (or "%*" PRId64) does,
void AppendWhole(std::string& row, std::int64_t value, int width);
// and the text as "%-*s" does, left-aligned and cut at a NUL.
void AppendLeftAligned(std::string& row, std::string_view text, int width);
