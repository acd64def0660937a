#ifndef QUARVEL_STATS_REGIONTABLE_H
#define QUARVEL_STATS_REGIONTABLE_H

#include <QString>
#include <QVector>

// One region of the region table: its code (the two upper-case letters of ISO 3166-2:CN) and name.
struct RegionEntry
{
    QString code;
    QString name;
};

// The 34 regions in their fixed order: the one list behind the region statistics, the region map of
// the main window and the rows of the region table.
const QVector<RegionEntry> &regionTable();

// The region whose code equals code all in upper case or all in lower case; null for any other text,
// mixed case included.
const RegionEntry *regionByCode(const QString &code);

// The region a player id belongs to: its first two characters (the whole id when shorter) looked up by
// regionByCode.
const RegionEntry *regionOfId(const QString &id);

#endif
