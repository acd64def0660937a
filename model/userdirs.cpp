#include "userdirs.h"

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

QString dialogStartDir()
{
    return username.isEmpty() ? QDir::homePath() : QStringLiteral("/home/") + username;
}
