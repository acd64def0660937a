// A result file written by the real judging engine (real gcc, real checker, judged programs under
// their own ids when run as root) reads back to the scores and times the engine recorded.

#include "statsfixture.h"

#include "engine/mythread.h"
#include "model/contestpaths.h"
#include "stats/mystat.h"

#include <QDir>
#include <QFile>
#include <QtTest>

#include <sys/stat.h>

namespace {

// Adds a+b, except that it answers 0 when a is 5 unless built correct.
QByteArray sumSource(bool correct)
{
    // The wrong build fails only for the input "5 5", which is the second test written below, so
    // exactly one point of sum scores 0.
    return QByteArray("#include <stdio.h>\n"
                      "int main(void) {\n"
                      "  int a, b;\n"
                      "  FILE *in = fopen(\"sum.in\", \"r\"), *out = fopen(\"sum.out\", \"w\");\n"
                      "  if (!in || !out || fscanf(in, \"%d %d\", &a, &b) != 2) return 1;\n"
                      "  fprintf(out, \"%d\\n\", ")
           + (correct ? "a + b" : "a == 5 ? 0 : a + b") + ");\n  return 0;\n}\n";
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    // The mkpath result is ignored. A folder that cannot be made shows up as the open below
    // failing.
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

// The point lines of the last record of task in a result file: score and time as the engine wrote them.
QList<QPair<int, float>> recordedPoints(const QString &path, const QByteArray &task)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QList<QPair<int, float>> points;
    bool inTask = false;
    for (const QByteArray &line : file.readAll().split('\n')) {
        if (line.startsWith('{')) {
            // The task name is the text between "{" and the first space. Each new header of the
            // same task clears the points, so only that task's latest record is kept.
            inTask = line.mid(1).split(' ').value(0) == task;
            if (inTask)
                points.clear();
        } else if (inTask && !line.startsWith('}') && !line.isEmpty()) {
            const QList<QByteArray> fields = line.split(' ');
            // A point line such as "101 10 0.100 ok" gives (10, 0.1). A missing field reads as 0.
            points.append({fields.value(1).toInt(), fields.value(2).toFloat()});
        }
    }
    return points;
}

} // namespace

class TestEngineResult : public QObject
{
    Q_OBJECT

private slots:
    void engineRecordsReadBack();
};

