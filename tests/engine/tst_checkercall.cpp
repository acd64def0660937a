// The checker call and the score file: how a verdict is read, how the checker is started, and what
// happens to a checker that never ends.

#include "enginefixture.h"
#include "singleeval.h"

#include <QElapsedTimer>
#include <QtTest>

#include <sys/stat.h>
#include <unistd.h>

class CheckerCallTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<ContestHome> contest;

private slots:
    void initTestCase()
    {
        contest = std::make_unique<ContestHome>();
        QVERIFY(contest->isValid());
    }

    void init()
    {
        // Runs before each test function and before each data row, so a score file left by an
        // earlier call never leaks in; the "missing" row needs the file to be absent.
        QFile::remove(QString::fromLatin1(kScoreFile));
    }

    void cleanup()
    {
        // Removes the score file again after each test, so a file written by a checker here does
        // not reach the next test.
        QFile::remove(QString::fromLatin1(kScoreFile));
    }

    void readingTheScoreFile_data()
    {
        QTest::addColumn<bool>("exists");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<int>("result");
        QTest::addColumn<QByteArray>("message");
        QTest::addColumn<int>("score");

        // The 2000-byte line is longer than the 1023-byte cut. The 1023-byte line sits exactly on
        // it and must come back whole.
        const QByteArray longLine(2000, 'x');
        const QByteArray fullLine(1023, 'y');
        // A missing file returns -1 and the message "No score file.". A file that is there but
        // empty returns 0 with "No Score.". Both set the score to 0.
        QTest::newRow("missing") << false << QByteArray() << -1 << QByteArray("No score file.") << 0;
        QTest::newRow("empty") << true << QByteArray() << 0 << QByteArray("No Score.") << 0;
        QTest::newRow("message and score") << true << QByteArray("Right Output!!!\n10\n") << 0
                                           << QByteArray("Right Output!!!") << 10;
        // The message is the first line without its '\n', even when that line is empty. The score
        // is then read from what follows.
        QTest::newRow("empty first line") << true << QByteArray("\n10\n") << 0 << QByteArray() << 10;
        QTest::newRow("no number") << true << QByteArray("only a message\n") << 0
                                   << QByteArray("only a message") << 0;
        QTest::newRow("no number but text") << true << QByteArray("msg\nabc\n") << 0 << QByteArray("msg") << 0;
        QTest::newRow("no newline at all") << true << QByteArray("cut off") << 0 << QByteArray("cut off") << 0;
        // Only the '\n' is taken off the message, so "msg\r\n7\n" leaves "msg\r". The score still
        // parses as 7.
        QTest::newRow("carriage return stays") << true << QByteArray("msg\r\n7\n") << 0
                                               << QByteArray("msg\r") << 7;
        // Whitespace, newlines included, is skipped before the number, so " \n\t-3" gives -3.
        QTest::newRow("blank lines before a negative score")
            << true << QByteArray("msg\n \n\t-3\n") << 0 << QByteArray("msg") << -3;
        // No clamping is done: 250 comes back as 250.
        QTest::newRow("score out of range is used as it is")
            << true << QByteArray("msg\n250\n") << 0 << QByteArray("msg") << 250;
        QTest::newRow("line of 1023 bytes is kept whole")
            << true << fullLine + "\n10\n" << 0 << fullLine << 10;
        // The first 1023 of the 2000 x's become the message. The remaining 977 x's are not taken
        // for the score, which is still 10 from the next line.
        QTest::newRow("longer line is cut to 1023 bytes")
            << true << longLine + "\n10\n" << 0 << longLine.left(1023) << 10;
    }

    void readingTheScoreFile()
    {
        QFETCH(bool, exists);
        QFETCH(QByteArray, content);
        QFETCH(int, result);
        QFETCH(QByteArray, message);
        QFETCH(int, score);
        if (exists)
            QVERIFY(writeAll(QString::fromLatin1(kScoreFile), content));
        // Starts with sentinel values, so a path that leaves msg or the score unset fails the
        // compare. The "missing" row, for example, expects 0 and not -99.
        QByteArray msg = "stale";
        int got = -99;
        QCOMPARE(readscorefile(&msg, &got), result);
        QCOMPARE(msg, message);
        QCOMPARE(got, score);
    }

    void checkerGetsItsArgumentsAndWritesThroughStandardOutput()
    {
        // A checker may leave its verdict by printing it: its standard output is the score file.
        contest->putFilter(QStringLiteral("echoer"),
                           "#!/bin/sh\necho \"$# $1 $2 $3\"\necho 10\nexit 3\n");
        // callfilter is given a relative path, so the script is copied from the contest's filter
        // directory into the working directory.
        QFile::copy(contest->home() + QStringLiteral("/filter/echoer"), QStringLiteral("echoer"));
        // The script prints its argument count and the three arguments. "3 in file out ans" shows
        // that "in file" reaches it as one argument despite the space.
        const int status = callfilter("./echoer", "in file", "out", "ans");
        QVERIFY(WIFEXITED(status));
        QCOMPARE(WEXITSTATUS(status), 3);
        // The global exitstatus holds the same wait status that callfilter returned.
        QCOMPARE(exitstatus, status);
        QByteArray msg;
        int score = 0;
        QCOMPARE(readscorefile(&msg, &score), 0);
        QCOMPARE(msg, QByteArray("3 in file out ans"));
        QCOMPARE(score, 10);
        struct stat st{};
        QCOMPARE(stat(kScoreFile, &st), 0);
        // The score file is created with mode 0600: read and write for the owner only.
        QCOMPARE(st.st_mode & 0777, 0600u);
    }

    void scoreFileLinkIsNotFollowed()
    {
        // The target lies outside the working directory, and a symlink to it is put at the score
        // file's path. The checker's output must not reach the target through the link.
        const QString target = contest->home() + QStringLiteral("/data/victim");
        QVERIFY(writeAll(target, "keep\n"));
        QVERIFY(QFile::link(target, QString::fromLatin1(kScoreFile)));
        QFile::copy(contest->home() + QStringLiteral("/filter/mirrowen"), QStringLiteral("mirrowen"));
        // The return value is ignored; only the target's content is checked.
        callfilter("./mirrowen", "x", "missing.out", "missing.ans");
        QCOMPARE(readAll(target), QByteArray("keep\n"));
    }

    void missingCheckerLeavesAnEmptyScoreFile()
    {
        // It cannot be started, but the score file was opened for it.
        QCOMPARE(callfilter("./no-such-checker", "a", "b", "c"), -1);
        QByteArray msg;
        int score = 5;
        QCOMPARE(readscorefile(&msg, &score), 0);
        QCOMPARE(msg, QByteArray("No Score."));
        QCOMPARE(score, 0);
    }

    void checkerThatNeverEndsIsStopped()
    {
        // exec makes sleep replace the shell, so the same process keeps sleeping for 100 s.
        contest->putFilter(QStringLiteral("hangs"), "#!/bin/sh\nexec sleep 100\n");
        CTaskInfo task = contest->task(QStringLiteral("ans"), ANSWERS, QStringLiteral("hangs"), 1);
        contest->addTest(QStringLiteral("ans"), 1, "1\n", "1\n");
        QFile::copy(contest->home() + QStringLiteral("/filter/hangs"), QStringLiteral("hangs"));
        int score = 0;
        float time = 0;
        QByteArray msg;
        QElapsedTimer clock;
        clock.start();
        // The window of 9500 to 13000 ms pins the stop of the checker at about ten seconds, far
        // short of its 100 s sleep. The point is then reported as -106 with score 0.
        QCOMPARE(sampletest(&task, 1, &score, &time, &msg), -106);
        const qint64 elapsed = clock.elapsed();
        QCOMPARE(msg, QByteArray("Client of evaluate system error."));
        QCOMPARE(score, 0);
        QVERIFY2(elapsed >= 9500 && elapsed < 13000, QByteArray::number(elapsed).constData());
    }
};

QTEST_GUILESS_MAIN(CheckerCallTest)
#include "tst_checkercall.moc"
