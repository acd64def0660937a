// Hostile judged programs, run as the real uid 60000 (the tests run as root, as CI does): the judge
// survives each, records the defined outcome, and no process of uid 60000 is left afterwards.

#include "enginefixture.h"
#include "singleeval.h"

#include "contestpaths.h"

#include <QRegularExpression>
#include <QThread>
#include <QtTest>

#include <cstdint>
#include <cstdio>
#include <filesystem>

#include <sys/stat.h>
#include <sys/xattr.h>

namespace {


// An access list on a directory that leaves everyone all rights but uid 60000 none.
QByteArray aclDenyingJudgedUser()
{
    struct Entry {
        std::uint16_t tag, perm;
        std::uint32_t id;
    };
    const std::uint32_t none = 0xffffffffu;
    const Entry entries[] = {{0x01, 7, none}, {0x02, 0, 60000}, {0x04, 7, none}, {0x10, 7, none}, {0x20, 7, none}};
    const std::uint32_t version = 2;
    QByteArray acl(reinterpret_cast<const char *>(&version), sizeof version);
    acl.append(reinterpret_cast<const char *>(entries), sizeof entries);
    return acl;
}

} // namespace

class HostileProgramTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<ContestHome> contest;

    // Judges the fixture program as the player's source of task "h" (answer: 3) and returns the
    // record with its times as T.
    QByteArray judge(const char *fixture, int samples = 1, QByteArray *err = nullptr)
    {
        std::error_code ec;
        for (const auto &entry : std::filesystem::directory_iterator(".", ec))
            std::filesystem::remove_all(entry.path(), ec);
        writeAll(QStringLiteral("h.c"),
                 readAll(QStringLiteral(QUARVEL_SOURCE_DIR "/tests/engine/fixtures/") + QLatin1String(fixture)));
        CTaskInfo task = contest->task(QStringLiteral("h"), SOURCE, QStringLiteral("plenwick"), samples);
        const QString resultPath = contest->home() + QStringLiteral("/result/h.result");
        QFile::remove(resultPath);
        FILE *f = std::fopen(QFile::encodeName(resultPath).constData(), "a+");
        if (!f)
            return "cannot open the result file";
        int total = 0;
        StderrCapture capture;
        evalSourceCode(f, &task, &total);
        std::fclose(f);
        if (err)
            *err = capture.finish();
        return withoutTimes(readAll(resultPath));
    }

private slots:
    void initTestCase()
    {
        if (!judgedIdsReallyChange())
            QSKIP("judged programs run as uid 60000 only where the judge runs as root");
        contest = std::make_unique<ContestHome>();
        QVERIFY(contest->isValid());
        contest->addTest(QStringLiteral("h"), 1, "1 2\n", "3\n");
        contest->addTest(QStringLiteral("h"), 2, "1 2\n", "3\n");
    }

    void cleanup()
    {
        QCOMPARE(judgedUserProcesses(), 0);
    }

    void childThatWritesTheScoreFileLater()
    {
        QCOMPARE(judge("scorewriter.c"), QByteArray("{h 100 Compile successfully\n"
                                                    "101 0 T Player's string differs with the answer!\n}102 0\n"));
        QCOMPARE(judgedUserProcesses(), 0);
        // Long past the time the child would have written.
        QThread::msleep(300);
        QCOMPARE(readAll(QString::fromLatin1(kScoreFile)),
                 QByteArray("Player's string differs with the answer!\n0\n"));
    }

    void programThatTriesToReplaceTheChecker()
    {
        // What it leaves named like the checker is never run: the judge runs a copy of its own.
        const QByteArray checker = readAll(contest->home() + QStringLiteral("/filter/plenwick"));
        QCOMPARE(judge("checkerreplacer.c"),
                 QByteArray("{h 100 Compile successfully\n101 10 T Right Output!!!\n}102 10\n"));
        QCOMPARE(readAll(contest->home() + QStringLiteral("/filter/plenwick")), checker);
        QCOMPARE(readAll(QStringLiteral("h.in")), QByteArray("1 2\n"));
    }

    void boundedForkBomb()
    {
        QCOMPARE(judge("forkbomb.c"), QByteArray("{h 100 Compile successfully\n101 10 T Right Output!!!\n}102 10\n"));
        const int started = readAll(QStringLiteral("forks.txt")).trimmed().toInt();
        QVERIFY2(started < 64, QByteArray::number(started).constData());
    }

    // The checker runs with the judge's rights, so what the program leaves as its output must be
    // a file of its own: a link or a pipe is no output.
    void outputThatIsNoFile_data()
    {
        QTest::addColumn<QString>("fixture");
        QTest::newRow("link to the closed answer file") << QStringLiteral("outputlink.c");
        QTest::newRow("named pipe") << QStringLiteral("outputpipe.c");
    }

    void outputThatIsNoFile()
    {
        QFETCH(QString, fixture);
        const QByteArray evaldata = QFile::encodeName(contest->home() + QStringLiteral("/evaldata"));
        QCOMPARE(chmod(evaldata.constData(), 0700), 0);
        const QByteArray record = judge(fixture.toLatin1().constData());
        chmod(evaldata.constData(), 0755);
        QCOMPARE(record, QByteArray("{h 100 Compile successfully\n"
                                    "101 0 T Can not open player's output file!\n}102 0\n"));
    }

    void programThatWritesWithoutEnd()
    {
        // Stopped by the file size bound and judged on what it wrote.
        QCOMPARE(judge("endlesswriter.c"), QByteArray("{h 100 Compile successfully\n101 10 T Right Output!!!\n}102 10\n"));
        QCOMPARE(QFileInfo(QStringLiteral("h.out")).size(), qint64(256) << 20);
    }

    void programThatAllocatesPastItsLimit()
    {
        QCOMPARE(judge("memoryhog.c"), QByteArray("{h 100 Compile successfully\n-108 0 T Exceeding memory limit.\n}102 0\n"));
    }

    void workingDirectoryClosedToTheJudgedUser()
    {
        // The judged user may not even enter the working directory: every test point is an engine
        // error, not a wrong answer, and standard error says why once.
        const QByteArray dir = QFile::encodeName(contest->workDir());
        const QByteArray acl = aclDenyingJudgedUser();
        QCOMPARE(setxattr(dir.constData(), "system.posix_acl_access", acl.constData(), acl.size(), 0), 0);
        QByteArray err;
        const QByteArray record = judge("checkerreplacer.c", 2, &err);
        removexattr(dir.constData(), "system.posix_acl_access");
        QCOMPARE(record, QByteArray("{h 100 Compile successfully\n"
                                    "-106 0 T Client of evaluate system error.\n"
                                    "-106 0 T Client of evaluate system error.\n}102 0\n"));
        QCOMPARE(err.count("uid 60000 cannot create files in " + dir + ": Permission denied\n"), 1);
    }
};

QTEST_GUILESS_MAIN(HostileProgramTest)
#include "tst_hostile.moc"
