// The judging worker end to end: a day of C, C++, Pascal, invalid and answer-file tasks, players who
// are right, wrong and missing, judged over all tasks and over one, with the result files compared
// whole and the signals in their order.

#include "enginefixture.h"
#include "mythread.h"

#include "contestpaths.h"
#include "dayinfo.h"

#include <QDir>
#include <QRegularExpression>
#include <QtTest>

#include <unistd.h>

namespace {

// Drives MyThread, the judging worker, over a contest day of five tasks and several players, and
// checks both the signals it emits and the result files it writes. runWorker starts the worker on
// the global evallist and waits for it. It then delivers posted events, so the queued signals
// reach SignalLog before its list is returned. initTestCase builds the shared day, its test points
// and the players' files, and judgesAllTasksThenOne depends on that state. Other cases build their
// own CDayInfo for a listing checker, an empty day, unusable homes and an unopenable result file.
QByteArray fixture(const char *name)
{
    return readAll(QStringLiteral(QUARVEL_SOURCE_DIR "/tests/engine/fixtures/") + QLatin1String(name));
}


// Every "a + b" is replaced, so each language's fixture computes a difference; source is taken by
// value, so the caller's text is untouched.
QByteArray wrong(QByteArray source)
{
    return source.replace("a + b", "a - b");
}

} // namespace

// Records the worker's signals on the receiving (GUI) thread, as the evaluation page gets them.
class SignalLog : public QObject
{
    Q_OBJECT

public:
    // One string per signal, in arrival order.
    QStringList events;

    // Default connections are used, so signals emitted from another thread are queued and logged
    // only when posted events are delivered on this object's thread.
    void watch(MyThread *thread)
    {
        connect(thread, &MyThread::startEvalPlayer, this,
                [this](int r) { events << QStringLiteral("start %1").arg(r); });
        // QString::arg prints the bool as 1 or 0.
        connect(thread, &MyThread::evalOneTaskComplete, this, [this](QString id, int r, int k, bool ok) {
            events << QStringLiteral("task %1 %2 %3 %4").arg(id).arg(r).arg(k).arg(ok);
        });
        connect(thread, &MyThread::endEvalPlayer, this,
                [this](int r, bool ok) { events << QStringLiteral("end %1 %2").arg(r).arg(ok); });
    }
};

class WorkerThreadTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<ContestHome> contest;
    // The shared day; its tasks are added in initTestCase in the order that gives the indices 0 to
    // 4 seen in the signals.
    CDayInfo day;

    // Runs a worker over evallist and returns its signals in the order received.
    QStringList runWorker(CDayInfo *runDay, int taskIdx)
    {
        // taskIdx -1 judges every task, while 0 or 1 judges only that task.
        MyThread worker(runDay, 1, taskIdx);
        SignalLog log;
        log.watch(&worker);
        worker.start();
        // Waits at most two minutes; on timeout a single message is returned, which fails any
        // comparison with the expected signals.
        if (!worker.wait(120000))
            return {QStringLiteral("worker did not finish")};
        // Delivers the queued signals to log before its list is read; without it events would be
        // empty.
        QCoreApplication::sendPostedEvents();
        return log.events;
    }

    QByteArray resultOf(const QString &id) const
    {
        // A player's result file with times masked, so whole files can be compared.
        return withoutTimes(readAll(contestpaths::resultFile(contest->home(), 1, id)));
    }

    void addTask(CDayInfo *to, const QString &name, _com_type type, const QString &plug)
    {
        // Each task gets two test points; the day receives a heap copy of the task.
        to->addATask(new CTaskInfo(contest->task(name, type, plug, 2)));
    }

