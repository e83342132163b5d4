/*
 * Joins folders fixed at build time to the running program's own folder and returns a clean
 * absolute path only when something of the right kind exists there, a file for GuidePath and a
 * folder for ExamplesFolder.
 */
#include "app/installedfiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace {

// The build gives the folders relative to the folder of the programs.
QFileInfo BesideProgram(const QString& relativePath)
{
    return QFileInfo(QDir(QCoreApplication::applicationDirPath()), relativePath);
}

} // namespace

QString GuidePath()
{
    const QFileInfo guide = BesideProgram(QStringLiteral(SKIRMA_DOCDIR_FROM_BINDIR "/guide.md"));
    return guide.isFile() ? QDir::cleanPath(guide.absoluteFilePath()) : QString();
}

QString ExamplesFolder()
{
    const QFileInfo folder = BesideProgram(QStringLiteral(SKIRMA_EXAMPLESDIR_FROM_BINDIR));
    return folder.isDir() ? QDir::cleanPath(folder.absoluteFilePath()) : QString();
}
