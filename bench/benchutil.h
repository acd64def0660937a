#ifndef QUARVEL_BENCH_BENCHUTIL_H
#define QUARVEL_BENCH_BENCHUTIL_H

// What the benchmark programs share: player ids, the contest of the statistics benchmarks with its
// result files, and timing.

#include "model/contestpaths.h"
#include "model/setupinfo.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QString>
#include <QStringList>

#include <algorithm>

namespace bench {

inline QString playerId(int i)
{
    return QString("BJ%1").arg(i, 5, 10, QChar('0'));
}

// Writes a player's result file of a day, making its directories.
inline bool writeResultFile(const QString &home, int day, const QString &id, const QByteArray &text)
{
    QDir().mkpath(contestpaths::resultDayDir(home, day, id));
    QFile file(contestpaths::resultFile(home, day, id));
    return file.open(QIODevice::WriteOnly) && file.write(text) == text.size();
}

// The contest of the statistics benchmarks: Days days of TasksPerDay tasks of Points test points each,
// the marks varying by test point.
constexpr int Days = 2;
constexpr int TasksPerDay = 3;
constexpr int Points = 20;

inline QString taskName(int day, int task)
{
    return QString("t%1_%2").arg(day + 1).arg(task + 1);
}

inline void addContestDays(CSetupInfo &setup)
{
    for (int d = 0; d < Days; ++d) {
        auto *day = new CDayInfo;
        day->setDayname(QString("第%1场").arg(d + 1));
        for (int t = 0; t < TasksPerDay; ++t) {
            auto *task = new CTaskInfo;
            task->setTaskname(taskName(d, t));
            task->setSamplenum(Points);
            for (int i = 1; i <= Points; ++i)
                task->setSampleMark(i, 5 + i % 3 * 5);
            day->addATask(task);
        }
        setup.addADay(day);
    }
}

// The record of task t as the engine writes it, named name, with scores and times varying by
// player p.
inline QByteArray taskRecord(const QString &name, int p, int t)
{
    QByteArray text = "{" + name.toLatin1() + " 100 Compile successfully\n";
    int total = 0;
    for (int i = 1; i <= Points; ++i) {
        const int score = (p + i + t) % 4 == 0 ? 0 : 10;
        total += score;
        text += QByteArray(score ? "101 " : "-103 ") + QByteArray::number(score) + " "
                + QByteArray::number(((p * 7 + i * 13) % 1000) / 1000.0, 'f', 3)
                + (score ? " Right Output!!!\n" : " Time out.\n");
    }
    return text + "}102 " + QByteArray::number(total) + "\n";
}

// Player p's result file of day position d: one record per task.
inline QByteArray resultText(int p, int d)
{
    QByteArray text;
    for (int t = 0; t < TasksPerDay; ++t)
        text += taskRecord(taskName(d, t), p, t);
    return text;
}

// The result files of every day for the players of these ids, player p getting resultText(p, d).
inline bool writeResults(const QString &home, const QStringList &ids)
{
    for (int p = 0; p < ids.size(); ++p) {
        for (int d = 0; d < Days; ++d) {
            if (!writeResultFile(home, d + 1, ids.at(p), resultText(p, d)))
                return false;
        }
    }
    return true;
}

// The best of `rounds` runs, in milliseconds.
template <typename F>
double bestMs(int rounds, F run)
{
    double best = 1e300;
    for (int r = 0; r < rounds; ++r) {
        QElapsedTimer timer;
        timer.start();
        run();
        best = std::min(best, timer.nsecsElapsed() / 1e6);
    }
    return best;
}

} // namespace bench

#endif
