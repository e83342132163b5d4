#pragma once

#include <QString>
#include <QStringList>

class CSettingsFile;

// The four battle files opened or saved last, most recent first.
class CRecentFileList {
public:
    static constexpr int kSize = 4;
    static constexpr int kDisplayLength = 30;

    void Read(const CSettingsFile& settings);
    void Write(CSettingsFile& settings) const;

    // Puts the path first, dropping an older entry of the same path and the fifth entry.
    void Add(const QString& path);
    void Remove(int index);

    const QStringList& Paths() const { return paths_; }

    // A path cut to at most kDisplayLength characters for the menu: the root, "...",
    // and as many of the last folders as fit before the file name (the file name
    // alone when not even one fits).
    static QString Abbreviate(const QString& path, int maxLength = kDisplayLength);

private:
    QStringList paths_;
};
