#ifndef QUARVEL_STATS_TEAMSTAT_H
#define QUARVEL_STATS_TEAMSTAT_H

#include <QMap>
#include <QString>
#include <QVector>

#include <utility>

class CSetupInfo;

// The totals of the players of one region.
class TeamResult
{
public:
    TeamResult() = default;
    explicit TeamResult(QString name) : name(std::move(name)) {}

    // Stores a total; negative totals are dropped.
    void addScore(int s);
    int getNum() const { return scores.size(); }

    QString name = QStringLiteral(""); // empty, not null, until named
    QVector<int> scores;                // every stored total, each 0 or more
};

// The region statistics of the open contest: one TeamResult per region of the region table, keyed by
// region name. Made for one filling of the region table and read afterwards.
class TeamStat
{
public:
    explicit TeamStat(CSetupInfo *setup);

    // Adds every listed player's total from mystat to the region of the player's id. Call it once.
    void getScores();

    // Figures of the region of that name; 0 for a name that is no region.
    int getTotal(const QString &name) const;
    float getAverage(const QString &name) const;
    int getMax(const QString &name) const;
    int getMin(const QString &name) const;
    // Sum of the region's best n totals (all of them when n exceeds their number); 0 for n < 1.
    // Reorders the stored totals, best first, which changes no figure.
    int getSelected(const QString &name, int n);

    QMap<QString, TeamResult> teams;
    CSetupInfo *setup; // not owned
};

// The region statistics shown last; replaced each time the region table is filled.
extern TeamStat *teamstat;

#endif
