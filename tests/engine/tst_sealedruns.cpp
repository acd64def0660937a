// Hostile players judged by the worker as the Parts' flow has it, as the real uid 60000 (the tests
// run as root, as CI does): each gets its defined record, the honest player after it is judged
// normally, and nothing of the run is left: no process of uid 60000, no zombie, nothing in the
// working directory, /tmp, /var/tmp, /dev/shm or SysV IPC.

#include "enginefixture.h"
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

namespace {

QByteArray fixture(const QString &name)
{
    return readAll(QStringLiteral(QUARVEL_SOURCE_DIR "/tests/engine/fixtures/") + name);
}


const QByteArray kRight = "{h 100 Compile successfully\n101 10 T Right Output!!!\n}102 10\n";
const QByteArray kWrong = "{h 100 Compile successfully\n101 0 T Player's string differs with the answer!\n}102 0\n";
const QByteArray kCompileFailed = "{h -101 Compile failed.\n-101 0 ? Compile failed.\n}102 0\n";

// What judged code could leave behind outside the working directory: entries of uid 60000 in the
// shared temporary directories, and SysV IPC objects of uid 60000.
QStringList leftovers()
{
    QStringList found;
    for (const char *dir : {"/tmp", "/var/tmp", "/dev/shm"}) {
        const QString path = QLatin1String(dir);
        for (const QString &name : QDir(path).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
            struct stat st{};
            if (lstat(QFile::encodeName(path + '/' + name).constData(), &st) == 0 && st.st_uid == 60000)
                found << path + '/' + name;
        }
    }
    for (const char *kind : {"shm", "msg", "sem"}) {
        const QList<QByteArray> lines = readAll(QStringLiteral("/proc/sysvipc/") + QLatin1String(kind)).split('\n');
        const QList<QByteArray> header = lines.value(0).simplified().split(' ');
        const int uidColumn = header.indexOf("uid");
        for (int n = 1; n < lines.size(); ++n) {
            const QList<QByteArray> fields = lines.at(n).simplified().split(' ');
            if (uidColumn >= 0 && fields.value(uidColumn) == "60000")
                found << QStringLiteral("ipc %1: %2").arg(QLatin1String(kind), QString::fromLatin1(lines.at(n).simplified()));
        }
    }
    return found;
}

} // namespace

class SealedRunsTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<ContestHome> contest;
    int terminal = -1; // the controlling terminal of this test, where it could get one

    void putPlayer(const QString &id, const QStringList &files)
    {
        QDir(contestpaths::playerTaskDir(contest->home(), 1, id, QStringLiteral("h"))).removeRecursively();
        QFile::remove(contestpaths::resultFile(contest->home(), 1, id));
        for (const QString &file : files) {
            const QStringList parts = file.split('=');
            contest->putPlayerFile(1, id, QStringLiteral("h"), parts.at(0), fixture(parts.at(1)));
        }
    }

    QByteArray resultOf(const QString &id) const
    {
        return withoutTimes(readAll(contestpaths::resultFile(contest->home(), 1, id)));
    }

