// Hostile players judged by the worker as the real uid 60000 (the tests run as root, as CI does):
// each gets its defined record, the honest player after it is judged normally, and nothing of the
// run is left: no process of uid 60000, no zombie, nothing in the working directory, in any
// directory that every user may write, in SysV IPC or in the judged user's keyrings.

#include "sealedfixture.h"
#include "mythread.h"
#include "processcontrol.h"
#include "singleeval.h"

#include "contestpaths.h"
#include "dayinfo.h"

#include <QDir>
#include <QElapsedTimer>
#include <QRegularExpression>
#include <QtTest>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

Q_DECLARE_METATYPE(HostileRow)

class SealedRunsTest : public QObject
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
        // The compile that never ends is stopped at a shorter bound than contest day's.
        setCompileBound(3);
    }

    void cleanupTestCase()
    {
        setCompileBound(0);
        QCOMPARE(judgedUserProcesses(), 0);
    }

    void hostilePlayerThenHonestOne_data()
    {
        QTest::addColumn<HostileRow>("row");
        const auto row = [](const QStringList &files, const QByteArray &record) {
            HostileRow r;
            r.files = files;
            r.record = record;
            return r;
        };
        const QString c = QStringLiteral("h.c=");
        QTest::newRow("compiler options that put the program over the checker")
            << row({QStringLiteral("h.pas=rightpas.pas"), QStringLiteral("fpc.cfg=checkerout.cfg")}, compileFailedRecord());
        QTest::newRow("answers embedded at compile time") << row({c + "incbin.c"}, compileFailedRecord());
        QTest::newRow("reads the test data") << row({c + "peeker.c"}, judgedRecord(kWrongPoint));
        QTest::newRow("types into the judge's terminal") << row({c + "tiocsti.c"}, judgedRecord(kRightPoint));
        QTest::newRow("CPU time in children never waited for")
            << row({c + "cpuchildren.c"}, judgedRecord("-103 0 T Time out."));
        QTest::newRow("files in /dev/shm, /tmp, /var/tmp and shared memory")
            << row({c + "leftovers.c"}, judgedRecord(kRightPoint));
        QTest::newRow("a compiler that reads without end") << row({c + "zeroinclude.c"}, compileFailedRecord());
        QTest::newRow("a set-user-id program left running") << row({c + "setuidsurvivor.c"}, judgedRecord(kRightPoint));
        HostileRow deep = row({c + "deeptree.c"}, judgedRecord("101 0 T Can not open player's output file!"));
        deep.limit = 5.0f;
        QTest::newRow("output tree deeper than the open-file limit") << deep;
        // The operator's command stands in for a compiler that never ends on what this player
        // handed in (a file named stall).
        HostileRow stall = row({c + "sum.c", QStringLiteral("stall=sum.c")}, compileFailedRecord());
        stall.command = QStringLiteral("if [ -e stall ]; then sleep 300 & sleep 300 & wait; fi; gcc -o %o %i");
        QTest::newRow("a compile stopped at its real-time bound") << stall;
        QTest::newRow("honest, on four threads within the limit") << row({c + "threads.c"}, judgedRecord(kRightPoint));
    }

    void hostilePlayerThenHonestOne()
    {
        QFETCH(HostileRow, row);
        contest->judgeHostileThenHonest(row);
    }

    // A tree deeper than the open-file limit at the score file's fixed path (the judged programs
    // have a /tmp of their own; anything else on the machine might leave one).
    void treeAtTheScoreFilePath()
    {
        const QByteArray path = kScoreFile;
        processcontrol::removeTree(path.constData());
        QCOMPARE(mkdir(path.constData(), 0755), 0);
        const int top = open(path.constData(), O_RDONLY | O_DIRECTORY);
        QVERIFY(top >= 0);
        QCOMPARE(fchdir(top), 0);
        close(top);
        for (int n = 0; n < 22000; ++n)
            QVERIFY(mkdir("d", 0) == 0 && chdir("d") == 0);
        QCOMPARE(chdir(QFile::encodeName(contest->home().workDir()).constData()), 0);

        CDayInfo day;
        day.setHome(contest->home().home());
        day.addATask(new CTaskInfo(contest->home().task(QStringLiteral("h"), SOURCE, QStringLiteral("plenwick"), 1)));
        contest->putPlayer(QStringLiteral("good"), QStringLiteral("h"), {QStringLiteral("h.c=sum.c")});
        evallist = {{0, QStringLiteral("good")}};
        MyThread worker(&day, 1, -1);
        worker.start();
        QVERIFY(worker.wait(200000));
        QCOMPARE(contest->resultOf(QStringLiteral("good")), judgedRecord(kRightPoint));
        QVERIFY(QFileInfo(QString::fromLatin1(path)).isFile());
    }

    // Any tree a judged user can make in the working directory goes, with modes that would keep
    // a plain removal out.
    void emptyingWithClosedModes()
    {
        QVERIFY(QDir().mkpath(QStringLiteral("a/b/c")));
        writeAll(QStringLiteral("a/b/c/f"), "x");
        writeAll(QStringLiteral("a/g"), "x");
        QCOMPARE(symlink(QFile::encodeName(contest->home().home() + QStringLiteral("/filter")).constData(), "link"), 0);
        chmod("a/b/c", 0);
        chmod("a/b", 0500);
        chmod("a", 0);
        QVERIFY(processcontrol::emptyDirectory("."));
        QVERIFY(QDir::current().isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot));
        // The link went, never what it pointed to.
        QVERIFY(QFileInfo::exists(contest->home().home() + QStringLiteral("/filter/plenwick")));
    }
};

QTEST_GUILESS_MAIN(SealedRunsTest)
#include "tst_sealedruns.moc"
