/*
 * Collects each player's total from mystat into the region named by the player's id and derives
 * the region figures from the stored totals. The constructor seeds one empty TeamResult per
 * region, so every region reads even without players. getScores fills them afterwards, and the
 * getters only read, except getSelected, which sorts totals in place.
 */
#include "teamstat.h"

#include "mystat.h"
#include "regiontable.h"
#include "saturate.h"

#include "model/setupinfo.h"

#include <algorithm>
#include <cstdlib>
#include <numeric>

TeamStat *teamstat = nullptr;

namespace {

// qsort comparator over ints that orders the largest first.
int s_compare(const void *a, const void *b)
{
    // Returns 1 when x is smaller, so qsort puts larger values first: {3, 9, 5} becomes {9, 5, 3}.
    const int x = *static_cast<const int *>(a);
    const int y = *static_cast<const int *>(b);
    return x < y ? 1 : (x > y ? -1 : 0);
}

} // namespace

void TeamResult::addScore(int s)
{
    if (s >= 0)
        scores.append(s);
}

TeamStat::TeamStat(CSetupInfo *setup) : setup(setup)
{
    for (const RegionEntry &region : regionTable())
        teams.insert(region.name, TeamResult(region.name));
}

void TeamStat::getScores()
{
    if (!mystat || !setup || !setup->getPlayerInfo())
        return;
    const QList<PlayerInfo> *players = setup->getPlayerInfo()->getPlayerInfoInternal();
    if (!players)
        return;
    for (const PlayerInfo &player : *players) {
        // Players whose id starts with no region code are skipped. teams[] adds no key here,
        // because the constructor inserted every region name.
        if (const RegionEntry *region = regionOfId(player.id))
            teams[region->name].addScore(mystat->getPlayerStat(player.id).getTotal());
    }
}

int TeamStat::getTotal(const QString &name) const
{
    const auto team = teams.constFind(name);
    if (team == teams.cend())
        return 0;
    // Summed in 64 bits and clamped, so many large totals give the int maximum instead of
    // wrapping.
    return clampToInt(std::accumulate(team->scores.cbegin(), team->scores.cend(), qint64(0)));
}

float TeamStat::getAverage(const QString &name) const
{
    const auto team = teams.constFind(name);
    if (team == teams.cend() || team->scores.isEmpty())
        return 0.0f;
    float sum = 0.0f;
    for (int s : team->scores)
        sum += float(s);
    return sum / float(team->getNum());
}

int TeamStat::getMax(const QString &name) const
{
    const auto team = teams.constFind(name);
    if (team == teams.cend() || team->scores.isEmpty())
        return 0;
    return *std::max_element(team->scores.cbegin(), team->scores.cend());
}

int TeamStat::getMin(const QString &name) const
{
    // The lowest total below this ceiling; a region without one, empty or not, shows 0.
    constexpr int Ceiling = 100000;
    const auto team = teams.constFind(name);
    if (team == teams.cend())
        return 0;
    // A total at or above the ceiling never lowers it, so a region whose totals are all 100000 or
    // 150000 also shows 0.
    int lowest = Ceiling;
    for (int s : team->scores)
        lowest = std::min(lowest, s);
    return lowest == Ceiling ? 0 : lowest;
}

int TeamStat::getSelected(const QString &name, int n)
{
    const auto team = teams.find(name);
    if (team == teams.end() || n < 1 || team->scores.isEmpty())
        return 0;
    QVector<int> &scores = team->scores;
    std::qsort(scores.data(), size_t(scores.size()), sizeof(int), s_compare);
    const int best = std::min(n, scores.size());
    return clampToInt(std::accumulate(scores.cbegin(), scores.cbegin() + best, qint64(0)));
}
