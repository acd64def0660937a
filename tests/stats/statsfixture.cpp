/*
 * Builds small contests for the stats tests inside a temporary folder, through the model classes,
 * and writes result files and record text by hand. FixtureContest sets its CSetupInfo's home to
 * its own QTemporaryDir, so its days, result folders and result files all sit under that folder.
 * recordOf and timedRecord produce the record text that writeResult stores for a player and day.
 */
#include "statsfixture.h"

#include "model/contestpaths.h"

#include <QDir>
#include <QFile>

FixtureContest::FixtureContest()
{
    contest.setHome(dir.path());
}

CDayInfo *fixtureDay(const QString &home, const QList<FixtureTask> &tasks)
{
    // The day is returned to the caller, and addDay hands it straight to addADay.
    auto *day = new CDayInfo;
    day->setHome(home);
    for (const FixtureTask &given : tasks) {
        auto *task = new CTaskInfo;
        task->setTaskname(given.name);
        task->setSamplenum(given.samples);
        // Mark i of the list goes to test point i + 1, so the listed marks start at point 1.
        for (int i = 0; i < given.marks.size(); ++i)
            task->setSampleMark(i + 1, given.marks.at(i));
        day->addATask(task);
    }
    return day;
}

void FixtureContest::addDay(const QList<FixtureTask> &tasks)
{
    contest.addADay(fixtureDay(dir.path(), tasks));
}

void FixtureContest::listPlayer(const QString &id, const QString &name)
{
    // With no registry yet, an empty CPlayerInfo is passed to setPlayerInfo before any player is
    // added.
    if (!contest.getPlayerInfo()) {
        const CPlayerInfo empty;
        contest.setPlayerInfo(&empty);
    }
    contest.getPlayerInfo()->addPlayerInfo(id, name);
}

bool FixtureContest::writeResult(int day, const QString &id, const QByteArray &contents) const
{
    // mkpath also succeeds when the folder already exists, so writing a second result for the same
    // day and player works.
    if (!QDir().mkpath(contestpaths::resultDayDir(dir.path(), day, id)))
        return false;
    QFile file(contestpaths::resultFile(dir.path(), day, id));
    // Truncate replaces an older file. The result is false when the open fails or fewer bytes are
    // written than given.
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(contents) == contents.size();
}

bool FixtureContest::removeResult(int day, const QString &id) const
{
    return QFile::remove(contestpaths::resultFile(dir.path(), day, id));
}

QByteArray recordOf(const QString &name, const QList<int> &scores)
{
    QList<QPair<int, QByteArray>> points;
    for (int score : scores)
        points.append({score, "0.100"});
    return timedRecord(name, points);
}

QByteArray timedRecord(const QString &name, const QList<QPair<int, QByteArray>> &points)
{
    // recordOf("sum", {10, 0}) gives "{sum 100 Compile successfully\n101 10 0.100 ok\n101 0 0.100
    // ok\n}102 10\n", with the end line holding the sum 10 + 0.
    QByteArray text = "{" + name.toLatin1() + " 100 Compile successfully\n";
    int total = 0;
    for (const auto &point : points) {
        text += "101 " + QByteArray::number(point.first) + " " + point.second + " ok\n";
        total += point.first;
    }
    return text + "}102 " + QByteArray::number(total) + "\n";
}