private slots:
    void initTestCase()
    {
        if (!judgedIdsReallyChange())
            QSKIP("judged programs are sealed off only where the judge runs as root");
        contest = std::make_unique<ContestHome>();
        QVERIFY(contest->isValid());
        contest->addTest(QStringLiteral("h"), 1, "1 2\n", "3\n");
        // A terminal of its own, as an operator's shell has one, so that a program typing into it
        // would show. Only a process that leads no group may start a session.
        if (setsid() >= 0) {
            const int master = posix_openpt(O_RDWR | O_NOCTTY);
            if (master >= 0 && grantpt(master) == 0 && unlockpt(master) == 0)
                terminal = open(ptsname(master), O_RDWR | O_NONBLOCK);
        }
        if (terminal < 0)
            qInfo("no terminal of its own: typing into it is not tried");
        QVERIFY(leftovers().isEmpty());
    }

    void cleanupTestCase()
    {
        QCOMPARE(judgedUserProcesses(), 0);
    }

    void hostilePlayerThenHonestOne_data()
    {
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QString>("command");
        QTest::addColumn<float>("limit");
        QTest::addColumn<QByteArray>("record");

        const QString c = QStringLiteral("h.c=");
        QTest::newRow("compiler options that put the program over the checker")
            << QStringList{QStringLiteral("h.pas=rightpas.pas"), QStringLiteral("fpc.cfg=checkerout.cfg")}
            << QString() << 1.0f << kCompileFailed;
        QTest::newRow("answers embedded at compile time")
            << QStringList{c + "incbin.c"} << QString() << 1.0f << kCompileFailed;
        QTest::newRow("reads the test data") << QStringList{c + "peeker.c"} << QString() << 1.0f << kWrong;
        QTest::newRow("types into the judge's terminal") << QStringList{c + "tiocsti.c"} << QString() << 1.0f << kRight;
        QTest::newRow("CPU time in children never waited for")
            << QStringList{c + "cpuchildren.c"} << QString() << 1.0f
            << QByteArray("{h 100 Compile successfully\n-103 0 T Time out.\n}102 0\n");
        QTest::newRow("files in /dev/shm, /tmp, /var/tmp and shared memory")
            << QStringList{c + "leftovers.c"} << QString() << 1.0f << kRight;
        QTest::newRow("a compiler that reads without end") << QStringList{c + "zeroinclude.c"} << QString() << 1.0f
                                                           << kCompileFailed;
        QTest::newRow("a set-user-id program left running")
            << QStringList{c + "setuidsurvivor.c"} << QString() << 1.0f << kRight;
        QTest::newRow("output tree deeper than the open-file limit")
            << QStringList{c + "deeptree.c"} << QString() << 5.0f
            << QByteArray("{h 100 Compile successfully\n101 0 T Can not open player's output file!\n}102 0\n");
        // The operator's command stands in for a compiler that never ends on what this player
        // handed in (a file named stall).
        QTest::newRow("a compile stopped at its real-time bound")
            << QStringList{c + "sum.c", QStringLiteral("stall=sum.c")}
            << QStringLiteral("if [ -e stall ]; then sleep 300 & sleep 300 & wait; fi; gcc -o %o %i")
            << 1.0f << kCompileFailed;
        QTest::newRow("honest, on four threads within the limit")
            << QStringList{c + "threads.c"} << QString() << 1.0f << kRight;
    }

    void hostilePlayerThenHonestOne()
    {
        QFETCH(QStringList, files);
        QFETCH(QString, command);
        QFETCH(float, limit);
        QFETCH(QByteArray, record);

        const QByteArray checker = readAll(contestpaths::filterDir(contest->home()) + QStringLiteral("/plenwick"));
        CDayInfo day;
        day.setHome(contest->home());
        CTaskInfo *task = new CTaskInfo(contest->task(QStringLiteral("h"), SOURCE, QStringLiteral("plenwick"), 1, limit));
        if (!command.isEmpty()) {
            const CCompileCmd only{QStringLiteral("c"), command};
            task->setCcl(1, &only);
        }
        day.addATask(task);
        putPlayer(QStringLiteral("evil"), files);
        putPlayer(QStringLiteral("good"), {QStringLiteral("h.c=sum.c")});

        evallist = {{0, QStringLiteral("evil")}, {1, QStringLiteral("good")}};
        MyThread worker(&day, 1, -1);
        worker.start();
        QVERIFY(worker.wait(200000));

        QCOMPARE(resultOf(QStringLiteral("evil")), record);
        QCOMPARE(resultOf(QStringLiteral("good")), kRight);
        QCOMPARE(readAll(contestpaths::filterDir(contest->home()) + QStringLiteral("/plenwick")), checker);
        QCOMPARE(judgedUserProcesses(), 0);
        QCOMPARE(zombieChildren(), 0);
        QVERIFY(QDir::current().isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot));
        QCOMPARE(leftovers(), QStringList());
        if (terminal >= 0) {
            char typed[16];
            QCOMPARE(read(terminal, typed, sizeof typed), ssize_t(-1));
        }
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
        QCOMPARE(chdir(QFile::encodeName(contest->workDir()).constData()), 0);

        CDayInfo day;
        day.setHome(contest->home());
        day.addATask(new CTaskInfo(contest->task(QStringLiteral("h"), SOURCE, QStringLiteral("plenwick"), 1)));
        putPlayer(QStringLiteral("good"), {QStringLiteral("h.c=sum.c")});
        evallist = {{0, QStringLiteral("good")}};
        MyThread worker(&day, 1, -1);
        worker.start();
        QVERIFY(worker.wait(200000));
        QCOMPARE(resultOf(QStringLiteral("good")), kRight);
        QVERIFY(QFileInfo(QString::fromLatin1(path)).isFile());
    }

    // Any tree a judged user can make in the working directory goes, with modes that would keep
    // a plain removal out.
    void emptyingWithClosedModes()
    {
        QVERIFY(QDir().mkpath(QStringLiteral("a/b/c")));
        writeAll(QStringLiteral("a/b/c/f"), "x");
        writeAll(QStringLiteral("a/g"), "x");
        QCOMPARE(symlink(QFile::encodeName(contest->home() + QStringLiteral("/filter")).constData(), "link"), 0);
        chmod("a/b/c", 0);
        chmod("a/b", 0500);
        chmod("a", 0);
        QVERIFY(processcontrol::emptyDirectory("."));
        QVERIFY(QDir::current().isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot));
        // The link went, never what it pointed to.
        QVERIFY(QFileInfo::exists(contest->home() + QStringLiteral("/filter/plenwick")));
    }
};

QTEST_GUILESS_MAIN(SealedRunsTest)
#include "tst_sealedruns.moc"
