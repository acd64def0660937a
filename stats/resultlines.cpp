#include "resultlines.h"

#include <QIODevice>

namespace resultlines {

LineReader::LineReader(QIODevice &device)
    : device(device), head(int(MaxLineHead) + 1, '\0'), rest(head)
{
}

bool LineReader::next(QByteArray &line)
{
    qint64 length = readInto(head);
    if (length <= 0)
        return false;
    if (head.at(int(length) - 1) == '\n')
        --length;
    else
        skipRestOfLine();
    if (length > 0 && head.at(int(length) - 1) == '\r')
        --length;
    line = QByteArray::fromRawData(head.constData(), int(length));
    return true;
}

qint64 LineReader::readInto(QByteArray &buffer)
{
    return device.atEnd() ? 0 : device.readLine(buffer.data(), buffer.size());
}

void LineReader::skipRestOfLine()
{
    for (qint64 length = readInto(rest); length > 0; length = readInto(rest)) {
        if (rest.at(int(length) - 1) == '\n')
            return;
    }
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
