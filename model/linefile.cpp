#include "linefile.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTemporaryFile>
#include <QTextCodec>
#include <QTextStream>

#include <unistd.h>

#include <cfloat>
#include <charconv>
#include <climits>
#include <cstdio>
#include <iterator>

namespace linefile {

namespace {

// Every line followed by "\n", in the locale codec (UTF-8 in this program), without byte-order mark.
bool writeText(QFileDevice &file, const QStringList &lines)
{
    QTextStream out(&file);
    for (const QString &line : lines)
        out << line << '\n';
    out.flush();
    return out.status() == QTextStream::Ok;
}

} // namespace

bool forEachLine(const QString &path, const std::function<void(const QString &line)> &onLine)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // One decoder for the whole file, fed each line with its line end, decodes as a text stream
    // does: a byte-order mark is dropped only at the start of the file, and a broken sequence at
    // the end of a line stays in that line.
    QTextDecoder decoder(QTextCodec::codecForLocale()); // UTF-8 in this program
    while (!file.atEnd()) {
        const QByteArray bytes = file.readLine();
        if (bytes.isEmpty())
            break; // a read error: nothing more to get
        QString line = decoder.toUnicode(bytes);
        if (line.endsWith(QLatin1Char('\n')))
            line.chop(1);
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        onLine(line);
    }
    return true;
}

bool readKeyed(const QString &path, const KeyLoader *table, int count, void *object)
{
    return forEachLine(path, [&](const QString &line) {
        for (int k = 0; k < count; ++k) {
            const QLatin1String key(table[k].key);
            if (line.contains(key)) {
                table[k].load(object, cutValue(line, key));
                return;
            }
        }
    });
}

QString cutValue(const QString &line, const QString &key)
{
    const int at = line.indexOf(key);
    if (at < 0)
        return QString();
    const int start = at + key.size();
    const int end = line.indexOf(key, start);
    return line.mid(start, end < 0 ? -1 : end - start);
}

QString field(const QString &line, QChar separator, int n)
{
    int start = 0;
    for (int i = 0; i < n; ++i) {
        const int next = line.indexOf(separator, start);
        if (next < 0)
            return QString();
        start = next + 1;
    }
    const int end = line.indexOf(separator, start);
    return line.mid(start, end < 0 ? -1 : end - start);
}

int toInt(const QString &value, bool *ok)
{
    const QString text = value.trimmed();
    int i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-'))) {
        negative = text[i] == QLatin1Char('-');
        ++i;
    }
    bool valid = i < text.size();
    const qint64 limit = negative ? -qint64(INT_MIN) : qint64(INT_MAX);
    qint64 magnitude = 0;
    for (; valid && i < text.size(); ++i) {
        const ushort c = text[i].unicode();
        if (c < '0' || c > '9')
            valid = false;
        else
            magnitude = qMin(magnitude * 10 + (c - '0'), limit);
    }
    if (ok)
        *ok = valid;
    if (!valid)
        return 0;
    return int(negative ? -magnitude : magnitude);
}

float toFloat(const QString &value)
{
    static const QRegularExpression number(
        QStringLiteral("^[+-]?([0-9]+\\.?[0-9]*|\\.[0-9]+)([eE][+-]?[0-9]+)?$"));
    const QString text = value.trimmed();
    if (!number.match(text).hasMatch())
        return 0.0f;
    const double d = text.toDouble();
    if (qIsInf(d) || d > double(FLT_MAX) || d < -double(FLT_MAX))
        return text.startsWith(QLatin1Char('-')) ? -FLT_MAX : FLT_MAX;
    return float(d);
}

QString formatGeneral(double value)
{
    char text[32]; // %g of a double needs at most 13 characters, and to_chars never writes past the end
    const std::to_chars_result end = std::to_chars(std::begin(text), std::end(text), value,
                                                   std::chars_format::general, 6);
    return QString::fromLatin1(text, int(end.ptr - text));
}

bool writeLines(const QString &path, const QStringList &lines)
{
    const QFileInfo old(path);
    if (!old.exists() || old.isWritable()) {
        QSaveFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            return false;
        if (!writeText(file, lines)) {
            file.cancelWriting();
            return false;
        }
        return file.commit();
    }
    // QSaveFile will not replace a file it may not write to, though a writable directory lets the
    // old file be replaced: write a sibling and rename it over the old one.
    QTemporaryFile file(path + QLatin1String(".XXXXXX"));
    if (!file.open() || !writeText(file, lines) || !file.flush() || ::fsync(file.handle()) != 0)
        return false;
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    if (std::rename(QFile::encodeName(file.fileName()).constData(), QFile::encodeName(path).constData()) != 0)
        return false;
    file.setAutoRemove(false);
    return true;
}

} // namespace linefile
