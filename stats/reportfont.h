#ifndef QUARVEL_STATS_REPORTFONT_H
#define QUARVEL_STATS_REPORTFONT_H

#include <QFont>
#include <QString>

// The font family of every printed report.
extern const QString reportFamily;

// The report family at that size and weight, not italic. No Debian package provides the family, so
// the installed Chinese fonts stand in for it; otherwise Chinese texts would print as empty boxes.
QFont reportFont(int pointSize, int weight = QFont::Normal);

#endif
