#ifndef QUARVEL_MODEL_LINEFILE_H
#define QUARVEL_MODEL_LINEFILE_H

// The contest files are UTF-8 line files. This is the one place that reads and writes them: line
// ends, the keyed-line lookup shared by the setup, day and task files, value conversion and the
// whole-or-nothing writer.

#include <QString>
#include <QStringList>

#include <functional>

class QIODevice;

// One entry of a loader table: a key such as "NAME=" and what a line holding it does to the object
// being read.
struct KeyLoader
{
    const char *key;
    void (*load)(void *object, QString value);
};

namespace linefile {

// Calls onLine for every line of the file at path, without its line end ("\n", or "\r\n"; a "\r" at
// the very end of the file is dropped too). False when the file cannot be opened.
bool forEachLine(const QString &path, const std::function<void(const QString &line)> &onLine);

// Reads the file at path line by line through a loader table: the first entry whose key occurs
// anywhere in the line gets the value cut after it; lines without a key are ignored.
// False when the file cannot be opened.
bool readKeyed(const QString &path, const KeyLoader *table, int count, void *object);

// The text after the first occurrence of key in line, up to the next occurrence of key.
QString cutValue(const QString &line, const QString &key);

// Field n (from 0) of line split at separator; an absent field is empty.
QString field(const QString &line, QChar separator, int n);

// A decimal integer with an optional sign and blanks around it. Values beyond the int range are
// saturated, since only their size matters to the clamping readers. Anything else gives 0 and
// clears *ok.
int toInt(const QString &value, bool *ok = nullptr);

// A decimal floating-point number in the POSIX form (point, optional exponent) with blanks around
// it, saturated to the float range; anything else gives 0.
float toFloat(const QString &value);

// printf's %g: the general format with six significant digits, independent of the locale. Every
// number the contest files and the pages show in that format goes through here. Qt's own 'g'
// format rounds halfway cases away from zero (2678.125 gives 2678.13, printf 2678.12) and drops the
// sign of -0.
QString formatGeneral(double value);

// Writes every line followed by "\n" as the whole new content of path, replacing any old file
// (also a read-only one) only once everything is written. False, with the old file untouched, when
// the file cannot be written.
bool writeLines(const QString &path, const QStringList &lines);

} // namespace linefile

#endif
