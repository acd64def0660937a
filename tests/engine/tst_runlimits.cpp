// Running one program under the time and memory limits: every way a run can end, the real-time
// bound, the memory diagnostics, what the program is given, and what it leaves behind.

#include "enginefixture.h"
#include "singleeval.h"

#include <QElapsedTimer>
#include <QtTest>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <thread>

#include <pthread.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Sentinels: a run that ends with code 0 must leave msg and score exactly as they were. A failing
// run overwrites them with its message and 0.
const QByteArray kUntouched = "untouched";
constexpr int kUntouchedScore = 7;

// Returns the current soft limit of the resource, or -1 when it is unlimited. It builds the
// expected report when the ids do not change.
long long softLimit(int resource)
{
    rlimit r{};
    getrlimit(resource, &r);
    return r.rlim_cur == RLIM_INFINITY ? -1 : static_cast<long long>(r.rlim_cur);
}

// A process counts as gone when /proc/<pid>/stat cannot be read (it was reaped) or its state is
// 'Z'. The state is two characters past the last ')', because the command name may itself hold ')'
// or spaces: in "12 (a) b) Z 1", lastIndexOf finds the second ')' and +2 lands on 'Z'.
bool processGone(int pid)
{
    const QByteArray stat = readAll(QStringLiteral("/proc/%1/stat").arg(pid));
    const int close = stat.lastIndexOf(')');
    return stat.isEmpty() || (close > 0 && stat.at(close + 2) == 'Z');
}

// The empty handler only exists so that SIGUSR1 interrupts system calls instead of ending the
// process.
void onUsr1(int)
{
}

} // namespace

class RunLimitsTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<ContestHome> contest;

    // Runs the actor with the behaviour in act.in; msg and score start as kUntouched values.
    int run(const QByteArray &behaviour, float limit, int memMB, float *time, QByteArray *msg,
            int *score)
    {
        // The actor reads its behaviour from act.in. act.out is removed so a report from an
        // earlier run cannot be taken for this one.
        writeAll(QStringLiteral("act.in"), behaviour);
        QFile::remove(QStringLiteral("act.out"));
        *msg = kUntouched;
        *score = kUntouchedScore;
        *time = -1.0f;
        // The time starts at -1 so a run that never sets it fails the time range check.
        return runUnderCtrl("act", limit, memMB, time, msg, score);
    }

