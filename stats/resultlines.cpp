#include "resultlines.h"

#include <QIODevice>

#include <algorithm>
#include <cstring>

namespace resultlines {

namespace {

// A day of a few tasks fits into one chunk (small enough to come from the allocator's free lists); a
// longer line's head always fits with room to spare.
constexpr qint64 ChunkSize = 16 * 1024;
static_assert(ChunkSize >= 2 * MaxLineHead, "a line head and the next read must fit");

} // namespace

LineReader::LineReader(QIODevice &device)
    : device(device), buffer(int(ChunkSize), Qt::Uninitialized), pos(buffer.constData()), end(pos)
{
}

bool LineReader::next(QByteArray &line)
{
    for (;;) {
        const auto *lineEnd = static_cast<const char *>(std::memchr(pos, '\n', size_t(end - pos)));
        if (skipping) {
            pos = lineEnd ? lineEnd + 1 : end;
            skipping = !lineEnd;
            if (skipping && !refill())
                return false;
            continue;
        }
        if (lineEnd) {
            handOut(line, pos, lineEnd - pos);
            pos = lineEnd + 1;
            return true;
        }
        if (end - pos >= MaxLineHead) {
            // Only the head counts; the rest goes at the next call, once the head is used.
            handOut(line, pos, MaxLineHead);
            pos += MaxLineHead;
            skipping = true;
            return true;
        }
        if (!refill()) {
            if (pos == end)
                return false;
            handOut(line, pos, end - pos); // the last line, without a line end
            pos = end;
            return true;
        }
    }
}

bool LineReader::refill()
{
    if (ended)
        return false;
    char *const start = buffer.data();
    const qint64 kept = end - pos;
    std::memmove(start, pos, size_t(kept));
    const qint64 got = device.read(start + kept, ChunkSize - kept);
    pos = start;
    end = start + kept + std::max<qint64>(got, 0);
    ended = got <= 0;
    return !ended;
}

void LineReader::handOut(QByteArray &line, const char *at, qint64 length)
{
    length = std::min(length, MaxLineHead);
    if (length > 0 && at[length - 1] == '\r')
        --length;
    line.setRawData(at, uint(length)); // reuses the view's own header from the second line on
}

QString headerName(const QByteArray &line, const char **nameEnd)
{
    const char *pos = line.constData() + 1;
    const char *end = line.constData() + line.size();
    while (pos != end && isBlank(*pos))
        ++pos;
    const char *wordEnd = pos;
    while (wordEnd != end && !isBlank(*wordEnd))
        ++wordEnd;
    if (nameEnd)
        *nameEnd = wordEnd;
    return QString::fromLatin1(QString::fromUtf8(pos, int(wordEnd - pos)).toLatin1());
}

} // namespace resultlines
