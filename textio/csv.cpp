#include "textio/csv.h"

#include <cmath>

#include "base/portability.h"

namespace {

// The length of the well-formed UTF-8 sequence at text[at], or of its longest start
// that could begin one (at least 1) when it is not well formed: such a start is one
// character that is replaced.
std::size_t SequenceAt(const std::string& text, std::size_t at, bool& wellFormed)
{
    const auto byte = [&text](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    wellFormed = lead < 0x80;
    if (wellFormed)
        return 1;
    std::size_t length = 0;
    unsigned char low = 0x80, high = 0xBF; // the range of the second byte
    if (lead >= 0xC2 && lead <= 0xDF)
        length = 2;
    else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        low = lead == 0xE0 ? 0xA0 : 0x80;  // no overlong forms
        high = lead == 0xED ? 0x9F : 0xBF; // no surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF; // nothing above U+10FFFF
    } else
        return 1;
    std::size_t n = 1;
    for (; n < length && at + n < text.size(); ++n) {
        const unsigned char next = byte(at + n);
        if (next < (n == 1 ? low : 0x80) || next > (n == 1 ? high : 0xBF))
            break;
    }
    wellFormed = n == length;
    return n;
}

// The text with every byte sequence that is not UTF-8 replaced by U+FFFD, each longest
// start of one as one character: as the JSON writer replaces them.
std::string ValidUtf8(const std::string& text)
{
    std::string valid;
    for (std::size_t at = 0; at < text.size();) {
        bool wellFormed = false;
        const std::size_t length = SequenceAt(text, at, wellFormed);
        if (wellFormed)
            valid.append(text, at, length);
        else
            valid += "\xEF\xBF\xBD";
        at += length;
    }
    return valid;
}

} // namespace

CCsvRow& CCsvRow::Text(const std::string& raw)
{
    const std::string text = ValidUtf8(raw);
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
