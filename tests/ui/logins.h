#ifndef QUARVEL_TESTS_UI_LOGINS_H
#define QUARVEL_TESTS_UI_LOGINS_H

// Logins for the tests of where the file dialogs start. The program reads its login name once, before
// main: a test sets username for as long as it needs another one and puts it back.

#include "model/userdirs.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

#include <pwd.h>

#include <memory>

namespace logins {

// The home directory the user database gives the login; empty for an unknown login.
inline QString databaseHome(const QString &name)
{
    const passwd *entry = getpwnam(name.toLocal8Bit().constData());
    return entry ? QString::fromLocal8Bit(entry->pw_dir) : QString();
}

// username set to name until the end of the scope.
class LoggedInAs
{
public:
    explicit LoggedInAs(const QString &name) : saved(username) { username = name; }
    ~LoggedInAs() { username = saved; }
    LoggedInAs(const LoggedInAs &) = delete;
    LoggedInAs &operator=(const LoggedInAs &) = delete;

private:
    QString saved;
};

// The two logins every start directory is tried for, logged in for the object's life: root, whose home
// is not below /home, and a login whose "/home/<name>" exists (a directory made there for the test;
// the tests run as root). problem() tells why the login cannot be had on this machine.
class TestLogin
{
public:
    enum Kind { Root, WithHomeDirectory };

    explicit TestLogin(Kind kind) : login(nameFor(kind)) {}

    QString name() const { return username; }
    // Where the dialogs must start for this login.
    QString startDir() const { return made ? made->path() : databaseHome(username); }
    QString problem() const
    {
        if (made)
            return made->isValid() ? QString() : QStringLiteral("no directory can be made in /home");
        if (QFileInfo::exists(QStringLiteral("/home/root")))
            return QStringLiteral("/home/root exists on this machine");
        return databaseHome(username).isEmpty() ? QStringLiteral("the user database has no root") : QString();
    }

    // A column "login" with one row for each kind.
    static void addRows()
    {
        QTest::addColumn<int>("login");
        QTest::newRow("root") << int(Root);
        QTest::newRow("login with a /home directory") << int(WithHomeDirectory);
    }

private:
    QString nameFor(Kind kind)
    {
        if (kind == Root)
            return QStringLiteral("root");
        made = std::make_unique<QTemporaryDir>(QStringLiteral("/home/quarvel-login-XXXXXX"));
        return QFileInfo(made->path()).fileName();
    }

    std::unique_ptr<QTemporaryDir> made; // before login, which nameFor makes it for
    LoggedInAs login;
};

} // namespace logins

// Logs in as the row's login, or skips the row where this machine cannot have it.
#define QUARVEL_LOGIN_OF_ROW(variable)                                                                 \
    QFETCH(int, login);                                                                                \
    const logins::TestLogin variable{logins::TestLogin::Kind(login)};                                  \
    if (!variable.problem().isEmpty())                                                                 \
        QSKIP(qPrintable(variable.problem()))

#endif