private slots:
    void initTestCase()
    {
        contest = std::make_unique<ContestHome>();
        QVERIFY(contest->isValid());
        // Compiled into the working directory as "act", the name that run passes to runUnderCtrl.
        QVERIFY(compileC(readAll(QStringLiteral(QUARVEL_SOURCE_DIR "/tests/engine/fixtures/actor.c")),
                         contest->workDir() + QStringLiteral("/act")));
        // What task judging does before the first run where the ids change.
        if (judgedIdsReallyChange())
            chmod(".", 01777);
    }

    void cleanupTestCase()
    {
        // Checked once more after all tests: no process of the judged uid may remain.
        QCOMPARE(judgedUserProcesses(), 0);
    }

    void outcomes_data()
    {
        QTest::addColumn<QByteArray>("behaviour");
        QTest::addColumn<float>("limit");
        QTest::addColumn<int>("memMB");
        QTest::addColumn<int>("code");
        QTest::addColumn<QByteArray>("message");
        QTest::addColumn<float>("minTime");
        QTest::addColumn<float>("maxTime");

        const QByteArray timeOut = "Time out.";
        const QByteArray memory = "Exceeding memory limit.";
        // A normal exit with any status, abort, SIGFPE and SIGKILL all give code 0 and leave msg
        // untouched. Of the signals, only the segmentation fault row below maps to -108.
        QTest::newRow("exits") << QByteArray("exit 0") << 1.0f << 32 << 0 << kUntouched << 0.0f << 0.2f;
        QTest::newRow("exit status 3") << QByteArray("exit 3") << 1.0f << 32 << 0 << kUntouched << 0.0f << 0.2f;
        QTest::newRow("abort") << QByteArray("abort") << 1.0f << 32 << 0 << kUntouched << 0.0f << 0.2f;
        QTest::newRow("SIGFPE") << QByteArray("signal 8") << 1.0f << 32 << 0 << kUntouched << 0.0f << 0.2f;
        QTest::newRow("SIGKILL") << QByteArray("signal 9") << 1.0f << 32 << 0 << kUntouched << 0.0f << 0.2f;
        // A segmentation fault is reported as -108 with the memory message.
        QTest::newRow("segmentation fault") << QByteArray("segv") << 1.0f << 32 << -108 << memory << 0.0f << 0.2f;
        QTest::newRow("allocation past the memory limit")
            << QByteArray("alloc 64") << 1.0f << 32 << -108 << memory << 0.0f << 0.5f;
        // Raising its own limit before allocating still ends in -108.
        QTest::newRow("allocation after lifting its own limit")
            << QByteArray("liftalloc 64") << 1.0f << 32 << -108 << memory << 0.0f << 0.5f;
        // Page faults show up as user time on some virtual machines: the limit leaves room for that.
        QTest::newRow("no memory limit (0)") << QByteArray("alloc 40") << 3.0f << 0 << 0 << kUntouched << 0.0f << 2.5f;
        QTest::newRow("no memory limit (-1)") << QByteArray("alloc 40") << 3.0f << -1 << 0 << kUntouched << 0.0f << 2.5f;
        // An endless loop under a 0.5 s limit gives -103, with a reported CPU time between 0.5 and
        // 1.5 s.
        QTest::newRow("loops") << QByteArray("loop") << 0.5f << 32 << -103 << timeOut << 0.5f << 1.5f;
        // Stopped at the first check, found within the limit and continued.
        QTest::newRow("within the limit past a check")
            << QByteArray("burn 0.3") << 0.5f << 32 << 0 << kUntouched << 0.25f << 0.5f;
        // Ends on its own before the first check at 1.1 s, but past the limit.
        QTest::newRow("ends just past the limit between two checks")
            << QByteArray("burn 1.05") << 1.0f << 32 << -103 << timeOut << 1.0f << 1.6f;
        // The time is judged before the signal.
        QTest::newRow("segmentation fault past the limit")
            << QByteArray("burnsegv 1.05") << 1.0f << 32 << -103 << timeOut << 1.0f << 1.6f;
    }

    void outcomes()
    {
        QFETCH(QByteArray, behaviour);
        QFETCH(float, limit);
        QFETCH(int, memMB);
        QFETCH(int, code);
        QFETCH(QByteArray, message);
        QFETCH(float, minTime);
        QFETCH(float, maxTime);

        float time = 0;
        QByteArray msg;
        int score = 0;
        QCOMPARE(run(behaviour, limit, memMB, &time, &msg, &score), code);
        QCOMPARE(msg, message);
        // The score is kept only when the code is 0; every failure code sets it to 0.
        QCOMPARE(score, code == 0 ? kUntouchedScore : 0);
        QVERIFY2(time >= minTime && time <= maxTime, QByteArray::number(time).constData());
        // Each row must also leave no process of the judged uid behind.
        QCOMPARE(judgedUserProcesses(), 0);
    }

    void waitingProgramIsStoppedByRealTime_data()
    {
        QTest::addColumn<QByteArray>("behaviour");
        // Neither behaviour uses CPU time, so only the real-time bound can end them.
        QTest::newRow("sleeps") << QByteArray("sleep 30");
        QTest::newRow("cannot be stopped") << QByteArray("vfork");
    }

    void waitingProgramIsStoppedByRealTime()
    {
        QFETCH(QByteArray, behaviour);
        float time = 0;
        QByteArray msg;
        int score = 0;
        QElapsedTimer clock;
        clock.start();
        // Twice 0.5 s plus one second: stopped at the first check after 2 s (2.1 s).
        QCOMPARE(run(behaviour, 0.5f, 32, &time, &msg, &score), -103);
        const qint64 elapsed = clock.elapsed();
        QCOMPARE(msg, QByteArray("Time out."));
        QCOMPARE(score, 0);
        // The reported time is CPU time, so it stays near zero although about two seconds pass on
        // the clock.
        QVERIFY(time < 0.1f);
        QVERIFY2(elapsed >= 2000 && elapsed < 4000, QByteArray::number(elapsed).constData());
        QCOMPARE(judgedUserProcesses(), 0);
    }

    void memoryLimitDiagnostics_data()
    {
        QTest::addColumn<int>("memMB");
        QTest::addColumn<QByteArray>("diagnostics");
        // 32 MB is printed, then applied as 32 × 1048576 = 33554432 bytes.
        QTest::newRow("32 MB") << 32
                               << QByteArray("memlimit = 32MB\nRLIM_INFINITY = -1\n"
                                             "RLIM_INFINITY = 33554432\nrlim_new.rlim_cur = 33554432\n");
        // Without a limit (0 or -1), nothing is printed to standard error.
        QTest::newRow("none (0)") << 0 << QByteArray();
        QTest::newRow("none (-1)") << -1 << QByteArray();
    }

    void memoryLimitDiagnostics()
    {
        QFETCH(int, memMB);
        QFETCH(QByteArray, diagnostics);
        float time = 0;
        QByteArray msg;
        int score = 0;
        StderrCapture err;
        QCOMPARE(run("exit 0", 1.0f, memMB, &time, &msg, &score), 0);
        QCOMPARE(err.finish(), diagnostics);
    }

    void programThatCannotBeExecuted()
    {
        float time = 0;
        QByteArray msg = kUntouched;
        int score = 0;
        StderrCapture err;
        // runUnderCtrl still returns 0 when execl fails. The child exits with status 255 and the
        // error goes to standard error. memMB 0 keeps the memory diagnostics out of it.
        QCOMPARE(runUnderCtrl("no-such-program", 1.0f, 0, &time, &msg, &score), 0);
        QCOMPARE(err.finish(), QByteArray("#####execl error !!!!!!!!!!!!!!!!!!!!!\n"
                                          "No such file or directory: No such file or directory\n"));
        QVERIFY(WIFEXITED(exitstatus));
        QCOMPARE(WEXITSTATUS(exitstatus), 255);
        // The message stays as the sentinel: a failed exec is not reported as an outcome.
        QCOMPARE(msg, kUntouched);
    }

    void judgedProgramEnvironment()
    {
        // An open file of the judge's, as the result file is during a run.
        FILE *open = std::fopen("judge-file", "w");
        QVERIFY(open);
        float time = 0;
        QByteArray msg;
        int score = 0;
        QCOMPARE(run("report", 1.0f, 32, &time, &msg, &score), 0);
        std::fclose(open);

        QByteArray expected;
        // Under root, the program runs as uid 60000 and gid 2000 with no supplementary groups, 64
        // processes and 268435456 bytes (256 << 20) of file size. Otherwise it keeps the judge's
        // own ids and limits, read here the same way.
        if (judgedIdsReallyChange())
            expected = "uid=60000 gid=2000 groups=0 nproc=64 fsize=268435456 ";
        else
            expected = QStringLiteral("uid=%1 gid=%2 groups=%3 nproc=%4 fsize=%5 ")
                           .arg(getuid())
                           .arg(getgid())
                           .arg(getgroups(0, nullptr))
                           .arg(softLimit(RLIMIT_NPROC))
                           .arg(softLimit(RLIMIT_FSIZE))
                           .toLatin1();
        // Standard input, output and error on /dev/null, and never the judge's environment.
        expected += "as=33554432 null=1 extrafds=0 ownpgrp=1 "
                    "env=PATH=/usr/local/bin:/usr/bin:/bin,LANG=C.UTF-8,HOME=/tmp,TMPDIR=/tmp\n";
        QCOMPARE(readAll(QStringLiteral("act.out")), expected);
    }

    void leftoverProcessesEnd_data()
    {
        QTest::addColumn<QByteArray>("behaviour");
        QTest::newRow("child in the program's group") << QByteArray("orphan 0");
        QTest::newRow("child in a session of its own") << QByteArray("orphan 1");
    }

    void leftoverProcessesEnd()
    {
        QFETCH(QByteArray, behaviour);
        // A child in its own session leaves the program's group. Without a change of uid, nothing
        // then marks it as belonging to the run.
        if (behaviour.endsWith('1') && !judgedIdsReallyChange())
            QSKIP("only processes of another uid can be found once they leave the group");
        float time = 0;
        QByteArray msg;
        int score = 0;
        QCOMPARE(run(behaviour, 1.0f, 32, &time, &msg, &score), 0);
        // The actor writes its child's pid to act.pid.
        const int child = readAll(QStringLiteral("act.pid")).trimmed().toInt();
        QVERIFY(child > 0);
        // Polls for up to 2 s; a reaped process and a zombie both count as gone.
        QTRY_VERIFY_WITH_TIMEOUT(processGone(child), 2000);
        QCOMPARE(judgedUserProcesses(), 0);
    }

    void signalsDuringTheWaitAreNoFailure()
    {
        // A handler without SA_RESTART makes every wait of the judge return early with EINTR.
        struct sigaction action{};
        struct sigaction previous{};
        // sa_flags stays 0, so there is no SA_RESTART.
        action.sa_handler = onUsr1;
        sigemptyset(&action.sa_mask);
        QCOMPARE(sigaction(SIGUSR1, &action, &previous), 0);
        std::atomic<bool> running{true};
        const pthread_t judge = pthread_self();
        std::thread interrupter([&] {
            while (running) {
                // Signals the thread that runs the judge every 2 ms for the whole run.
                pthread_kill(judge, SIGUSR1);
                usleep(2000);
            }
        });
        float time = 0;
        QByteArray msg;
        int score = 0;
        const int code = run("burn 0.3", 1.0f, 32, &time, &msg, &score);
        // The thread is stopped and joined before any QCOMPARE. A failing compare returns early,
        // and a joinable std::thread being destroyed calls std::terminate.
        running = false;
        interrupter.join();
        // Restores the previous SIGUSR1 action for the later tests.
        sigaction(SIGUSR1, &previous, nullptr);
        QCOMPARE(code, 0);
        QCOMPARE(msg, kUntouched);
        // 0.3 s of CPU burn must still be measured as at least 0.25 s despite the interruptions.
        QVERIFY(time >= 0.25f);
    }
};

QTEST_GUILESS_MAIN(RunLimitsTest)
#include "tst_runlimits.moc"
