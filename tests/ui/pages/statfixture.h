#ifndef QUARVEL_TESTS_UI_PAGES_STATFIXTURE_H
#define QUARVEL_TESTS_UI_PAGES_STATFIXTURE_H

// Shared by the statistics page tests: a contest built through the model in a temporary home, its
// players' result files written as the engine writes them, the statistics read as the evaluation
// page reads them, and the operator's way into the statistics tab.

#include "pagefixture.h"
#include "statsfixture.h"

#include "stats/mystat.h"
#include "stats/regiontable.h"

#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>

#include <algorithm>

namespace statfixture {

inline FixtureTask task(const QString &name, int samples, const QList<int> &marks = {})
{
    return {name, samples, marks};
}

inline QList<int> scoresOf(int count, int score)
{
    return QVector<int>(count, score).toList();
}

// A contest of these days, with a player list of these players (none when withList is false).
inline CSetupInfo *buildContest(const QString &home, const QList<QList<FixtureTask>> &days,
                                const QList<PlayerInfo> &players, bool withList = true)
{
    auto *contest = new CSetupInfo;
    contest->setHome(home);
    contest->setContestName(QStringLiteral("统计赛"));
    for (const QList<FixtureTask> &tasks : days)
        contest->addADay(fixtureDay(home, tasks));
    if (withList) {
        CPlayerInfo registry;
        for (const PlayerInfo &player : players)
            registry.addPlayerInfo(player.id, player.name);
        contest->setPlayerInfo(&registry);
    }
    return contest;
}

inline bool writeResult(const QString &home, int day, const QString &id, const QByteArray &contents)
{
    return QDir().mkpath(contestpaths::resultDayDir(home, day, id))
           && pagefixture::writeFile(contestpaths::resultFile(home, day, id), contents);
}

// New statistics of the open contest: every listed player but those left out, read from the files.
inline void readStats(TestWindow &w, const QStringList &leftOut = {})
{
    delete mystat;
    mystat = new MyStat(w.setupInfo);
    if (!w.setupInfo->getPlayerInfo())
        return;
    for (const PlayerInfo &player : *w.setupInfo->getPlayerInfo()->getPlayerInfoInternal()) {
        if (leftOut.contains(player.id))
            continue;
        mystat->addPlayer(player.name, player.id);
        mystat->importResult(player.id);
    }
}

// Whether text compares by a Chinese collation: pinyin puts Beijing (bei) before Shanghai (shang),
// code-point order the other way round. The tests of the tables' text order run under zh_CN.UTF-8
// (set by CTest): under the C locale a page that sorts by code points would pass them.
inline bool chineseCollation()
{
    return QString::localeAwareCompare(QStringLiteral("北京"), QStringLiteral("上海")) < 0;
}

inline constexpr char chineseCollationNeeded[] =
    "text order is checked under the zh_CN.UTF-8 locale: run through CTest, with the locale that "
    "tools/install-deps makes";

// The region names in descending collation order, computed as the region table must sort them.
inline QStringList regionNamesDescending()
{
    QStringList names;
    for (const RegionEntry &region : regionTable())
        names << region.name;
    std::stable_sort(names.begin(), names.end(),
                     [](const QString &a, const QString &b) { return QString::localeAwareCompare(b, a) < 0; });
    return names;
}

// Leaves the statistics tab for the first one and enters it again, as the operator does.
inline void enterStatTab(TestWindow &w)
{
    w.ui->tabWidget->setCurrentIndex(0);
    w.ui->tabWidget->setCurrentIndex(2);
}

inline QStringList rowOf(const QTableWidget *table, int row)
{
    QStringList cells;
    for (int column = 0; column < table->columnCount(); ++column)
        cells << (table->item(row, column) ? table->item(row, column)->text() : QStringLiteral("(none)"));
    return cells;
}

inline QList<QStringList> rowsOf(const QTableWidget *table)
{
    QList<QStringList> rows;
    for (int row = 0; row < table->rowCount(); ++row)
        rows << rowOf(table, row);
    return rows;
}

// The row whose first cell reads name; -1 for none.
inline int rowNamed(const QTableWidget *table, const QString &name)
{
    for (int row = 0; row < table->rowCount(); ++row) {
        if (table->item(row, 0) && table->item(row, 0)->text() == name)
            return row;
    }
    return -1;
}

} // namespace statfixture

#endif
