#ifndef QUARVEL_TESTS_STATSFIXTURE_H
#define QUARVEL_TESTS_STATSFIXTURE_H

#include "model/setupinfo.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QTemporaryDir>

// One task of a fixture contest: its name, its number of test points and the marks of points 1, 2, ...
// (points without a mark listed keep the mark 10).
struct FixtureTask
{
    QString name;
    int samples = 10;
    QList<int> marks;
};

// A day in home with these tasks, for CSetupInfo::addADay.
CDayInfo *fixtureDay(const QString &home, const QList<FixtureTask> &tasks);

// A contest in a temporary home, built through the model, with result files written by hand.
class FixtureContest
{
public:
    FixtureContest();

    bool isValid() const { return dir.isValid(); }
    QString home() const { return dir.path(); }
    CSetupInfo &setup() { return contest; }

    // Appends a day with these tasks.
    void addDay(const QList<FixtureTask> &tasks);
    // Lists a player in the contest's registry, creating the registry when there is none.
    void listPlayer(const QString &id, const QString &name = QString());
    // Writes the result file of day number day (from 1) of the player; false when it cannot.
    bool writeResult(int day, const QString &id, const QByteArray &contents) const;
    // Removes it again.
    bool removeResult(int day, const QString &id) const;

private:
    QTemporaryDir dir;
    CSetupInfo contest;
};

// The lines of a record of task name judged with result code 101 at each of the given scores, CPU
// time 0.1 each, ended by its end line with their sum.
QByteArray recordOf(const QString &name, const QList<int> &scores);
// The same with a checker score and a CPU time text for each test point.
QByteArray timedRecord(const QString &name, const QList<QPair<int, QByteArray>> &points);

#endif
