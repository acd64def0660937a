/*
 * Keeps the program directory in a global and cuts the directory part off a start path, also made
 * absolute and slash-terminated.
 */
#include "startup.h"

#include <QDir>

QString g_directory;

QString programDirectory(const QString &startPath)
{
    return startPath.left(startPath.lastIndexOf(QLatin1Char('/')) + 1);
}

QString absoluteProgramDirectory(const QString &startPath)
{
    const QString dir = QDir::cleanPath(QDir::current().absoluteFilePath(programDirectory(startPath)));
    return dir.endsWith(QLatin1Char('/')) ? dir : dir + QLatin1Char('/');
}

