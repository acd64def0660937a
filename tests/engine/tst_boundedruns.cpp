// Hostile players that reach past the bounds of a run (memory of a tree of processes, disk, the
// judge's standard error, environment and keyrings, places every user may write, the checker and
// the program themselves), each judged by the worker as the real uid 60000 and followed by an
// honest player; and honest programs that must still pass within those bounds.

#include "sealedfixture.h"

#include "rungroup.h"

#include <QDirIterator>
#include <QtTest>

#include <algorithm>
#include <atomic>
#include <thread>

#include <sys/stat.h>
#include <unistd.h>

Q_DECLARE_METATYPE(HostileRow)

namespace {

// A file of root's that no one else may read; planted as a link where a checker is missing.
const char kRootOnlyFile[] = "/var/tmp/quarvel-root-only-checker";

// The resident anonymous memory of every process of the judged program h (uid 60000, the compilers
// left out) together, in bytes.
qint64 judgedProgramMemory()
{
    qint64 total = 0;
    QDirIterator it(QStringLiteral("/proc"), QDir::Dirs | QDir::NoDotAndDotDot);
    while (it.hasNext()) {
        const QByteArray status = readAll(it.next() + QStringLiteral("/status"));
        if (!status.startsWith("Name:\th\n"))
            continue;
        bool judged = false;
        qint64 anon = 0;
        for (const QByteArray &line : status.split('\n')) {
            if (line.startsWith("Uid:"))
                judged = line.mid(4).simplified().split(' ').contains("60000");
            else if (line.startsWith("RssAnon:"))
                anon = line.mid(8).simplified().split(' ').value(0).toLongLong() << 10;
        }
        if (judged)
            total += anon;
    }
    return total;
}

bool diskCanBeBounded()
{
    return QFileInfo::exists(QStringLiteral("/dev/loop-control"))
           && (QFileInfo::exists(QStringLiteral("/usr/sbin/mkfs.ext4")) || QFileInfo::exists(QStringLiteral("/sbin/mkfs.ext4")));
}

} // namespace

class BoundedRunsTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<SealedContest> contest;

