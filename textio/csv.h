#pragma once

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

// A row of comma-separated values as spreadsheets read them: text in UTF-8, quoted only
// when it holds a comma, a quote or a line end (quotes doubled), bytes that are not
// UTF-8 written as U+FFFD as in the JSON reports, numbers in the shortest form
// that reads back to the same value, an empty cell for a figure that is not available.
class CCsvRow {
public:
    CCsvRow& Text(const std::string& text);
    CCsvRow& Number(double value);
    CCsvRow& Number(std::int64_t value);
    CCsvRow& Number(int value) { return Number(static_cast<std::int64_t>(value)); }
    template <class T> CCsvRow& Number(const std::optional<T>& value)
    {
        return value ? Number(*value) : Empty();
    }
    CCsvRow& Empty();

    // The cells and a line end.
    void Write(std::FILE* out) const;

private:
    std::vector<std::string> cells_;
};
