/*
 * Registers the Qt resources linked into the program and builds icons from their images by name.
 */
#include "res/resources.h"

#include <QIcon>
#include <QString>
#include <QtGlobal>

void InitSkirmaResources()
{
    Q_INIT_RESOURCE(skirma);
}

QIcon ToolbarIcon(const QString& name)
{
    QIcon icon;
    for (const char* scale : {"", "@1.5x", "@2x"})
        icon.addFile(QStringLiteral(":/toolbar/%1%2.png").arg(name, QLatin1String(scale)));
    return icon;
}

QIcon WindowIcon(const QString& name)
{
    QIcon icon;
    // The name skirma at size 16 gives ":/icons/skirma-16.png"; QIcon picks among the sizes when
    // it draws.
    for (const int size : {16, 24, 32, 48, 64})
        icon.addFile(QStringLiteral(":/icons/%1-%2.png").arg(name).arg(size));
    return icon;
}
