// Times reading the results of a whole contest and computing its statistics, against a plain read
// of the same files, for two contest sizes. Prints the figures, their ratios and their targets.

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

constexpr int Rounds = 3; // each figure is the best of this many runs
constexpr double TargetMs = 500.0;   // reading and every figure for 5000 players
constexpr double TargetGrowth = 5.5; // from 1000 to 5000 players

using bench::Days;
using bench::Points;
using bench::TasksPerDay;
using bench::playerId;
using bench::taskName;

template <typename F>
double bestMs(F run)
{
    return bench::bestMs(Rounds, run);
}

struct Figures
{
    double readMs, batchMs, statsMs, rawMs;
    double totalMs() const { return readMs + statsMs; }
};

Figures measure(int players)
{
    QTemporaryDir dir;
    CSetupInfo setup;
    setup.setHome(dir.path());
    bench::addContestDays(setup);
    QStringList ids;
    for (int p = 0; p < players; ++p)
        ids << playerId(p);
    if (!dir.isValid() || !bench::writeResults(dir.path(), ids)) {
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
    // All players at once, as the window reads them when a contest is opened.
    f.batchMs = bestMs([&] { stat->importResults(ids); });
    volatile double sink = 0;
    // Every figure the statistics page shows, as it gets them: the ranking, and for each task its
    // figures and those of each test point.
    f.statsMs = bestMs([&] {
        sink = sink + stat->getList().size();
        for (int d = 0; d < Days; ++d) {
            for (int t = 0; t < TasksPerDay; ++t) {
                const TaskFigures figures = stat->getTaskFigures(taskName(d, t), Points);
                sink = sink + figures.max + figures.min + figures.equal;
                for (const TaskFigures::Point &point : figures.points)
                    sink = sink + point.max + point.equal + point.equalTime + point.equalSolveTime + point.minTime;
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
    std::printf("%8s %10s %14s %10s %10s %10s %10s %14s\n", "players", "read ms", "us per player", "stats ms",
                "total ms", "raw ms", "read/raw", "read all ms");
    for (int k = 0; k < 2; ++k) {
        const Figures &f = figures[k] = measure(sizes[k]);
        std::printf("%8d %10.1f %14.1f %10.1f %10.1f %10.1f %10.2f %14.1f\n", sizes[k], f.readMs,
                    f.readMs * 1000.0 / sizes[k], f.statsMs, f.totalMs(), f.rawMs, f.readMs / f.rawMs, f.batchMs);
    }
    const double growth = figures[1].totalMs() / figures[0].totalMs();
    const bool fast = figures[1].totalMs() < TargetMs;
    const bool linear = growth <= TargetGrowth;
    std::printf("growth of the total from 1000 to 5000 players: %.2f (linear: 5.00; target at most %.1f: %s)\n",
                growth, TargetGrowth, linear ? "met" : "missed");
    std::printf("total for 5000 players: %.1f ms (target under %.0f ms: %s)\n", figures[1].totalMs(), TargetMs,
                fast ? "met" : "missed");
    return fast && linear ? 0 : 1;
}