private slots:
    void initTestCase()
    {
        contest = std::make_unique<ContestHome>();
        QVERIFY(contest->isValid());
        day.setHome(contest->home());
        addTask(&day, QStringLiteral("sum"), SOURCE, QStringLiteral("plenwick"));
        addTask(&day, QStringLiteral("add"), SOURCE, QStringLiteral("quillard"));
        // skip is INVALID; it gets no task signal in the runs below, so index 2 is missing from
        // them.
        addTask(&day, QStringLiteral("skip"), INVALID, QStringLiteral("plenwick"));
        addTask(&day, QStringLiteral("plus"), SOURCE, QStringLiteral("hestrune"));
        addTask(&day, QStringLiteral("guess"), ANSWERS, QStringLiteral("mirrowen"));
        for (const char *task : {"sum", "add", "plus"}) {
            contest->addTest(QLatin1String(task), 1, "1 2\n", "3\n");
            contest->addTest(QLatin1String(task), 2, "4 5\n", "9\n");
        }
        // guess has no inputs; its answers are yes and no.
        contest->addTest(QStringLiteral("guess"), 1, "", "yes\n");
        contest->addTest(QStringLiteral("guess"), 2, "", "no\n");

        const QByteArray sum = fixture("sum.c"), add = fixture("add.cpp"), plus = fixture("plus.pas");
        QVERIFY(!sum.isEmpty() && !add.isEmpty() && !plus.isEmpty());
        // bj01 hands in right programs and answers; sh02 hands in the wrong() variants, a wrong
        // first answer and a right second one.
        const QString right = QStringLiteral("bj01"), wrongOne = QStringLiteral("sh02");
        contest->putPlayerFile(1, right, QStringLiteral("sum"), QStringLiteral("sum.c"), sum);
        contest->putPlayerFile(1, right, QStringLiteral("add"), QStringLiteral("add.cpp"), add);
        contest->putPlayerFile(1, right, QStringLiteral("plus"), QStringLiteral("plus.pas"), plus);
        contest->putPlayerFile(1, right, QStringLiteral("guess"), QStringLiteral("guess1.out"), "yes\n");
        contest->putPlayerFile(1, right, QStringLiteral("guess"), QStringLiteral("guess2.out"), "no\n");
        contest->putPlayerFile(1, wrongOne, QStringLiteral("sum"), QStringLiteral("sum.c"), wrong(sum));
        contest->putPlayerFile(1, wrongOne, QStringLiteral("add"), QStringLiteral("add.cpp"), wrong(add));
        contest->putPlayerFile(1, wrongOne, QStringLiteral("plus"), QStringLiteral("plus.pas"), wrong(plus));
        contest->putPlayerFile(1, wrongOne, QStringLiteral("guess"), QStringLiteral("guess1.out"), "no\n");
        contest->putPlayerFile(1, wrongOne, QStringLiteral("guess"), QStringLiteral("guess2.out"), "no\n");
        // The third player, gd03, handed in nothing.
    }

    void cleanupTestCase()
    {
        QCOMPARE(judgedUserProcesses(), 0);
    }

    void judgesAllTasksThenOne()
    {
        // evallist, read by the worker, pairs each index reported in the signals with a player id.
        evallist = {{0, QStringLiteral("bj01")}, {1, QStringLiteral("sh02")}, {2, QStringLiteral("gd03")}};
        // Every task signal ends in 1, even for gd03, who handed in nothing.
        QCOMPARE(runWorker(&day, -1),
                 QStringList({"start 0", "task bj01 0 0 1", "task bj01 0 1 1", "task bj01 0 3 1",
                              "task bj01 0 4 1", "end 0 1", "start 1", "task sh02 1 0 1",
                              "task sh02 1 1 1", "task sh02 1 3 1", "task sh02 1 4 1", "end 1 1",
                              "start 2", "task gd03 2 0 1", "task gd03 2 1 1", "task gd03 2 3 1",
                              "task gd03 2 4 1", "end 2 1"}));

        // Messages follow each task's checker, so add and plus have their own wording for right
        // and wrong output.
        const QByteArray rightRecords = "{sum 100 Compile successfully\n"
                                        "101 10 T Right Output!!!\n101 10 T Right Output!!!\n}102 20\n"
                                        "{add 100 Compile successfully\n"
                                        "101 10 T Right output!!!\n101 10 T Right output!!!\n}102 20\n"
                                        "{plus 100 Compile successfully\n"
                                        "101 10 T Right output!!!\n101 10 T Right output!!!\n}102 20\n"
                                        "{guess 100 Evaluate answer files.\n"
                                        "101 10 T Right Output!!!\n101 10 T Right Output!!!\n}102 20\n";
        const QByteArray wrongAdd = "{add 100 Compile successfully\n"
                                    "101 0 T Player's number differs with the answer!\n"
                                    "101 0 T Player's number differs with the answer!\n}102 0\n";
        // sh02's guess: the first answer is wrong and the second right, total 10.
        const QByteArray wrongRecords = "{sum 100 Compile successfully\n"
                                        "101 0 T Player's string differs with the answer!\n"
                                        "101 0 T Player's string differs with the answer!\n}102 0\n"
                                        + wrongAdd
                                        + "{plus 100 Compile successfully\n"
                                          "101 0 T Player's number differs with the answer!\n"
                                          "101 0 T Player's number differs with the answer!\n}102 0\n"
                                          "{guess 100 Evaluate answer files.\n"
                                          "101 0 T Player's string differs with the answer\n"
                                          "101 10 T Right Output!!!\n}102 10\n";
        // Has no opening brace or task name, so it can follow each "{name ".
        const QByteArray noSource = "-100 Can not find source code file.\n"
                                    "-100 0 ? Can not find source code file.\n}102 0\n";
        const QByteArray missingRecords = "{sum " + noSource + "{add " + noSource + "{plus " + noSource
                                          + "{guess 100 Evaluate answer files.\n"
                                            "101 0 T Can not open player's output file!\n"
                                            "101 0 T Can not open player's output file!\n}102 0\n";
        QCOMPARE(resultOf(QStringLiteral("bj01")), rightRecords);
        QCOMPARE(resultOf(QStringLiteral("sh02")), wrongRecords);
        QCOMPARE(resultOf(QStringLiteral("gd03")), missingRecords);
        // Answer-file tasks have no run time at all.
        QVERIFY(readAll(contestpaths::resultFile(contest->home(), 1, QStringLiteral("bj01")))
                    .endsWith("101 10 0.000 Right Output!!!\n101 10 0.000 Right Output!!!\n}102 20\n"));

        // The current directory is the working directory, emptied.
        QCOMPARE(QDir::currentPath(), QFileInfo(contest->workDir()).canonicalFilePath());
        QVERIFY(QDir::current().isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot));

        // Judged again on one task: one more record each, the earlier ones stay.
        evallist = {{4, QStringLiteral("sh02")}, {5, QStringLiteral("gd03")}};
        // Only task index 1, add, is judged, under the new indices 4 and 5.
        QCOMPARE(runWorker(&day, 1),
                 QStringList({"start 4", "task sh02 4 1 1", "end 4 1", "start 5", "task gd03 5 1 1", "end 5 1"}));
        // Results are appended: the new add record follows the earlier records, and bj01, not in
        // evallist, is unchanged.
        QCOMPARE(resultOf(QStringLiteral("sh02")), wrongRecords + wrongAdd);
        QCOMPARE(resultOf(QStringLiteral("gd03")), missingRecords + "{add " + noSource);
        QCOMPARE(resultOf(QStringLiteral("bj01")), rightRecords);
    }

    void dotFilesAreNotCopied()
    {
        // The checker lists the working directory and a subdirectory of the player's files; the
        // checker itself runs from a copy of the judge's elsewhere.
        contest->putFilter(QStringLiteral("lister"),
                           "#!/bin/sh\nprintf '%s|%s\\n10\\n' \"$(ls -A | tr '\\n' ' ')\" "
                           "\"$(ls -A sub | tr '\\n' ' ')\"\n");
        // A separate day with one answer-file task and the listing checker.
        CDayInfo look;
        look.setHome(contest->home());
        look.addATask(new CTaskInfo(contest->task(QStringLiteral("look"), ANSWERS, QStringLiteral("lister"), 1)));
        const QString id = QStringLiteral("zj04");
        contest->putPlayerFile(1, id, QStringLiteral("look"), QStringLiteral("a.txt"), "a");
        contest->putPlayerFile(1, id, QStringLiteral("look"), QStringLiteral(".hidden"), "h");
        contest->putPlayerFile(1, id, QStringLiteral("look"), QStringLiteral("sub/b.txt"), "b");
        contest->putPlayerFile(1, id, QStringLiteral("look"), QStringLiteral("sub/.inner"), "i");
        evallist = {{0, id}};
        runWorker(&look, -1);
        // At the top level a.txt and sub appear but .hidden does not, while sub keeps its .inner;
        // the checker's second line gives the score of 10.
        QCOMPARE(resultOf(id), QByteArray("{look 100 Evaluate answer files.\n"
                                          "101 10 T a.txt sub |.inner b.txt \n}102 10\n"));
    }

    void dayWithoutTasks()
    {
        CDayInfo empty;
        empty.setHome(contest->home());
        evallist = {{0, QStringLiteral("ah05")}, {1, QStringLiteral("ha06")}};
        // An empty day gives a start and an end for each player, with no task signals.
        QCOMPARE(runWorker(&empty, -1), QStringList({"start 0", "end 0 1", "start 1", "end 1 1"}));
        // The first run of a day makes the day's and the player's result directories.
        QVERIFY(QFileInfo(contestpaths::resultDayDir(contest->home(), 1, QStringLiteral("ah05"))).isDir());
        // No result file is written when there were no tasks.
        QVERIFY(!QFileInfo::exists(contestpaths::resultFile(contest->home(), 1, QStringLiteral("ah05"))));
    }

    void noWorkingDirectoryNoSignals_data()
    {
        QTest::addColumn<QString>("home");
        // Neither home gives the worker a working directory, so it emits nothing at all.
        QTest::newRow("empty contest home") << QString();
        QTest::newRow("no tmp directory") << QStringLiteral("/nonexistent/contest");
    }

    void noWorkingDirectoryNoSignals()
    {
        QFETCH(QString, home);
        CDayInfo broken;
        broken.setHome(home);
        broken.addATask(new CTaskInfo(contest->task(QStringLiteral("sum"), SOURCE, QStringLiteral("plenwick"), 1)));
        evallist = {{0, QStringLiteral("bj01")}};
        QCOMPARE(runWorker(&broken, -1), QStringList());
    }

    void resultFileThatCannotBeOpened()
    {
        // A directory in the result file's place: the player's tasks are skipped and the player ends
        // as failed; the run goes on.
        const QString id = QStringLiteral("xj07");
        // mkpath puts a directory at the result file's path, so opening that path as a file fails.
        QVERIFY(QDir().mkpath(contestpaths::resultFile(contest->home(), 1, id)));
        evallist = {{0, id}, {1, QStringLiteral("gd03")}};
        StderrCapture err;
        const QStringList events = runWorker(&day, 0);
        // The engine prints exactly "can't open", the path and one blank.
        QCOMPARE(err.finish(), "can't open " + contestpaths::resultFile(contest->home(), 1, id).toLatin1() + " ");
        // xj07 ends with 0 and no task signals; gd03 is then judged on task 0 alone.
        QCOMPARE(events, QStringList({"start 0", "end 0 0", "start 1", "task gd03 1 0 1", "end 1 1"}));
    }
};

QTEST_GUILESS_MAIN(WorkerThreadTest)
#include "tst_workerthread.moc"
