/*
 * Keeps a contest's team and player lists and moves them between memory and line files of id and
 * name. Loading and importing share one template that only appends, so reading a file twice
 * doubles its entries. Saving writes both lists as id@name lines, whichever separator they were
 * read with.
 */
#include "playerinfo.h"

#include "contestpaths.h"
#include "linefile.h"

namespace {

// Appends one record per line of the file at path whose first field (before separator) is not
// empty; the name is the second field.
template <class Record>
void appendRecords(QList<Record> &list, const QString &path, QChar separator)
{
    linefile::forEachLine(path, [&](const QString &line) {
        const QString id = linefile::field(line, separator, 0);
        // A blank line, or one starting with the separator such as "@Ann", has no id and is
        // skipped. A line without the separator gives an empty name.
        if (!id.isEmpty())
            list.append(Record(id, linefile::field(line, separator, 1)));
    });
}

template <class Record>
bool writeRecords(const QList<Record> &list, const QString &path)
{
    QStringList lines;
    lines.reserve(list.size());
    for (const Record &record : list)
        lines << record.id + QLatin1Char('@') + record.name;
    return linefile::writeLines(path, lines);
}

} // namespace

PlayerInfo::PlayerInfo(QString id, QString name) : id(id), name(name)
{
}

bool PlayerInfo::operator==(const PlayerInfo &other) const
{
    // Ids are compared upper-cased, so "ab01" equals "AB01"; names play no part.
    return id.toUpper() == other.id.toUpper();
}

TeamInfo::TeamInfo(QString id, QString name) : id(id), name(name)
{
}

void CPlayerInfo::addPlayerInfo(QString id, QString name)
{
    players.append(PlayerInfo(id, name));
}

void CPlayerInfo::delPlayerInfoById(QString id)
{
    for (int i = 0; i < players.size(); ++i) {
        if (players.at(i).id == id) {
            players.removeAt(i);
            return;
        }
    }
}

void CPlayerInfo::delPlayerInfoAll()
{
    players.clear();
}

void CPlayerInfo::loadPlayerInfo(QString path)
{
    appendRecords(players, path, QLatin1Char('@'));
}

void CPlayerInfo::loadTeamInfo(QString path)
{
    appendRecords(teams, path, QLatin1Char('@'));
}

void CPlayerInfo::importPlayerInfo(QString path)
{
    appendRecords(players, path, QLatin1Char(','));
}

bool CPlayerInfo::save(QString dir)
{
    // Teams are written first; if that fails, the && stops before the player file is touched.
    return writeRecords(teams, contestpaths::teamListFile(dir))
           && writeRecords(players, contestpaths::playerListFile(dir));
}
