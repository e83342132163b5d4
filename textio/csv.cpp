#include "textio/csv.h"

#include <cmath>

#include "model/portability.h"

CCsvRow& CCsvRow::Text(const std::string& text)
{
    if (text.find_first_of(",\"\r\n") == std::string::npos) {
        cells_.push_back(text);
        return *this;
    }
    std::string quoted = "\"";
    for (const char c : text) {
        if (c == '"')
            quoted += '"';
        quoted += c;
    }
    cells_.push_back(quoted + '"');
    return *this;
}

CCsvRow& CCsvRow::Number(double value)
{
    if (!std::isfinite(value))
        return Empty();
    char text[32];
    const auto [end, error] = portable::ToChars(text, text + sizeof text, value);
    cells_.emplace_back(text, error == std::errc() ? end : text);
    return *this;
}

CCsvRow& CCsvRow::Number(std::int64_t value)
{
    cells_.push_back(std::to_string(value));
    return *this;
}

CCsvRow& CCsvRow::Empty()
{
    cells_.emplace_back();
    return *this;
}

void CCsvRow::Write(std::FILE* out) const
{
    for (std::size_t i = 0; i < cells_.size(); ++i) {
        if (i > 0)
            std::fputc(',', out);
        std::fputs(cells_[i].c_str(), out);
    }
    // A line feed, as text files end lines here; spreadsheets read it as a record's end.
    std::fputc('\n', out);
}
