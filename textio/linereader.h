#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "battle/messages.h"

// Reads a text file line by line, each physical line whole and without its line end.
// A carriage return before a line feed belongs to the line end, so files with either
// convention give the same lines; a file whose first 64 KiB hold carriage returns but
// no line feed (old Mac files) has its lines ended by carriage returns. A UTF-8
// byte-order mark at the very start is skipped. A line longer than kMaxLineLength is reported with the file
// and its number and passed over. Reading stops with EFBIG beyond kMaxFileSize bytes, so that neither a huge
// file nor a stream that never ends (/dev/zero, a FIFO fed forever) is read without end.
class CLineReader {
public:
    static constexpr std::size_t kMaxLineLength = 64 * 1024;
    static constexpr std::int64_t kMaxFileSize = std::int64_t{256} * 1024 * 1024;

    // Opens the file for reading; when that fails, Next finds no line and Error tells
    // why. Messages about its lines go to messages.
    CLineReader(const std::string& path, CMessageSink& messages);
    // Reads an open stream, which it closes at the end; its messages name it by name.
    CLineReader(std::FILE* stream, const std::string& name, CMessageSink& messages);
    ~CLineReader();
    CLineReader(const CLineReader&) = delete;
    CLineReader& operator=(const CLineReader&) = delete;

    // The next line; false at the end of the file or once reading has stopped early.
    bool Next(std::string& line);
    // The physical line number of the line that Next gave last, from 1.
    std::int64_t LineNumber() const { return lineNumber_; }
    // Shows the message of the kind and values about the line that Next gave last,
    // with the line shown under it (none when empty).
    void Report(MessageKind kind, std::vector<std::string> values, const std::string& shownLine,
                std::vector<int> codes = {}) const;
    // Why the file could not be opened or reading stopped before its end, as an errno
    // value; 0 while all is well.
    int Error() const { return error_; }

private:
    // Reads the next block of the file; false at its end or once reading has stopped.
    bool Refill();

    std::FILE* file_ = nullptr;
    std::string path_;
    CMessageSink& messages_;
    std::vector<char> buffer_;
    std::size_t at_ = 0;
    std::size_t end_ = 0;
    std::int64_t bytesRead_ = 0;
    char lineEnd_ = '\0'; // '\n' or '\r' once a block has told; '\n' is looked for until then
    std::int64_t lineNumber_ = 0;
    int error_ = 0;
};

// A name read from the line (a race's, a design's or a cargo type's, as thing says) that
// the writer could not write back (UnwritableName) is reported with the reason and what
// the reader does without it; false then.
bool WritableName(const CLineReader& lines, const std::string& line, NamedThing thing,
                  const std::string& name, NameConsequence consequence);
