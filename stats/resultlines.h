#ifndef QUARVEL_STATS_RESULTLINES_H
#define QUARVEL_STATS_RESULTLINES_H

// Reading result files line by line, shared by the statistics and the score sheets.

#include <QByteArray>
#include <QString>

#include <charconv>
#include <cmath>
#include <type_traits>

class QIODevice;

namespace resultlines {

// Only the heads of lines matter (brace, task name, numbers, a message of at most 1023 bytes); the
// engine writes lines of about 1100 bytes at most, and a damaged file may hold a line of any length.
constexpr qint64 MaxLineHead = 4096;

inline bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

// Reads a file line by line, handing out the head of each line without its line end. The file is
// read in large chunks and split in memory. The lines are views into one buffer, valid until the
// next call.
class LineReader
{
public:
    explicit LineReader(QIODevice &device);

    // False at the end of the file or on a read error.
    bool next(QByteArray &line);

private:
    // Keeps the unread bytes and reads more after them; false when nothing more comes.
    bool refill();
    // Hands out the line of length bytes at pos: its head without a last "\r".
    void handOut(QByteArray &line, const char *pos, qint64 length);

    QIODevice &device;
    QByteArray buffer;
    const char *pos;    // the unread bytes: pos to end
    const char *end;
    bool ended = false; // the device has nothing more
    bool skipping = false; // the rest of a line whose head was handed out is still to be passed over
};

// Scans the numbers of a line one after another, each after optional blanks. Once a number does not
// scan (also when it lies outside the type's range or is not finite), it and every later one read as 0.
class NumberScanner
{
public:
    NumberScanner(const char *begin, const char *end) : pos(begin), end(end) {}

    template <typename T>
    T next()
    {
        T value{};
        if (failed)
            return T{};
        while (pos != end && isBlank(*pos))
            ++pos;
        const auto [ptr, ec] = std::from_chars(pos, end, value);
        bool ok = ec == std::errc();
        if constexpr (std::is_floating_point_v<T>)
            ok = ok && std::isfinite(value);
        if (!ok) {
            failed = true;
            return T{};
        }
        pos = ptr;
        return value;
    }

    // Whether every number so far scanned.
    bool ok() const { return !failed; }

private:
    const char *pos;
    const char *end;
    bool failed = false;
};

// The task name of a record header line: the first word after the brace, read as text in the locale
// codec (UTF-8) and taken in its Latin-1 form, as every line of the file is. The engine writes names
// as Latin-1 bytes, so a name holding a character outside ASCII does not come back and joins no task.
// nameEnd, when given, receives where the word ends in the line.
QString headerName(const QByteArray &line, const char **nameEnd = nullptr);

} // namespace resultlines

#endif
