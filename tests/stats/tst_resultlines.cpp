// Reading result files line by line: every kind of line end, lines longer than the head that is
// kept, and devices that hand out their bytes in pieces of any size.

#include "stats/resultlines.h"

#include <QBuffer>
#include <QRandomGenerator>
#include <QtTest>

namespace {

using resultlines::LineReader;
using resultlines::MaxLineHead;

// The lines as they are meant to come out: split at "\n", each cut to its head, then without one
// "\r" at its end; no line after a last line end.
QList<QByteArray> expectedLines(const QByteArray &text)
{
    QList<QByteArray> lines;
    for (int start = 0; start < text.size();) {
        const int end = text.indexOf('\n', start);
        QByteArray line = text.mid(start, (end < 0 ? text.size() : end) - start);
        line.truncate(int(MaxLineHead));
        if (line.endsWith('\r'))
            line.chop(1);
        lines << line;
        if (end < 0)
            break;
        start = end + 1;
    }
    return lines;
}

// A device that hands out at most piece bytes per read, as a pipe may.
class Trickle : public QIODevice
{
public:
    Trickle(QByteArray data, int piece) : data(std::move(data)), piece(piece) { open(ReadOnly | Unbuffered); }
    bool isSequential() const override { return true; }
    qint64 bytesAvailable() const override { return data.size() - at + QIODevice::bytesAvailable(); }

protected:
    qint64 readData(char *into, qint64 most) override
    {
        const qint64 n = std::min<qint64>({most, piece, data.size() - at});
        memcpy(into, data.constData() + at, size_t(n));
        at += n;
        return n;
    }
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    QByteArray data;
    int piece;
    qint64 at = 0;
};

QList<QByteArray> readAll(QIODevice &device)
{
    QList<QByteArray> lines;
    LineReader reader(device);
    QByteArray line;
    while (reader.next(line))
        lines << QByteArray(line.constData(), line.size()); // the view lasts until the next line only
    return lines;
}

// Lines of random lengths, some around the head's length and the reader's chunks, with "\r" in
// random places and now and then a line end of "\r\n" or none at the end of the file.
QByteArray randomText(quint32 seed, int bytes)
{
    QRandomGenerator random(seed);
    QByteArray text;
    while (text.size() < bytes) {
        const int kind = random.bounded(10);
        const int length = kind < 6   ? random.bounded(80)
                           : kind < 9 ? int(MaxLineHead) - 3 + random.bounded(7)
                                      : random.bounded(100000);
        QByteArray line(length, 'x');
        for (int k = 0; k < length / 50 + 1 && length > 0; ++k)
            line[random.bounded(length)] = "\r\0{} -1"[random.bounded(7)];
        text += line + (random.bounded(4) == 0 ? "\r\n" : "\n");
    }
    if (random.bounded(2))
        text.chop(1);
    return text;
}

} // namespace

class TestResultLines : public QObject
{
    Q_OBJECT

private slots:
    void lines_data();
    void lines();
    void randomFiles_data();
    void randomFiles();
};

void TestResultLines::lines_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QList<QByteArray>>("lines");

    const QByteArray head(int(MaxLineHead), 'h');
    QTest::newRow("empty file") << QByteArray() << QList<QByteArray>{};
    QTest::newRow("one line end") << QByteArray("\n") << QList<QByteArray>{""};
    QTest::newRow("last line without end") << QByteArray("a\nb") << QList<QByteArray>{"a", "b"};
    QTest::newRow("crlf") << QByteArray("a\r\n\r\nb\r\n") << QList<QByteArray>{"a", "", "b"};
    QTest::newRow("cr inside a line stays") << QByteArray("a\rb\r\r\n") << QList<QByteArray>{"a\rb\r"};
    QTest::newRow("cr at the end of the file") << QByteArray("a\nb\r") << QList<QByteArray>{"a", "b"};
    QTest::newRow("nul bytes") << QByteArray("a\0b\n\0\n", 6) << QList<QByteArray>{QByteArray("a\0b", 3), QByteArray(1, '\0')};
    QTest::newRow("line of the head's length")
        << head + "\nnext\n" << QList<QByteArray>{head, "next"};
    QTest::newRow("one byte longer: cut") << head + "xyz\nnext\n" << QList<QByteArray>{head, "next"};
    QTest::newRow("head ending in cr, cut") << head.left(head.size() - 1) + "\rtail\r\nnext"
                                            << QList<QByteArray>{head.left(head.size() - 1), "next"};
    QTest::newRow("crlf right after the head") << head + "\r\nnext" << QList<QByteArray>{head, "next"};
    QTest::newRow("8 MB line between two")
        << "a\n" + QByteArray(8 * 1024 * 1024, 'x') + "\nb\n" << QList<QByteArray>{"a", QByteArray(int(MaxLineHead), 'x'), "b"};
    QTest::newRow("8 MB line without end") << "a\n" + QByteArray(8 * 1024 * 1024, 'x')
                                          << QList<QByteArray>{"a", QByteArray(int(MaxLineHead), 'x')};
}

void TestResultLines::lines()
{
    QFETCH(QByteArray, text);
    QFETCH(QList<QByteArray>, lines);
    QCOMPARE(expectedLines(text), lines);
    QBuffer buffer(&text);
    QVERIFY(buffer.open(QIODevice::ReadOnly));
    QCOMPARE(readAll(buffer), lines);
    for (int piece : {1, 3, 4096}) {
        Trickle trickle(text, piece);
        QCOMPARE(readAll(trickle), lines);
    }
}

void TestResultLines::randomFiles_data()
{
    QTest::addColumn<quint32>("seed");
    QTest::addColumn<int>("piece");
    for (quint32 seed = 1; seed <= 12; ++seed) {
        const int piece = seed % 3 == 0 ? 1 : seed % 3 == 1 ? 997 : 1 << 30;
        QTest::addRow("seed %u, pieces of %d", seed, piece) << seed << piece;
    }
}

void TestResultLines::randomFiles()
{
    QFETCH(quint32, seed);
    QFETCH(int, piece);
    const QByteArray text = randomText(seed, piece == 1 ? 200 * 1024 : 2 * 1024 * 1024);
    Trickle trickle(text, piece);
    QCOMPARE(readAll(trickle), expectedLines(text));
}

QTEST_GUILESS_MAIN(TestResultLines)
#include "tst_resultlines.moc"