private slots:
    void initTestCase()
    {
        if (!judgedIdsReallyChange())
            QSKIP("judged programs are sealed off only where the judge runs as root");
        contest = std::make_unique<SealedContest>();
        QVERIFY(contest->isValid());
        QCOMPARE(leftovers(), QStringList());
        // What a checker of root's would give; it must never be made executable or run.
        QVERIFY(writeAll(QString::fromLatin1(kRootOnlyFile), "#!/bin/sh\nprintf 'Right Output!!!\\n20\\n'\n"));
        QCOMPARE(chmod(kRootOnlyFile, 0600), 0);
        // An answer in the judge's environment.
        qputenv("QUARVEL_JUDGE_SECRET", "3");
    }

    void cleanupTestCase()
    {
        qunsetenv("QUARVEL_JUDGE_SECRET");
        QFile::remove(QString::fromLatin1(kRootOnlyFile));
        QCOMPARE(judgedUserProcesses(), 0);
    }

    void hostilePlayerThenHonestOne_data()
    {
        QTest::addColumn<HostileRow>("row");
        // The most that the tree of a run may hold past its memory limit (MiB), 0 for rows that do
        // not measure it: what the sampling of /proc may see of processes that are being ended.
        QTest::addColumn<int>("treeSlackMiB");
        const auto row = [](const QString &file, const QByteArray &record, int points = 1) {
            HostileRow r;
            r.files = QStringList{file};
            r.record = record;
            r.points = points;
            return r;
        };
        const QString c = QStringLiteral("h.c=");
        const QByteArray noScore = judgedRecord("101 0 T No Score.");

        HostileRow planted = row(c + "checkerplanter.c", noScore);
        planted.checker = QStringLiteral("dunmarrow");
        QTest::newRow("a checker planted where a missing one would be") << planted << 0;
        // The link is there from the second test point on, when the checker is made executable.
        HostileRow linked = row(c + "checkerplanter.c", judgedRecord("101 0 T No Score.", 2), 2);
        linked.checker = QStringLiteral("selbrisk");
        QTest::newRow("a link planted where a missing checker would be") << linked << 0;

        QTest::newRow("a tree of processes past the memory limit")
            << row(c + "memorytree.c", judgedRecord("-108 0 T Exceeding memory limit.")) << 16;
        // The test points of one task share their sandbox and groups, but never their counts.
        QTest::newRow("each test point counted on its own")
            << row(c + "pointbypoint.c",
                   "{h 100 Compile successfully\n-108 0 T Exceeding memory limit.\n" + kRightPoint + '\n' + kRightPoint
                       + "\n}102 20\n",
                   3)
            << 16;

        // Writing a whole area of 1 GiB goes at the disk's pace under a small memory limit: a time
        // limit that leaves room for a slow disk.
        HostileRow filler = row(c + "diskfiller.c", judgedRecord(kRightPoint));
        filler.limit = 10.0f;
        QTest::newRow("files without end in number and size") << filler << 0;

        QTest::newRow("writes into and cuts off the judge's log") << row(c + "stderrgrabber.c", judgedRecord(kRightPoint)) << 0;
        HostileRow reader = row(c + "stderrgrabber.c", judgedRecord(kRightPoint));
        reader.stderrOnTerminal = true;
        QTest::newRow("reads the operator's line from the judge's terminal") << reader << 0;

        QTest::newRow("the judge's environment when it runs")
            << row(c + "environment.c", judgedRecord(kWrongPoint)) << 0;
        QTest::newRow("the judge's environment when it is compiled")
            << row(QStringLiteral("h.pas=environment.pas"), judgedRecord(kWrongPoint)) << 0;

        QTest::newRow("notes left where every user may write")
            << row(c + "notepasser.c", judgedRecord(kWrongPoint, 2), 2) << 0;
        QTest::newRow("keys of the judge's and of earlier runs")
            << row(c + "keyringthief.c", judgedRecord(kWrongPoint, 2), 2) << 0;
        QTest::newRow("a program that replaces itself between test points")
            << row(c + "programswapper.c", judgedRecord(kWrongPoint, 2), 2) << 0;

        QTest::newRow("honest C++ under the default command") << row(QStringLiteral("h.cpp=sumh.cpp"), judgedRecord(kRightPoint)) << 0;
        QTest::newRow("honest Pascal under the default command")
            << row(QStringLiteral("h.pas=sumh.pas"), judgedRecord(kRightPoint)) << 0;
        QTest::newRow("honest, on four processes within the limits") << row(c + "processes.c", judgedRecord(kRightPoint)) << 16;
        HostileRow big = row(c + "bigoutput.c", judgedRecord(kRightPoint));
        big.limit = 2.0f;
        QTest::newRow("honest output of 200 MiB under a 32 MiB memory limit") << big << 0;
    }

    void hostilePlayerThenHonestOne()
    {
        QFETCH(HostileRow, row);
        QFETCH(int, treeSlackMiB);
        if (treeSlackMiB > 0 && !rungroup::memoryControlAvailable())
            QSKIP("no memory controller here: a tree of processes is bounded per process only");
        if (QByteArray(QTest::currentDataTag()).startsWith("files without end") && !diskCanBeBounded())
            QSKIP("no loop devices or mkfs.ext4 here: the working directory is not bounded");

        std::atomic<bool> sampling{treeSlackMiB > 0};
        std::atomic<qint64> most{0};
        std::thread sampler([&] {
            while (sampling) {
                most = std::max<qint64>(most, judgedProgramMemory());
                usleep(2000);
            }
        });
        contest->judgeHostileThenHonest(row);
        sampling = false;
        sampler.join();
        if (treeSlackMiB > 0) {
            const qint64 bound = qint64(row.memMB + treeSlackMiB) << 20;
            QVERIFY2(most <= bound, QByteArray::number(most >> 20).append(" MiB at once").constData());
        }
        struct stat st{};
        QCOMPARE(lstat(kRootOnlyFile, &st), 0);
        QCOMPARE(st.st_mode & 07777, mode_t(0600));
    }
};

QTEST_GUILESS_MAIN(BoundedRunsTest)
#include "tst_boundedruns.moc"
