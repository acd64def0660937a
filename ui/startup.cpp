#include "startup.h"

#include <QDir>

#include <pwd.h>
#include <unistd.h>

namespace {

QString loginName()
{
    const passwd *entry = getpwuid(getuid());
    return entry ? QString::fromLocal8Bit(entry->pw_name) : QString();
}

} // namespace

QString username = loginName();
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

QString dialogStartDir()
{
    return username.isEmpty() ? QDir::homePath() : QStringLiteral("/home/") + username;
}
