#include "mystat.h"

#include <algorithm>

MyStat *mystat = nullptr;

namespace {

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
    return player != players.end() && player->setAllTask();
}

QVector<const TaskResult *> MyStat::holders(const QString &task) const
{
    QVector<const TaskResult *> records;
    for (const PlayerStat &player : players) {
        const auto record = player.tasks.constFind(task);
        if (record != player.tasks.cend())
            records.append(&*record);
    }
    return records;
}

int MyStat::getMax(const QString &task) const
{
    int best = 0;
    for (const TaskResult *record : holders(task))
        best = std::max(best, record->total);
    return best;
}

int MyStat::getMin(const QString &task) const
{
    const QVector<const TaskResult *> records = holders(task);
    if (records.isEmpty())
        return NoMin;
    int lowest = records.first()->total;
    for (const TaskResult *record : records)
        lowest = std::min(lowest, record->total);
    return lowest;
}

float MyStat::getEqual(const QString &task) const
{
    if (players.isEmpty())
        return 0.0f;
    float sum = 0.0f;
    for (const TaskResult *record : holders(task))
        sum += float(record->total);
    return sum / float(players.size());
}

int MyStat::getSampleMax(const QString &task, int i) const
{
    int best = 0;
    if (!isTestPoint(i))
        return best;
    for (const TaskResult *record : holders(task))
        best = std::max(best, record->score[i]);
    return best;
}

float MyStat::getSampleEqual(const QString &task, int i) const
{
    if (!isTestPoint(i) || players.isEmpty())
        return 0.0f;
    float sum = 0.0f;
    for (const TaskResult *record : holders(task))
        sum += float(record->score[i]);
    return sum / float(players.size());
}

float MyStat::getEqualTime(const QString &task, int i) const
{
    if (!isTestPoint(i))
        return NoTime;
    if (players.isEmpty())
        return 0.0f;
    float sum = 0.0f;
    for (const TaskResult *record : holders(task))
        sum += record->time[i];
    return sum / float(players.size());
}

float MyStat::getEqualSolveTime(const QString &task, int i) const
{
    if (!isTestPoint(i))
        return NoTime;
    float sum = 0.0f;
    int solvers = 0;
    for (const TaskResult *record : holders(task)) {
        if (record->score[i] != 0) {
            sum += record->time[i];
            ++solvers;
        }
    }
    return solvers == 0 ? NoTime : sum / float(solvers);
}

float MyStat::getMinTime(const QString &task, int i) const
{
    float lowest = NoTime;
    if (!isTestPoint(i))
        return lowest;
    for (const TaskResult *record : holders(task)) {
        if (record->score[i] != 0 && record->time[i] < lowest)
            lowest = record->time[i];
    }
    return lowest;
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
