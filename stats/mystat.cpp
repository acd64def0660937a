/*
 * Keeps every player's statistics in a map keyed by id, and derives task figures and the ranking
 * from it. importResults rereads many records in place on a local thread pool. Every figure getter
 * goes through figures(), one walk over all players, so each single getter costs a full walk and
 * getTaskFigures gets them all at that price.
 */
#include "mystat.h"

#include <QSet>
#include <QThread>
#include <QThreadPool>

#include <algorithm>
#include <atomic>

MyStat *mystat = nullptr;

namespace {

// Below this many players a thread of its own costs more than it saves.
constexpr int PlayersPerThread = 64;

// Slots 1 to MaxPoints of a record's arrays: pointFigures checks this so that figures() never
// reads outside them.
bool isTestPoint(int i)
{
    return i >= 1 && i <= TaskResult::MaxPoints;
}

} // namespace

MyStat::MyStat(CSetupInfo *setup) : setup(setup)
{
}

bool MyStat::playerExists(const QString &id) const
{
    return players.contains(id);
}

void MyStat::addPlayer(const QString &name, const QString &id)
{
    // An id already held keeps its record and the results read into it.
    if (!players.contains(id))
        players.insert(id, PlayerStat(name, id, setup));
}

PlayerStat MyStat::getPlayerStat(const QString &id) const
{
    return players.value(id);
}

bool MyStat::importResult(const QString &id)
{
    const auto player = players.find(id);
    // The record is read in place in the map, so copies taken earlier by getPlayerStat do not
    // change.
    return player != players.end() && player->setAllTask();
}

void MyStat::importResults(const QStringList &ids)
{
    QVector<PlayerStat *> records;
    QSet<PlayerStat *> taken;
    records.reserve(ids.size());
    for (const QString &id : ids) {
        const auto player = players.find(id);
        // A repeated id would put one record in the list twice, and two threads could then read
        // into it at once; the set keeps each record once. The pointers stay valid because the map
        // is not changed while the reads run.
        if (player != players.end() && !taken.contains(&*player)) {
            taken.insert(&*player);
            records.append(&*player);
        }
    }
    // A record reads its own files and the contest, which nothing changes meanwhile, so records are
    // read side by side: the file system's calls are most of the time, and they wait on each other
    // little. The calling thread reads too, and the call returns once every record is read.
    const int threads = std::clamp(records.size() / PlayersPerThread, 1, QThread::idealThreadCount());
    std::atomic<int> next{0};
    const auto readRecords = [&records, &next] {
        // Each fetch-and-add hands out a distinct index, so every record is read once and each
        // thread stops at the first index past the end.
        for (int i = next++; i < records.size(); i = next++)
            records.at(i)->setAllTask();
    };
    // The pool starts threads - 1 runnables because the calling thread is the remaining reader.
    QThreadPool pool;
    pool.setMaxThreadCount(threads);
    for (int t = 1; t < threads; ++t)
        pool.start(QRunnable::create(readRecords));
    readRecords();
    // The lambda holds records and next by reference, so the call must not return before the
    // workers finish.
    pool.waitForDone();
}

TaskFigures MyStat::figures(const QString &task, int first, int last) const
{
    // Sums run over the holders in id order, in single precision, as each figure is defined.
    struct Sums
    {
        int max = 0;
        float score = 0.0f;
        float time = 0.0f;
        float solveTime = 0.0f;
        int solvers = 0;
        float minTime = NoTime;
    };
    // first 1 and last 0 give 0 points, so sums is empty and only the task totals are gathered;
    // std::max keeps a reversed range from going negative.
    const int count = std::max(0, last - first + 1);
    QVector<Sums> sums(count);
    TaskFigures result;
    result.min = NoMin;
    // The first holder's total replaces NoMin; with no holder, min stays 110 and max 0.
    bool held = false;
    float totals = 0.0f;
    for (const PlayerStat &player : players) {
        const auto found = player.tasks.constFind(task);
        if (found == player.tasks.cend())
            continue;
        const TaskResult &record = *found;
        result.max = std::max(result.max, record.total);
        result.min = held ? std::min(result.min, record.total) : record.total;
        held = true;
        totals += float(record.total);
        // Callers keep first at 1 or more and last at most MaxPoints, so the walk stays inside the
        // 100 slots.
        const int *score = record.score.data() + first;
        const float *time = record.time.data() + first;
        for (Sums &point : sums) {
            point.max = std::max(point.max, *score);
            point.score += float(*score);
            point.time += *time;
            // A zero score counts its time in equalTime only. Holders (5, 1.2 s) and (0, 0.4 s)
            // give equalTime 0.8, equalSolveTime 1.2 and minTime 1.2.
            if (*score != 0) {
                point.solveTime += *time;
                ++point.solvers;
                // minTime starts at NoTime, so it stays 100 when nobody scores on the point.
                if (*time < point.minTime)
                    point.minTime = *time;
            }
            ++score;
            ++time;
        }
    }

    const float everyone = float(players.size());
    // Totals 60 and 40 among three players give 33.33; the guard avoids dividing by zero.
    result.equal = players.isEmpty() ? 0.0f : totals / everyone;
    result.points.reserve(count);
    for (const Sums &point : qAsConst(sums)) {
        TaskFigures::Point figures;
        figures.max = point.max;
        figures.equal = players.isEmpty() ? 0.0f : point.score / everyone;
        figures.equalTime = players.isEmpty() ? 0.0f : point.time / everyone;
        figures.equalSolveTime = point.solvers == 0 ? NoTime : point.solveTime / float(point.solvers);
        figures.minTime = point.minTime;
        result.points.append(figures);
    }
    return result;
}

TaskFigures MyStat::getTaskFigures(const QString &task, int points) const
{
    // points of 0 or less ask for no test points.
    return figures(task, 1, std::min(points, TaskResult::MaxPoints));
}

int MyStat::getMax(const QString &task) const
{
    return figures(task, 1, 0).max;
}

int MyStat::getMin(const QString &task) const
{
    return figures(task, 1, 0).min;
}

float MyStat::getEqual(const QString &task) const
{
    return figures(task, 1, 0).equal;
}

TaskFigures::Point MyStat::pointFigures(const QString &task, int i) const
{
    // Out of range, max and equal are 0 and the three times are NoTime.
    if (!isTestPoint(i))
        return TaskFigures::Point{0, 0.0f, NoTime, NoTime, NoTime};
    return figures(task, i, i).points.first();
}

int MyStat::getSampleMax(const QString &task, int i) const
{
    return pointFigures(task, i).max;
}

float MyStat::getSampleEqual(const QString &task, int i) const
{
    return pointFigures(task, i).equal;
}

float MyStat::getEqualTime(const QString &task, int i) const
{
    return pointFigures(task, i).equalTime;
}

float MyStat::getEqualSolveTime(const QString &task, int i) const
{
    return pointFigures(task, i).equalSolveTime;
}

float MyStat::getMinTime(const QString &task, int i) const
{
    return pointFigures(task, i).minTime;
}

QList<QString> MyStat::getList() const
{
    // Every player is ranked; the map's id order breaks ties because the sort is stable.
    QVector<QPair<int, QString>> ranking;
    ranking.reserve(players.size());
    for (auto player = players.cbegin(); player != players.cend(); ++player)
        ranking.append(qMakePair(player->getTotal(), player.key()));
    std::stable_sort(ranking.begin(), ranking.end(),
                     [](const auto &a, const auto &b) { return a.first > b.first; });
    QList<QString> ids;
    ids.reserve(ranking.size());
    for (const auto &entry : qAsConst(ranking))
        ids.append(entry.second);
    return ids;
}
