#pragma once

#include <QString>
#include <cstddef>
#include <optional>
#include <vector>

#include "base/outcome.h"

// A private settings file of sections and keys, as a person would write it by hand:
//
//   [Font]
//   Height=-13
//   FaceName=DejaVu Sans
//
// Section and key names are written exactly as given and matched without regard to
// letter case; lines the program does not know are kept as they are. Every write goes
// to the disk at once.
class CSettingsFile {
public:
    explicit CSettingsFile(const QString& path);

    // skirma.INI in $XDG_CONFIG_HOME, or in ~/.config when that is not set.
    static QString DefaultPath();

    const QString& Path() const { return path_; }

    // The leading decimal integer of the value (clamped to the range of int), or the
    // default when the key is absent or its value starts with no number.
    int GetInt(const QString& section, const QString& key, int defaultValue) const;
    QString GetString(const QString& section, const QString& key, const QString& defaultValue) const;

    bool WriteInt(const QString& section, const QString& key, int value);
    bool WriteString(const QString& section, const QString& key, const QString& value);
    // Removes the section with every key in it.
    bool RemoveSection(const QString& section);

    // Whether the file on the disk holds every value written: each write saves them all,
    // so the last save tells. Done while nothing has been written.
    const COutcome<void>& LastSave() const { return lastSave_; }

private:
    struct Line {
        QString text;
        QString section; // the section the line belongs to; empty before the first heading
        QString key;     // empty for headings, comments and blank lines
        QString value;
    };

    void Load();
    bool Save();
    std::optional<std::size_t> Find(const QString& section, const QString& key) const; // index in lines_

    QString path_;
    std::vector<Line> lines_;
    COutcome<void> lastSave_;
};
