#ifndef QUARVEL_BENCH_BENCHUTIL_H
#define QUARVEL_BENCH_BENCHUTIL_H

// What the benchmark programs share: player ids, writing a player's result file, and timing.

#include "model/contestpaths.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QString>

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
