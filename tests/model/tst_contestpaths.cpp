// The paths of the contest directory tree and the making of the tree.

#include "modeltest.h"

#include "contestpaths.h"

#include <QDir>
#include <QTemporaryDir>

using modeltest::readFile;
using modeltest::writeFile;

// The path rows compare plain strings built from the made-up home "/c", so they touch no files;
// the tree tests work in temporary directories.
class TestContestPaths : public QObject
{
    Q_OBJECT

private slots:
    void formsPaths_data();
    void formsPaths();
    void makesMissingDirectoriesOnly();
    void reportsDirectoryThatCannotBeMade();
};

void TestContestPaths::formsPaths_data()
{
    using namespace contestpaths;
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("expected");
    const QString h = QStringLiteral("/c");
    QTest::newRow("setup") << setupFile(h) << "/c/setup.cfg";
    // Day and task numbers appear in decimal without padding: day 12 gives day12.info, and day 2
    // task 10 gives task2_10.info.
    QTest::newRow("day") << dayFile(h, 12) << "/c/day12.info";
    QTest::newRow("task") << taskFile(h, 2, 10) << "/c/task2_10.info";
    QTest::newRow("players list") << playerListFile(h) << "/c/player.info";
    QTest::newRow("team list") << teamListFile(h) << "/c/team.info";
    QTest::newRow("players") << playersDir(h) << "/c/players";
    QTest::newRow("data") << dataDir(h) << "/c/data";
    QTest::newRow("result") << resultDir(h) << "/c/result";
    QTest::newRow("final") << finalDir(h) << "/c/final";
    QTest::newRow("tmp") << tmpDir(h) << "/c/tmp";
    QTest::newRow("filter") << filterDir(h) << "/c/filter";
    QTest::newRow("evaldata") << evaldataDir(h) << "/c/evaldata";
    QTest::newRow("ps") << psDir(h) << "/c/ps";
    QTest::newRow("player day") << playerDayDir(h, 1, "BJ-01") << "/c/players/day1/BJ-01";
    QTest::newRow("player task") << playerTaskDir(h, 3, "BJ-01", "sum") << "/c/players/day3/BJ-01/sum";
    QTest::newRow("result day") << resultDayDir(h, 2, "x") << "/c/result/day2/x";
    QTest::newRow("result file") << resultFile(h, 2, "x") << "/c/result/day2/x/x.result";
    QTest::newRow("score sheets of a day") << scoreSheetDayDir(h, 3) << "/c/ps/day3";
    QTest::newRow("score sheet dir") << scoreSheetDir(h, 1, "x") << "/c/ps/day1/x";
    QTest::newRow("score sheet") << scoreSheetFile(h, 1, "x") << "/c/ps/day1/x/x.pdf";
    QTest::newRow("input, no leading zeros") << testInput(h, "sum", 12) << "/c/evaldata/sum12.in";
    QTest::newRow("answer") << testAnswer(h, "sum", 1) << "/c/evaldata/sum1.ans";
    // The home is joined as given with one "/" and is not normalized, so a relative home stays
    // relative and a trailing slash doubles.
    QTest::newRow("relative home") << setupFile("rel/dir") << "rel/dir/setup.cfg";
    QTest::newRow("home as given") << tmpDir("/c/") << "/c//tmp";
}

void TestContestPaths::formsPaths()
{
    QFETCH(QString, path);
    QFETCH(QString, expected);
    QCOMPARE(path, expected);
}

void TestContestPaths::makesMissingDirectoriesOnly()
{
    QTemporaryDir dir;
    const QString home = dir.path();
    // An existing players subtree with a file in it and an existing tmp show that makeTree leaves
    // what is already there alone.
    QVERIFY(QDir(home).mkpath("players/day1/a"));
    QVERIFY(writeFile(home + "/players/day1/a/sum.c", "int main(){}"));
    QVERIFY(QDir(home).mkdir("tmp"));

    QVERIFY(contestpaths::makeTree(home));
    // Exactly seven subdirectories, sorted by name here; ps has a path function but is not made.
    QCOMPARE(QDir(home).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name),
             QStringList({"data", "evaldata", "filter", "final", "players", "result", "tmp"}));
    QCOMPARE(readFile(home + "/players/day1/a/sum.c"), QByteArray("int main(){}"));
    QVERIFY(contestpaths::makeTree(home)); // a second time changes nothing
    // subdirectories() gives the same seven in its own order, which differs from the sorted
    // listing.
    QCOMPARE(contestpaths::subdirectories(),
             QStringList({"players", "data", "result", "final", "tmp", "filter", "evaldata"}));
}

void TestContestPaths::reportsDirectoryThatCannotBeMade()
{
    QTemporaryDir dir;
    // A plain file named result stands where that directory belongs.
    QVERIFY(writeFile(dir.filePath("result"), "a file in the way"));
    // One directory that cannot be made turns the result false.
    QVERIFY(!contestpaths::makeTree(dir.path()));
    QVERIFY(QFileInfo(dir.filePath("evaldata")).isDir()); // the others are still made
    // The blocking file is left as it was.
    QCOMPARE(readFile(dir.filePath("result")), QByteArray("a file in the way"));
}

QUARVEL_MODEL_TEST_MAIN(TestContestPaths)
#include "tst_contestpaths.moc"
