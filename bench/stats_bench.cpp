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

constexpr int Rounds = 5; // each figure is the best of this many runs
constexpr double TargetMs = 500.0;   // reading and every figure for 5000 players
constexpr double TargetGrowth = 5.5; // from 1000 to 5000 players

using bench::Days;
using bench::Points;
using bench::TasksPerDay;
using bench::playerId;
using bench::taskName;

template <typename F>
double timedMs(F run)
{
    return bench::bestMs(1, run);
}

struct Figures
{
    double readMs = 1e300, batchMs = 1e300, statsMs = 1e300, rawMs = 1e300;
    double totalMs() const { return readMs + statsMs; }
};

// One contest of the given number of players, its result files written, and its figures: the best
// of the rounds.
struct Contest
{
    explicit Contest(int players) : players(players)
    {
        setup.setHome(dir.path());
        bench::addContestDays(setup);
        for (int p = 0; p < players; ++p)
            ids << playerId(p);
        if (!dir.isValid() || !bench::writeResults(dir.path(), ids)) {
            std::fprintf(stderr, "cannot write the result files\n");
            std::exit(1);
        }
    }

    // Each figure once, keeping the best.
    void round()
    {
        MyStat stat(&setup);
        figures.readMs = std::min(figures.readMs, timedMs([&] {
            for (const QString &id : qAsConst(ids)) {
                stat.addPlayer("", id);
                stat.importResult(id);
            }
        }));
        // All players at once, as the window reads them when a contest is opened.
        figures.batchMs = std::min(figures.batchMs, timedMs([&] { stat.importResults(ids); }));
        volatile double sink = 0;
        // Every figure the statistics page shows, as it gets them: the ranking, and for each task
        // its figures and those of each test point.
        figures.statsMs = std::min(figures.statsMs, timedMs([&] {
            sink = sink + stat.getList().size();
            for (int d = 0; d < Days; ++d) {
                for (int t = 0; t < TasksPerDay; ++t) {
                    const TaskFigures task = stat.getTaskFigures(taskName(d, t), Points);
                    sink = sink + task.max + task.min + task.equal;
                    for (const TaskFigures::Point &point : task.points)
                        sink = sink + point.max + point.equal + point.equalTime + point.equalSolveTime + point.minTime;
                }
            }
        }));
        // The plain tool: open and read every result file whole, parsing nothing.
        figures.rawMs = std::min(figures.rawMs, timedMs([&] {
            for (const QString &id : qAsConst(ids)) {
                for (int d = 0; d < Days; ++d) {
                    QFile file(contestpaths::resultFile(dir.path(), d + 1, id));
                    if (file.open(QIODevice::ReadOnly))
                        sink = sink + file.readAll().size();
                }
            }
        }));
    }

    const int players;
    QTemporaryDir dir;
    CSetupInfo setup;
    QStringList ids;
    Figures figures;
};

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // The sizes take turns, so that a change of the machine's load meets both alike.
    Contest contests[] = {Contest(1000), Contest(5000)};
    for (int r = 0; r < Rounds; ++r) {
        for (Contest &contest : contests)
            contest.round();
    }
    std::printf("%8s %10s %14s %10s %10s %10s %10s %14s\n", "players", "read ms", "us per player", "stats ms",
                "total ms", "raw ms", "read/raw", "read all ms");
    for (const Contest &contest : contests) {
        const Figures &f = contest.figures;
        std::printf("%8d %10.1f %14.1f %10.1f %10.1f %10.1f %10.2f %14.1f\n", contest.players, f.readMs,
                    f.readMs * 1000.0 / contest.players, f.statsMs, f.totalMs(), f.rawMs, f.readMs / f.rawMs,
                    f.batchMs);
    }
    const Figures figures[] = {contests[0].figures, contests[1].figures};
    const double growth = figures[1].totalMs() / figures[0].totalMs();
    const bool fast = figures[1].totalMs() < TargetMs;
    const bool linear = growth <= TargetGrowth;
    std::printf("growth of the total from 1000 to 5000 players: %.2f (linear: 5.00; target at most %.1f: %s)\n",
                growth, TargetGrowth, linear ? "met" : "missed");
    std::printf("total for 5000 players: %.1f ms (target under %.0f ms: %s)\n", figures[1].totalMs(), TargetMs,
                fast ? "met" : "missed");
    return fast && linear ? 0 : 1;
}
