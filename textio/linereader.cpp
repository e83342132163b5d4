#include "textio/linereader.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>

#include "battle/messages.h"
#include "textio/scanning.h"

namespace {

constexpr std::size_t kBufferSize = 64 * 1024;
constexpr char kByteOrderMark[] = "\xEF\xBB\xBF";
constexpr std::size_t kMarkLength = sizeof kByteOrderMark - 1;
// Enough of an over-long line to tell that it is one, after its mark and line end go.
constexpr std::size_t kKept = CLineReader::kMaxLineLength + kMarkLength + 1;

} // namespace

CLineReader::CLineReader(const std::string& path, CMessageSink& messages)
    : file_(std::fopen(path.c_str(), "rb")), path_(path), messages_(messages)
{
    if (file_ == nullptr) {
        error_ = errno;
        return;
    }
    // A regular file beyond the limit is refused before anything of it is read.
    std::error_code ignored;
    const auto size = std::filesystem::file_size(path, ignored);
    if (!ignored && size > static_cast<std::uintmax_t>(kMaxFileSize))
        error_ = EFBIG;
    buffer_.resize(kBufferSize);
}

CLineReader::CLineReader(std::FILE* stream, const std::string& name, CMessageSink& messages)
    : file_(stream), path_(name), messages_(messages)
{
    if (file_ == nullptr)
        error_ = errno != 0 ? errno : EINVAL;
    buffer_.resize(kBufferSize);
}

CLineReader::~CLineReader()
{
    if (file_ != nullptr)
        std::fclose(file_);
}

bool CLineReader::Refill()
{
    if (file_ == nullptr || error_ != 0)
        return false;
    at_ = 0;
    errno = 0;
    end_ = std::fread(buffer_.data(), 1, buffer_.size(), file_);
    if (end_ == 0) {
        if (std::ferror(file_) != 0)
            error_ = errno != 0 ? errno : EIO;
        return false;
    }
    bytesRead_ += static_cast<std::int64_t>(end_);
    if (bytesRead_ > kMaxFileSize) {
        error_ = EFBIG;
        end_ = 0;
        return false;
    }
    // The line end is told by the first block that holds one: a line feed, or, in a
    // block with carriage returns and no line feed, a carriage return (old Mac files).
    if (lineEnd_ == '\0') {
        if (std::memchr(buffer_.data(), '\n', end_) != nullptr)
            lineEnd_ = '\n';
        else if (std::memchr(buffer_.data(), '\r', end_) != nullptr)
            lineEnd_ = '\r';
    }
    return true;
}

bool CLineReader::Next(std::string& line)
{
    for (;;) {
        line.clear();
        if (at_ == end_ && !Refill())
            return false;
        std::size_t length = 0; // of the line, of which at most kKept characters are kept
        char last = '\0';
        bool ended = false;
        while (!ended) {
            if (at_ == end_ && !Refill()) {
                if (error_ != 0)
                    return false; // a line cut off by a failed read is no line
                break;
            }
            const char* begin = buffer_.data() + at_;
            const auto* stop =
                static_cast<const char*>(std::memchr(begin, lineEnd_ == '\r' ? '\r' : '\n', end_ - at_));
            const std::size_t n =
                static_cast<std::size_t>((stop != nullptr ? stop : buffer_.data() + end_) - begin);
            if (line.size() < kKept)
                line.append(begin, std::min(n, kKept - line.size()));
            if (n > 0)
                last = begin[n - 1];
            length += n;
            at_ += n;
            if (stop != nullptr) {
                ++at_;
                ended = true;
            }
        }
        ++lineNumber_;
        if (ended && last == '\r' && lineEnd_ == '\n') {
            --length;
            if (line.size() > length)
                line.pop_back();
        }
        if (lineNumber_ == 1 && line.compare(0, kMarkLength, kByteOrderMark) == 0) {
            line.erase(0, kMarkLength);
            length -= kMarkLength;
        }
        if (length <= kMaxLineLength)
            return true;
        Report(MessageKind::LineTooLong, {std::to_string(kMaxLineLength)}, std::string());
    }
}

void CLineReader::Report(MessageKind kind, std::vector<std::string> values, const std::string& shownLine,
                         std::vector<int> codes) const
{
    messages_.ShowMessage(
        {kind, std::move(values), CMessagePlace{path_, lineNumber_, shownLine}, std::move(codes)});
}

bool WritableName(const CLineReader& lines, const std::string& line, NamedThing thing,
                  const std::string& name, NameConsequence consequence)
{
    const std::optional<NameFault> fault = UnwritableName(name);
    if (!fault.has_value())
        return true;
    lines.Report(MessageKind::UnwritableName, {name}, line,
                 {static_cast<int>(thing), static_cast<int>(*fault), static_cast<int>(consequence)});
    return false;
}
