/*
 * Fixture helpers for the model tests. writeFile and readFile move raw bytes. The describe
 * overloads flatten a task, a day, a player registry or a whole contest into "name=value" lines:
 * each day's tasks follow the day, and the contest's days and registry follow the contest, so one
 * QCOMPARE of two lists shows which field differs. The macro at the end gives each test class a
 * main that sets UTF-8 as the locale codec before running it.
 */
#ifndef QUARVEL_TESTS_MODELTEST_H
#define QUARVEL_TESTS_MODELTEST_H

// Shared by the model tests: the program's UTF-8 locale codec and small fixture file helpers.

#include <QByteArray>
#include <QCoreApplication>
#include <QFile>
#include <QString>
#include <QTextCodec>
#include <QtTest>

#include "setupinfo.h"

namespace modeltest {

inline bool writeFile(const QString &path, const QByteArray &content)
{
    QFile file(path);
    // True only if the file opened and every byte was written; WriteOnly truncates, so empty
    // content leaves an empty file.
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

inline QByteArray readFile(const QString &path)
{
    QFile file(path);
    // A file that cannot be opened reads as empty, like an empty file, so tests needing the
    // difference check existence themselves.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Every field of a task as "name=value" texts, so that whole tasks compare in one QCOMPARE.
inline QStringList describe(const CTaskInfo &task)
{
    QStringList marks;
    // Only marks that differ from DefaultMark are listed, as "slot:mark"; a mark of 7 in slot 2
    // gives "marks=2:7".
    for (int i = 0; i < CTaskInfo::MarkSlots; ++i)
        if (task.getSampleMark(i) != CTaskInfo::DefaultMark)
            marks << QString::number(i) + ':' + QString::number(task.getSampleMark(i));
    QStringList ccls;
    // Compiler lines are numbered from 1 to getCclnum(), not from 0; each is shown as
    // "suffix@command", and they are joined with "|".
    for (int i = 1; i <= task.getCclnum(); ++i)
        ccls << task.getCcl(i)->suffix + '@' + task.getCcl(i)->command;
    // Nine significant digits tell any two float values apart, so a limit that differs in its last
    // bit still fails the compare.
    return {"home=" + task.getHome(), "name=" + task.getTaskname(), "title=" + task.getTitle(),
            "run=" + task.getRuncmd(), "plug=" + task.getPlugname(), "in=" + task.getInfilesuffix(),
            "ans=" + task.getAnsfilesuffix(), "type=" + QString::number(task.getCommitType()),
            "limit=" + QString::number(double(task.getTimelimit()), 'g', 9),
            "samples=" + QString::number(task.getSamplenum()),
            "mem=" + QString::number(task.getMemlimit()), "marks=" + marks.join(' '),
            "ccls=" + ccls.join('|')};
}

inline QStringList describe(const CDayInfo &day)
{
    QStringList text{"home=" + day.getHome(), "day=" + day.getDayname(),
                     "base=" + QString::number(day.getBaseScore()),
                     "tasks=" + QString::number(day.getTaskNum())};
    // Each task adds its 13 lines after the day's 4, so a day of two tasks gives 30 lines.
    for (int i = 0; i < day.getTaskNum(); ++i)
        text << describe(*day.getTaskInfo(i));
    return text;
}

inline QStringList describe(const CPlayerInfo *registry)
{
    // A null registry gives one marker line, so a contest without a registry differs from one with
    // an empty registry.
    if (!registry)
        return {"no registry"};
    QStringList text;
    for (const TeamInfo &team : *registry->getTeamInfo())
        text << "team=" + team.id + '|' + team.name;
    for (const PlayerInfo &player : *registry->getPlayerInfo())
        text << "player=" + player.id + '|' + player.name;
    return text;
}

inline QStringList describe(const CSetupInfo &contest)
{
    QStringList text{"home=" + contest.getHome(), "contest=" + contest.getContestName(),
                     "days=" + QString::number(contest.getDayNum())};
    for (int i = 0; i < contest.getDayNum(); ++i)
        text << describe(*contest.getDayInfo(i));
    return text << describe(contest.getPlayerInfo());
}

} // namespace modeltest

// Runs the test class with the codec the program sets at start-up.
#define QUARVEL_MODEL_TEST_MAIN(TestClass)                                                         \
    int main(int argc, char **argv)                                                                \
    {                                                                                              \
        QCoreApplication app(argc, argv);                                                          \
        QTextCodec::setCodecForLocale(QTextCodec::codecForName("UTF-8"));                          \
        TestClass test;                                                                            \
        return QTest::qExec(&test, argc, argv);                                                    \
    }

#endif
