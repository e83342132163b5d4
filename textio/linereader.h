#pragma once

#include <cstdio>
#include <string>

// Reads a text file the way the battle files have always been read: pieces of at
// most 178 characters, the line end counting as one, so that a longer physical line
// arrives in several pieces and one of exactly 178 characters is followed by an
// empty piece. A carriage return before a line feed is taken as part of the line
// end, so files with either convention give the same pieces. A UTF-8 byte-order
// mark at the very start is skipped.
class CLineReader {
public:
    static constexpr int kPieceLength = 178;

    // Opens the file for reading; IsOpen tells whether that worked.
    explicit CLineReader(const std::string& path);
    ~CLineReader();
    CLineReader(const CLineReader&) = delete;
    CLineReader& operator=(const CLineReader&) = delete;

    bool IsOpen() const { return file_ != nullptr; }
    // The next piece, line end included when it has one; false at the end of the
    // file or after a read error.
    bool Next(std::string& piece);
    // True when reading stopped because of an error rather than the end of the file.
    bool Failed() const;

private:
    int Get();

    std::FILE* file_ = nullptr;
    int pending_ = EOF - 1; // a character read ahead, or none
};
