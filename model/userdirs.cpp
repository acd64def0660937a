#include "userdirs.h"

#include <QDir>
#include <QFileInfo>

#include <pwd.h>
#include <unistd.h>

namespace {

QString loginName()
{
    const passwd *entry = getpwuid(getuid());
    return entry ? QString::fromLocal8Bit(entry->pw_name) : QString();
}

// The home directory the user database gives the login; empty for an unknown login.
QString databaseHome(const QString &login)
{
    const passwd *entry = getpwnam(login.toLocal8Bit().constData());
    return entry ? QString::fromLocal8Bit(entry->pw_dir) : QString();
}

} // namespace

QString username = loginName();

QString dialogStartDir()
{
    // A dialog started in a directory that does not exist opens its parent with the last name typed
    // in as the file name: saved unchanged, that would make a file /home/<login>.
    if (!username.isEmpty()) {
        const QString underHome = QStringLiteral("/home/") + username;
        if (QFileInfo(underHome).isDir())
            return underHome;
        const QString home = databaseHome(username);
        if (!home.isEmpty() && QFileInfo(home).isDir())
            return home;
    }
    return QDir::homePath();
}
