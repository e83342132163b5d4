/*
 * Holds the whole settings file in memory as a list of lines, each with its raw text and, where it
 * has them, its section, key and value. The constructor loads the list; lookups go through Find,
 * and a write changes or adds lines and then saves the complete list. Since the raw text is what
 * is written back, comments and unknown lines survive a save. Changes made to the file by others
 * after loading are not seen, and the next save overwrites them.
 */
#include "app/settingsfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <algorithm>
#include <cerrno>
#include <climits>

namespace {

bool SameName(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

} // namespace

CSettingsFile::CSettingsFile(const QString& path) : path_(path)
{
    Load();
}

QString CSettingsFile::DefaultPath()
{
    QString folder = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (folder.isEmpty())
        folder = QDir::homePath() + "/.config";
    // Named after the program, whatever the file name of the running executable.
    return folder + "/skirma.INI";
}

void CSettingsFile::Load()
{
    QFile file(path_);
    // A file that cannot be opened leaves the list empty, so that lookups give their defaults.
    if (!file.open(QIODevice::ReadOnly))
        return;
    QString section;
    for (const QByteArray& bytes : file.readAll().split('\n')) {
        Line line;
        line.text = QString::fromUtf8(bytes);
        if (line.text.endsWith('\r'))
            line.text.chop(1);
        const QString trimmed = line.text.trimmed();
        if (trimmed.startsWith('[') && trimmed.endsWith(']')) {
            // The heading line gets its own section too, which is how RemoveSection finds it along
            // with its keys.
            section = trimmed.mid(1, trimmed.size() - 2).trimmed();
        } else if (const int equals = trimmed.indexOf('='); equals > 0 && !trimmed.startsWith(';')) {
            // A line that begins with '=' or ';' gets no key, so Find passes over it.
            line.key = trimmed.left(equals).trimmed();
            line.value = trimmed.mid(equals + 1).trimmed();
        }
        line.section = section;
        lines_.push_back(line);
    }
    // The split leaves an empty piece after the last line end.
    if (!lines_.empty() && lines_.back().text.isEmpty() && lines_.back().key.isEmpty())
        lines_.pop_back();
}

bool CSettingsFile::Save()
{
    QDir().mkpath(QFileInfo(path_).absolutePath());
    // Written to a temporary file that replaces the old one only at commit(), so a failed save
    // leaves the old settings; commit() also reports a failed write.
    QSaveFile file(path_);
    errno = 0;
    bool saved = file.open(QIODevice::WriteOnly);
    if (saved) {
        QByteArray bytes;
        for (const Line& line : lines_)
            bytes += line.text.toUtf8() + '\n';
        file.write(bytes);
        saved = file.commit();
    }
    // The file's own error names no errno; the system's is the one of the call that failed,
    // and there is none when the file refused a folder before asking the system.
    const int error = errno != 0 ? errno : (QFileInfo(path_).isDir() ? EISDIR : EIO);
    lastSave_ = saved ? COutcome<void>() : COutcome<void>(CFailure{error, path_.toStdString()});
    return saved;
}

std::optional<std::size_t> CSettingsFile::Find(const QString& section, const QString& key) const
{
    // The first match wins when a key occurs twice, for reading and for writing alike.
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        const Line& line = lines_[i];
        if (!line.key.isEmpty() && SameName(line.section, section) && SameName(line.key, key))
            return i;
    }
    return std::nullopt;
}

int CSettingsFile::GetInt(const QString& section, const QString& key, int defaultValue) const
{
    const std::optional<std::size_t> line = Find(section, key);
    if (!line)
        return defaultValue;
    const QString& value = lines_[*line].value;
    int at = 0;
    const bool negative = at < value.size() && value[at] == '-';
    if (at < value.size() && (value[at] == '-' || value[at] == '+'))
        ++at;
    if (at >= value.size() || !value[at].isDigit())
        return defaultValue;
    long long number = 0;
    // Held at INT_MAX + 1, so that a long row of digits cannot overflow and INT_MIN can still be
    // reached: 99999999999 stops at 2147483648 and ends as 2147483647, or as -2147483648 with a
    // minus sign. Text after the digits is ignored: "12pt" gives 12.
    for (; at < value.size() && value[at] >= '0' && value[at] <= '9'; ++at)
        number = std::min<long long>(number * 10 + (value[at].unicode() - '0'), 1LL + INT_MAX);
    if (negative)
        number = -number;
    return static_cast<int>(std::clamp<long long>(number, INT_MIN, INT_MAX));
}

QString CSettingsFile::GetString(const QString& section, const QString& key,
                                 const QString& defaultValue) const
{
    const std::optional<std::size_t> line = Find(section, key);
    return line ? lines_[*line].value : defaultValue;
}

bool CSettingsFile::WriteInt(const QString& section, const QString& key, int value)
{
    return WriteString(section, key, QString::number(value));
}

bool CSettingsFile::WriteString(const QString& section, const QString& key, const QString& value)
{
    // A value keeps to its line: a line end in it would start a key of its own.
    QString oneLine = value;
    oneLine.replace('\r', ' ').replace('\n', ' ');
    const QString text = key + "=" + oneLine;
    if (const std::optional<std::size_t> existing = Find(section, key)) {
        lines_[*existing].text = text;
        // Trimmed as Load does it, so that the value reads the same now and after a restart.
        lines_[*existing].value = oneLine.trimmed();
        return Save();
    }
    // After the last line of the section, or in a new section at the end.
    auto end = lines_.end();
    bool found = false;
    for (auto at = lines_.begin(); at != lines_.end(); ++at) {
        if (!SameName(at->section, section))
            continue;
        found = true;
        // Blank lines do not move the place, so the new key goes above the gap before the next
        // heading.
        if (!at->text.trimmed().isEmpty())
            end = at + 1;
    }
    Line line{text, section, key, oneLine.trimmed()};
    if (found) {
        lines_.insert(end, line);
    } else {
        // A blank line sets the new section apart; it counts as part of the section before it.
        if (!lines_.empty() && !lines_.back().text.trimmed().isEmpty())
            lines_.push_back(Line{QString(), lines_.back().section, {}, {}});
        lines_.push_back(Line{"[" + section + "]", section, {}, {}});
        lines_.push_back(line);
    }
    return Save();
}

bool CSettingsFile::RemoveSection(const QString& section)
{
    const auto removed = std::remove_if(lines_.begin(), lines_.end(),
                                        [&](const Line& line) { return SameName(line.section, section); });
    // With no line to remove, the file is left untouched, and that counts as success.
    if (removed == lines_.end())
        return true;
    lines_.erase(removed, lines_.end());
    return Save();
}
