#ifndef QUARVEL_MODEL_CONTESTPATHS_H
#define QUARVEL_MODEL_CONTESTPATHS_H

// Paths of the contest directory tree, all formed as the contest home, "/" and the names below.
// Days, tasks and test points are numbered from 1, in plain decimal.

#include <QString>
#include <QStringList>

namespace contestpaths {

// home/setup.cfg
QString setupFile(const QString &home);
// home/day<day>.info
QString dayFile(const QString &home, int day);
// home/task<day>_<task>.info
QString taskFile(const QString &home, int day, int task);
// home/player.info
QString playerListFile(const QString &home);
// home/team.info
QString teamListFile(const QString &home);

// "players", "data", "result", "final", "tmp", "filter", "evaldata": the tree of a new contest, in order.
QStringList subdirectories();
// Makes every directory of subdirectories() missing under home, keeping existing ones and their
// contents; true when all of them exist afterwards.
bool makeTree(const QString &home);

// home/players
QString playersDir(const QString &home);
// home/data
QString dataDir(const QString &home);
// home/result
QString resultDir(const QString &home);
// home/final
QString finalDir(const QString &home);
// home/tmp
QString tmpDir(const QString &home);
// home/filter
QString filterDir(const QString &home);
// home/evaldata
QString evaldataDir(const QString &home);
// home/ps
QString psDir(const QString &home);

// home/players/day<day>/<id>
QString playerDayDir(const QString &home, int day, const QString &id);
// home/players/day<day>/<id>/<task>
QString playerTaskDir(const QString &home, int day, const QString &id, const QString &task);
// home/result/day<day>/<id>
QString resultDayDir(const QString &home, int day, const QString &id);
// home/result/day<day>/<id>/<id>.result
QString resultFile(const QString &home, int day, const QString &id);
// home/ps/day<day>
QString scoreSheetDayDir(const QString &home, int day);
// home/ps/day<day>/<id>
QString scoreSheetDir(const QString &home, int day, const QString &id);
// home/ps/day<day>/<id>/<id>.pdf
QString scoreSheetFile(const QString &home, int day, const QString &id);
// home/evaldata/<task><i>.in
QString testInput(const QString &home, const QString &task, int i);
// home/evaldata/<task><i>.ans
QString testAnswer(const QString &home, const QString &task, int i);

} // namespace contestpaths

#endif