void TestEngineResult::engineRecordsReadBack()
{
    FixtureContest contest;
    QVERIFY(contest.isValid());
    const QString home = contest.home();
    // The judged programs' user must reach the working directory below the temporary folder.
    QVERIFY(chmod(QFile::encodeName(home).constData(), 0755) == 0);
    QVERIFY(contestpaths::makeTree(home));
    // The checker is copied into the contest's filter folder under the name that each task's
    // plugname is set to below.
    QVERIFY(QFile::copy(QUARVEL_FILTER_DIR "/quillard", contestpaths::filterDir(home) + "/quillard"));

    // sum has 3 points marked 30, 30 and 40, totalling 100. bad has 2 points with no marks listed.
    contest.addDay({{"sum", 3, {30, 30, 40}}, {"bad", 2, {}}});
    CDayInfo *day = contest.setup().getDayInfo(0);
    for (int t = 0; t < day->getTaskNum(); ++t)
        day->getTaskInfo(t)->setPlugname("quillard");
    // Each answer is a + b of its input. The wrong program answers 0 for "5 5", so only point 2
    // fails.
    const QList<QByteArray> inputs = {"1 2\n", "5 5\n", "7 8\n"};
    const QList<QByteArray> answers = {"3\n", "10\n", "15\n"};
    for (int i = 1; i <= 3; ++i) {
        QVERIFY(writeFile(contestpaths::testInput(home, "sum", i), inputs.at(i - 1)));
        QVERIFY(writeFile(contestpaths::testAnswer(home, "sum", i), answers.at(i - 1)));
    }
    QVERIFY(writeFile(contestpaths::playerTaskDir(home, 1, "BJ01", "sum") + "/sum.c", sumSource(false)));
    // This source cannot compile, and the check further down expects bad's record to begin "{bad
    // -101 ".
    QVERIFY(writeFile(contestpaths::playerTaskDir(home, 1, "BJ01", "bad") + "/bad.c", "int main( {\n"));

    // The working directory is saved so it can be set back once both engine runs are over.
    const QString previousDir = QDir::currentPath();
    bool ok = true;
    {
        // The block destroys the thread object before the stats are read. With -1 both tasks are
        // judged; the later run with 0 adds a record for sum only, as the record counts below
        // show.
        MyThread all(day, 1, -1);
        QVERIFY(all.gotoDir());
        all.evalPlayer("BJ01", 0, &ok);
    }

    MyStat stat(&contest.setup());
    stat.addPlayer("Li", "BJ01");
    QVERIFY(stat.importResult("BJ01"));
    const QString resultFile = contestpaths::resultFile(home, 1, "BJ01");
    const QList<QPair<int, float>> first = recordedPoints(resultFile, "sum");
    QCOMPARE(first.size(), 3);
    // The checker scores a right point 10 and the wrong point 0.
    QCOMPARE(first.at(0).first, 10);
    QCOMPARE(first.at(1).first, 0);
    QCOMPARE(first.at(2).first, 10);
    const QList<int> marks = {30, 30, 40};
    TaskResult sum = stat.getPlayerStat("BJ01").getTask("sum");
    for (int i = 1; i <= 3; ++i) {
        // Each checker score is scaled by the point's mark over 10. For example, point 3 gives 10
        // * 40 / 10 = 40, and the points add to 30 + 0 + 40 = 70.
        QCOMPARE(sum.score[i], first.at(i - 1).first * marks.at(i - 1) / 10);
        QCOMPARE(sum.time[i], first.at(i - 1).second);
    }
    QCOMPARE(sum.total, 70);
    // The compile failure leaves bad at 0, so the player's total is sum's 70.
    QCOMPARE(stat.getPlayerStat("BJ01").getTotal("bad"), 0);
    QCOMPARE(stat.getPlayerStat("BJ01").getTotal(), 70);

    // Judged again alone with a correct program: the newer record counts.
    QVERIFY(writeFile(contestpaths::playerTaskDir(home, 1, "BJ01", "sum") + "/sum.c", sumSource(true)));
    {
        MyThread one(day, 1, 0);
        QVERIFY(one.gotoDir());
        one.evalPlayer("BJ01", 0, &ok);
    }
    QVERIFY(QDir::setCurrent(previousDir));

    QFile written(resultFile);
    QVERIFY(written.open(QIODevice::ReadOnly));
    const QByteArray text = written.readAll();
    // The second run adds a record to the file instead of rewriting it: two sum records and the
    // one bad record from the first run.
    QCOMPARE(text.count("{sum "), 2);
    QCOMPARE(text.count("{bad -101 "), 1);

    QVERIFY(stat.importResult("BJ01"));
    const PlayerStat player = stat.getPlayerStat("BJ01");
    QVERIFY(player.haveScore(0));
    // Only the newer sum record counts, giving 30 + 30 + 40 = 100, and bad still adds nothing.
    QCOMPARE(player.getTotal("sum"), 100);
    QCOMPARE(player.getTotal(0), 100);
    QCOMPARE(player.getTotal(), 100);
    sum = player.getTask("sum");
    const QList<QPair<int, float>> second = recordedPoints(resultFile, "sum");
    QCOMPARE(second.size(), 3);
    for (int i = 1; i <= 3; ++i) {
        QCOMPARE(second.at(i - 1).first, 10);
        // The times read must be the newer record's, not the first run's.
        QCOMPARE(sum.time[i], second.at(i - 1).second);
    }
}

// A QCoreApplication is enough here, since no widget is created.
QTEST_GUILESS_MAIN(TestEngineResult)
#include "tst_engineresult.moc"
