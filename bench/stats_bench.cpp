// Times reading the results of a whole contest and computing its statistics, against a plain read
// of the same files, for two contest sizes. Prints the figures and their ratios.

#include "benchutil.h"

#include "model/contestpaths.h"
#include "model/setupinfo.h"
#include "stats/mystat.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

namespace {

constexpr int Days = 2;
constexpr int TasksPerDay = 3;
constexpr int Points = 20;
constexpr int Rounds = 3; // each figure is the best of this many runs

QString taskName(int day, int task)
{
    return QString("t%1_%2").arg(day + 1).arg(task + 1);
}

using bench::playerId;

void buildContest(CSetupInfo &setup)
{
    for (int d = 0; d < Days; ++d) {
        auto *day = new CDayInfo;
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

// One record per task, as the engine writes them, with scores and times varying by player.
bool writeResults(const QString &home, int players)
{
    for (int p = 0; p < players; ++p) {
        for (int d = 0; d < Days; ++d) {
            QByteArray text;
            for (int t = 0; t < TasksPerDay; ++t) {
                text += "{" + taskName(d, t).toLatin1() + " 100 Compile successfully\n";
                int total = 0;
                for (int i = 1; i <= Points; ++i) {
                    const int score = (p + i + t) % 4 == 0 ? 0 : 10;
                    total += score;
                    text += QByteArray(score ? "101 " : "-103 ") + QByteArray::number(score) + " "
                            + QByteArray::number(((p * 7 + i * 13) % 1000) / 1000.0, 'f', 3)
                            + (score ? " Right Output!!!\n" : " Time out.\n");
                }
                text += "}102 " + QByteArray::number(total) + "\n";
            }
            if (!bench::writeResultFile(home, d + 1, playerId(p), text))
                return false;
        }
    }
    return true;
}

template <typename F>
double bestMs(F run)
{
    return bench::bestMs(Rounds, run);
}

struct Figures
{
    double readMs, statsMs, rawMs;
    double totalMs() const { return readMs + statsMs; }
};

Figures measure(int players)
{
    QTemporaryDir dir;
    CSetupInfo setup;
    setup.setHome(dir.path());
    buildContest(setup);
    if (!dir.isValid() || !writeResults(dir.path(), players)) {
        std::fprintf(stderr, "cannot write the result files\n");
        std::exit(1);
    }

    MyStat *stat = nullptr;
    Figures f;
    f.readMs = bestMs([&] {
        delete stat;
        stat = new MyStat(&setup);
        for (int p = 0; p < players; ++p) {
            stat->addPlayer("", playerId(p));
            stat->importResult(playerId(p));
        }
    });
    volatile double sink = 0;
    f.statsMs = bestMs([&] {
        sink = sink + stat->getList().size();
        for (int d = 0; d < Days; ++d) {
            for (int t = 0; t < TasksPerDay; ++t) {
                const QString task = taskName(d, t);
                sink = sink + stat->getMax(task) + stat->getMin(task) + stat->getEqual(task);
                for (int i = 1; i <= Points; ++i)
                    sink = sink + stat->getSampleMax(task, i) + stat->getSampleEqual(task, i)
                           + stat->getEqualTime(task, i) + stat->getEqualSolveTime(task, i)
                           + stat->getMinTime(task, i);
            }
        }
    });
    // The plain tool: open and read every result file whole, parsing nothing.
    f.rawMs = bestMs([&] {
        for (int p = 0; p < players; ++p) {
            for (int d = 0; d < Days; ++d) {
                QFile file(contestpaths::resultFile(dir.path(), d + 1, playerId(p)));
                if (file.open(QIODevice::ReadOnly))
                    sink = sink + file.readAll().size();
            }
        }
    });
    delete stat;
    return f;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int sizes[] = {1000, 5000};
    Figures figures[2];
    std::printf("%8s %10s %14s %10s %10s %10s %10s\n", "players", "read ms", "us per player", "stats ms",
                "total ms", "raw ms", "read/raw");
    for (int k = 0; k < 2; ++k) {
        const Figures &f = figures[k] = measure(sizes[k]);
        std::printf("%8d %10.1f %14.1f %10.1f %10.1f %10.1f %10.2f\n", sizes[k], f.readMs,
                    f.readMs * 1000.0 / sizes[k], f.statsMs, f.totalMs(), f.rawMs, f.readMs / f.rawMs);
    }
    const double growth = figures[1].totalMs() / figures[0].totalMs();
    std::printf("growth of the total from 1000 to 5000 players: %.2f (linear: 5.00)\n", growth);
    std::printf("total for 5000 players against the one-second target: %.2f (%s)\n",
                figures[1].totalMs() / 1000.0, figures[1].totalMs() < 1000.0 ? "met" : "missed");
    return figures[1].totalMs() < 1000.0 ? 0 : 1;
}
