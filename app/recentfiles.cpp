/*
 * Keeps the recent battle files in memory, newest first, and carries them to and from a settings
 * section with keys counted from File1. It also shortens paths for display. Changes to the list
 * reach the settings only when it is written.
 */
#include "app/recentfiles.h"

#include "app/settingsfile.h"

namespace {

const QString kSection = QStringLiteral("Recent File List");

QString Key(int index)
{
    return QStringLiteral("File%1").arg(index + 1);
}

} // namespace

void CRecentFileList::Read(const CSettingsFile& settings)
{
    paths_.clear();
    for (int i = 0; i < kSize; ++i) {
        const QString path = settings.GetString(kSection, Key(i), QString());
        // Empty or absent entries are skipped, so gaps close up: File1 and File3 alone become
        // entries 0 and 1.
        if (!path.isEmpty())
            paths_ << path;
    }
}

void CRecentFileList::Write(CSettingsFile& settings) const
{
    // Without this, a list that has become shorter would leave its old last keys behind.
    settings.RemoveSection(kSection);
    for (int i = 0; i < paths_.size(); ++i)
        settings.WriteString(kSection, Key(i), paths_[i]);
}

void CRecentFileList::Add(const QString& path)
{
    paths_.removeAll(path);
    paths_.prepend(path);
    while (paths_.size() > kSize)
        paths_.removeLast();
}

void CRecentFileList::Remove(int index)
{
    if (index >= 0 && index < paths_.size())
        paths_.removeAt(index);
}

QString CRecentFileList::Abbreviate(const QString& path, int maxLength)
{
    if (path.size() <= maxLength)
        return path;
    const int lastSlash = path.lastIndexOf('/');
    const QString fileName = path.mid(lastSlash + 1);
    const QString root = path.startsWith('/') ? QStringLiteral("/") : QString();
    const QString ellipsis = root + "...";
    if (ellipsis.size() + 1 + fileName.size() > maxLength)
        return fileName;
    // Take folders from the end while they fit.
    int start = lastSlash; // the tail kept is path.mid(start)
    // With a limit of 30, "/home/user/games/battles/one.txt" (32 characters) becomes
    // "/.../games/battles/one.txt" (26); adding "/user" would make 31.
    while (start > 0) {
        const int previous = path.lastIndexOf('/', start - 1);
        if (previous <= 0 || ellipsis.size() + path.size() - previous > maxLength)
            break;
        start = previous;
    }
    return ellipsis + path.mid(start);
}
