// What judging does where a piece of the sandbox cannot be had, each piece taken away in turn:
// without namespaces nothing of a player's runs (every test point an engine error); without the
// kernel's memory control or a bounded disk the rest still holds, and standard error says once
// what is not bounded; without cgroup2 groups every process of a run is still counted and ended,
// from /proc.

#include "sealedfixture.h"

#include "mythread.h"
#include "processcontrol.h"
#include "rungroup.h"
#include "singleeval.h"

#include "contestpaths.h"
#include "dayinfo.h"

#include <QtTest>

namespace pc = processcontrol;

class SandboxPiecesTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<SealedContest> contest;

    // Judges the players, each with the files given, by the worker on task h (2 test points);
    // returns what the judge wrote to standard error.
    QByteArray judge(const QList<QPair<QString, QStringList>> &players)
    {
        CDayInfo day;
        day.setHome(contest->home().home());
        day.addATask(new CTaskInfo(contest->home().task(QStringLiteral("h"), SOURCE, QStringLiteral("plenwick"), 2)));
        evallist.clear();
        for (const auto &player : players) {
            contest->putPlayer(player.first, QStringLiteral("h"), player.second);
            evallist.append({static_cast<int>(evallist.size()), player.first});
        }
        StderrCapture err;
        MyThread worker(&day, 1, -1);
        worker.start();
        if (!worker.wait(200000))
            return "the worker did not end";
        return err.finish();
    }

private slots:
    void initTestCase()
    {
        if (!judgedIdsReallyChange())
            QSKIP("judged programs are sealed off only where the judge runs as root");
        contest = std::make_unique<SealedContest>();
        QVERIFY(contest->isValid());
    }

    void cleanup()
    {
        pc::setPieces(pc::Pieces{});
        QCOMPARE(judgedUserProcesses(), 0);
        QCOMPARE(leftovers(), QStringList());
        QVERIFY(QDir::current().isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot));
    }

    void withoutNamespacesNothingRuns()
    {
        pc::Pieces pieces;
        pieces.namespaces = false;
        pc::setPieces(pieces);
        const QByteArray err = judge({{QStringLiteral("good"), {QStringLiteral("h.c=sum.c")}},
                                      {QStringLiteral("other"), {QStringLiteral("h.c=sum.c")}}});
        const QByteArray failed = judgedRecord("-106 0 T Client of evaluate system error.", 2);
        QCOMPARE(contest->resultOf(QStringLiteral("good")), failed);
        QCOMPARE(contest->resultOf(QStringLiteral("other")), failed);
        // Said once per task, never run unsealed.
        QCOMPARE(err.count("judged programs cannot be sealed off (mount, IPC and network namespaces): "
                           "Function not implemented\n"),
                 2);
        QVERIFY(!err.contains("gcc"));
    }

    void withoutMemoryControlEachProcessKeepsItsBound()
    {
        pc::Pieces pieces;
        pieces.memoryControl = false;
        pc::setPieces(pieces);
        const QByteArray err = judge({{QStringLiteral("hog"), {QStringLiteral("h.c=memoryhog.c")}},
                                      {QStringLiteral("good"), {QStringLiteral("h.c=sum.c")}}});
        QCOMPARE(contest->resultOf(QStringLiteral("hog")), judgedRecord("-108 0 T Exceeding memory limit.", 2));
        QCOMPARE(contest->resultOf(QStringLiteral("good")), judgedRecord(kRightPoint, 2));
        QCOMPARE(err.count("the memory of a judged run is bounded per process only here"), 1);
    }

    void withoutCpuGroupsRunsAreStillCountedAndEnded()
    {
        pc::Pieces pieces;
        pieces.cpuGroups = false;
        pc::setPieces(pieces);
        judge({{QStringLiteral("children"), {QStringLiteral("h.c=cpuchildren.c")}},
               {QStringLiteral("leftovers"), {QStringLiteral("h.c=leftovers.c")}},
               {QStringLiteral("points"), {QStringLiteral("h.c=pointbypoint.c")}},
               {QStringLiteral("good"), {QStringLiteral("h.c=sum.c")}}});
        QCOMPARE(contest->resultOf(QStringLiteral("children")), judgedRecord("-103 0 T Time out.", 2));
        QCOMPARE(contest->resultOf(QStringLiteral("leftovers")), judgedRecord(kRightPoint, 2));
        // Without a cgroup v1 memory controller the first point's tree is bounded per process
        // only, and it answers nothing.
        const QByteArray first = rungroup::memoryControlAvailable(false) ? "-108 0 T Exceeding memory limit.\n"
                                                                        : "101 0 T Can not open player's output file!\n";
        QCOMPARE(contest->resultOf(QStringLiteral("points")),
                 "{h 100 Compile successfully\n" + first + kRightPoint + "\n}102 10\n");
        QCOMPARE(contest->resultOf(QStringLiteral("good")), judgedRecord(kRightPoint, 2));
    }

    void withoutBoundedDiskTheRestHolds()
    {
        pc::Pieces pieces;
        pieces.boundedDisk = false;
        pc::setPieces(pieces);
        const QByteArray err = judge({{QStringLiteral("good"), {QStringLiteral("h.c=sum.c")}},
                                      {QStringLiteral("notes"), {QStringLiteral("h.c=notepasser.c")}}});
        QCOMPARE(contest->resultOf(QStringLiteral("good")), judgedRecord(kRightPoint, 2));
        QCOMPARE(contest->resultOf(QStringLiteral("notes")), judgedRecord(kWrongPoint, 2));
        QCOMPARE(err.count("the working directory is not bounded in size here"), 1);
    }
};

QTEST_GUILESS_MAIN(SandboxPiecesTest)
#include "tst_sandboxpieces.moc"
