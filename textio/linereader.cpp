#include "textio/linereader.h"

CLineReader::CLineReader(const std::string& path) : file_(std::fopen(path.c_str(), "rb"))
{
    if (file_ == nullptr)
        return;
    const int first = std::getc(file_);
    if (first == 0xEF) {
        const int second = std::getc(file_);
        const int third = second == 0xBB ? std::getc(file_) : EOF;
        if (second == 0xBB && third == 0xBF)
            return;
        // Not a byte-order mark: read the characters again from the start.
        std::rewind(file_);
        return;
    }
    if (first != EOF)
        pending_ = first;
}

CLineReader::~CLineReader()
{
    if (file_ != nullptr)
        std::fclose(file_);
}

int CLineReader::Get()
{
    int c;
    if (pending_ != EOF - 1) {
        c = pending_;
        pending_ = EOF - 1;
    } else {
        c = std::getc(file_);
    }
    if (c != '\r')
        return c;
    const int next = std::getc(file_);
    if (next == '\n')
        return '\n';
    pending_ = next;
    return c;
}

bool CLineReader::Next(std::string& piece)
{
    piece.clear();
    if (file_ == nullptr)
        return false;
    while (static_cast<int>(piece.size()) < kPieceLength) {
        const int c = Get();
        if (c == EOF)
            return !piece.empty() && !Failed();
        piece.push_back(static_cast<char>(c));
        if (c == '\n')
            break;
    }
    return true;
}

bool CLineReader::Failed() const
{
    return file_ != nullptr && std::ferror(file_) != 0;
}
