/*
 * Builds every path of the contest tree by joining the home, "/" and a fixed name, with no
 * normalising, so a home that already ends in "/" gives a doubled slash. Day and player paths nest
 * these helpers, so home/players/day2/7 comes from playersDir, then dayName, then the id. makeTree
 * is the one function that touches the disk; the rest only form text.
 */
#include "contestpaths.h"

#include <QDir>
#include <QFileInfo>

namespace contestpaths {

namespace {

QString join(const QString &home, const QString &name)
{
    return home + QLatin1Char('/') + name;
}

// Any int is written as is: 0 gives "day0" and -1 gives "day-1".
QString dayName(int day)
{
    return QLatin1String("day") + QString::number(day);
}

} // namespace

QString setupFile(const QString &home) { return join(home, QStringLiteral("setup.cfg")); }

QString dayFile(const QString &home, int day)
{
    return join(home, dayName(day) + QLatin1String(".info"));
}

// Example: day 2, task 3 gives home/task2_3.info.
QString taskFile(const QString &home, int day, int task)
{
    return join(home, QLatin1String("task") + QString::number(day) + QLatin1Char('_')
                          + QString::number(task) + QLatin1String(".info"));
}

QString playerListFile(const QString &home) { return join(home, QStringLiteral("player.info")); }
QString teamListFile(const QString &home) { return join(home, QStringLiteral("team.info")); }

// psDir is not in this list, so makeTree never creates home/ps.
QStringList subdirectories()
{
    return {QStringLiteral("players"), QStringLiteral("data"), QStringLiteral("result"),
            QStringLiteral("final"), QStringLiteral("tmp"), QStringLiteral("filter"),
            QStringLiteral("evaldata")};
}

// QDir::mkdir makes one level only, so home itself must already exist or every entry fails.
bool makeTree(const QString &home)
{
    bool complete = true;
    for (const QString &name : subdirectories()) {
        const QString path = join(home, name);
        // An existing directory is kept untouched. A plain file with that name is not a directory,
        // so mkdir is tried, fails and marks the tree incomplete. The loop goes on after a
        // failure, so every other name is still tried.
        if (!QFileInfo(path).isDir() && !QDir().mkdir(path))
            complete = false;
    }
    return complete;
}

QString playersDir(const QString &home) { return join(home, QStringLiteral("players")); }
QString dataDir(const QString &home) { return join(home, QStringLiteral("data")); }
QString resultDir(const QString &home) { return join(home, QStringLiteral("result")); }
QString finalDir(const QString &home) { return join(home, QStringLiteral("final")); }
QString tmpDir(const QString &home) { return join(home, QStringLiteral("tmp")); }
QString filterDir(const QString &home) { return join(home, QStringLiteral("filter")); }
QString evaldataDir(const QString &home) { return join(home, QStringLiteral("evaldata")); }
QString psDir(const QString &home) { return join(home, QStringLiteral("ps")); }

QString playerDayDir(const QString &home, int day, const QString &id)
{
    return join(join(playersDir(home), dayName(day)), id);
}

QString playerTaskDir(const QString &home, int day, const QString &id, const QString &task)
{
    return join(playerDayDir(home, day, id), task);
}

QString resultDayDir(const QString &home, int day, const QString &id)
{
    return join(join(resultDir(home), dayName(day)), id);
}

QString resultFile(const QString &home, int day, const QString &id)
{
    return join(resultDayDir(home, day, id), id + QLatin1String(".result"));
}

QString scoreSheetDayDir(const QString &home, int day)
{
    return join(psDir(home), dayName(day));
}

QString scoreSheetDir(const QString &home, int day, const QString &id)
{
    return join(scoreSheetDayDir(home, day), id);
}

QString scoreSheetFile(const QString &home, int day, const QString &id)
{
    return join(scoreSheetDir(home, day, id), id + QLatin1String(".pdf"));
}

// Example: task "sum", point 4 gives home/evaldata/sum4.in, with nothing between the task name and
// the number.
QString testInput(const QString &home, const QString &task, int i)
{
    return join(evaldataDir(home), task + QString::number(i) + QLatin1String(".in"));
}

QString testAnswer(const QString &home, const QString &task, int i)
{
    return join(evaldataDir(home), task + QString::number(i) + QLatin1String(".ans"));
}

} // namespace contestpaths
