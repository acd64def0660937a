// Reading one player's result files: the record grammar, the mark adjustment, day flags and totals,
// and damaged files.

#include "statsfixture.h"

#include "stats/mystat.h"

#include "model/contestpaths.h"

#include <QRandomGenerator>
#include <QtTest>

namespace {

// The example record of a task of three test points with the marks 30, 30 and 40.
const QByteArray SumExample = "{sum 100 Compile successfully\n"
                              "101 10 0.012 Right\n"
                              "-103 0 1.104 Time out.\n"
                              "101 0 0.430 Wrong\n"
                              "}102 10\n";

// Builds bare point lines, one per score, each with code 101, time 0.100 and result "ok", with no
// header or end line around them, for files that must hold point lines but no record.
QByteArray pointLines(const QList<int> &scores)
{
    QByteArray text;
    for (int score : scores)
        text += "101 " + QByteArray::number(score) + " 0.100 ok\n";
    return text;
}

// Collects score[1] to score[count]; slot 0 is left out because test points are numbered from 1,
// so the list lines up with a data row's expected scores.
QList<int> scoresOf(const TaskResult &record, int count)
{
    QList<int> scores;
    for (int i = 1; i <= count; ++i)
        scores.append(record.score[i]);
    return scores;
}

// Like scoresOf, for the CPU times, again from slot 1 on.
QList<float> timesOf(const TaskResult &record, int count)
{
    QList<float> times;
    for (int i = 1; i <= count; ++i)
        times.append(record.time[i]);
    return times;
}

} // namespace

class TestPlayerStat : public QObject
{
    Q_OBJECT

private slots:
    void readsOneRecord_data();
    void readsOneRecord();
    void namesThatDoNotSurviveTheHeader();
    void dayFlagsAndDayTotals();
    void rejectedOrUnreadableFileStillFlagsItsDay();
    void recordWithoutContest();
    void everyReadShowsTheFilesAsTheyAreNow();
    void fileBeingAppendedToKeepsItsDay();
    void sharedTaskNameIsMarkedOnceByItsOwnDay_data();
    void sharedTaskNameIsMarkedOnceByItsOwnDay();
    void damagedFilesNeverCrash_data();
    void damagedFilesNeverCrash();
    void truncatedAtAnyByte();
    void madeUpNamesAreBounded();
};

// Each row writes one file for day 1 of a contest with a single task "sum" of samples test points
// and the given marks. An empty marks list leaves the checker's scores as read, and an empty times
// list skips the time check. The total of a task of the contest is summed from its stored scores,
// not taken from the end line, as the rows whose end line says 0 or 5 show.
void TestPlayerStat::readsOneRecord_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<int>("samples");
    QTest::addColumn<QList<int>>("marks");
    QTest::addColumn<int>("taskTotal");
    QTest::addColumn<QList<int>>("scores");
    QTest::addColumn<QList<float>>("times");

    const QByteArray header = "{sum 100 Compile successfully\n";

    // At marks 30/30/40 the first point's 10 of 10 becomes 30 and the two zeros stay 0, so the
    // task total is 30.
    QTest::newRow("marks 30/30/40") << SumExample << 3 << QList<int>{30, 30, 40} << 30
                                    << QList<int>{30, 0, 0} << QList<float>{0.012f, 1.104f, 0.430f};
    QTest::newRow("marks 10 keep checker scores")
        << recordOf("sum", {10, 4, 10}) << 3 << QList<int>{} << 24 << QList<int>{10, 4, 10}
        << QList<float>{0.1f, 0.1f, 0.1f};
    // The mark adjustment truncates: 5 of 10 at mark 7 is 3.5, stored as 3, so the total is 7 + 3
    // = 10.
    QTest::newRow("mark 7 truncates") << recordOf("sum", {10, 5}) << 2 << QList<int>{7, 7} << 10
                                      << QList<int>{7, 3} << QList<float>{};
    // 10 at mark 33 gives 33, 7 at 33 gives 23.1, stored as 23, and 1 at mark 5 gives 0.5, stored
    // as 0; 33 + 23 + 0 = 56.
    QTest::newRow("marks 33 and 5") << recordOf("sum", {10, 7, 1}) << 3 << QList<int>{33, 33, 5} << 56
                                    << QList<int>{33, 23, 0} << QList<float>{};
    // Two records of one task: the second (0, 10, 0) replaces the first, total 10.
    QTest::newRow("judged twice: the later record counts")
        << recordOf("sum", {10, 10, 10}) + recordOf("sum", {0, 10, 0}) << 3 << QList<int>{} << 10
        << QList<int>{0, 10, 0} << QList<float>{};
    // Braces inside point messages neither open nor close a record.
    QTest::newRow("messages holding braces")
        << header + "101 10 0.200 {\n101 10 0.300 }} closing\n101 0 0.400 {x}\n}102 20\n" << 3
        << QList<int>{} << 20 << QList<int>{10, 10, 0} << QList<float>{0.2f, 0.3f, 0.4f};
    QTest::newRow("empty message") << header + "101 10 0.250 \n}102 10\n" << 1 << QList<int>{} << 10
                                   << QList<int>{10} << QList<float>{0.25f};
    // The point line's time "?" reads as 0, and the second test point, which has no line, stays 0.
    QTest::newRow("compile failure") << QByteArray("{sum -101 Compile failed.\n-101 0 ? Compile failed.\n}102 0\n")
                                     << 2 << QList<int>{} << 0 << QList<int>{0, 0} << QList<float>{0, 0};
    // Point lines with the negative codes are stored like 101 lines; only the last one scores.
    QTest::newRow("every point line code")
        << header + "-105 0 0.100 No score file.\n-106 0 0.200 e\n-108 0 0.300 m\n101 10 0.400 ok\n}102 10\n"
        << 4 << QList<int>{} << 10 << QList<int>{0, 0, 0, 10} << QList<float>{0.1f, 0.2f, 0.3f, 0.4f};
    // A point line before any header belongs to no record and is dropped.
    QTest::newRow("point line before the first header")
        << "101 10 0.500 stray\n" + recordOf("sum", {0, 10}) << 2 << QList<int>{} << 10
        << QList<int>{0, 10} << QList<float>{};
    // The 102 line, the empty line and the "#" line are skipped, so only one point is stored and
    // slot 2 stays 0.
    QTest::newRow("other lines are ignored")
        << header + "102 10 0.100 x\n\n#note\n101 10 0.100 ok\n}102 10\n" << 2 << QList<int>{} << 10
        << QList<int>{10, 0} << QList<float>{};
    // The -5 is kept unadjusted and adds nothing; 10 at mark 50 becomes 50, which is the total,
    // not the end line's 5.
    QTest::newRow("scores of 0 or below stay and add nothing")
        << header + "101 -5 0.100 odd\n101 10 0.100 ok\n}102 5\n" << 2 << QList<int>{50, 50} << 50
        << QList<int>{-5, 50} << QList<float>{};
    // Only samples = 2 points are adjusted and counted, 50 + 50 = 100, while the third keeps its
    // raw 10.
    QTest::newRow("points beyond the task's count stay as read")
        << recordOf("sum", {10, 10, 10}) << 2 << QList<int>{50, 50, 50} << 100
        << QList<int>{50, 50, 10} << QList<float>{};
    // A score "x" and a time "y" read as 0; the total 7 is 0 + 7.
    QTest::newRow("numbers that do not scan read as 0")
        << header + "101 x 0.500 m\n101 7 y m\n}102 7\n" << 2 << QList<int>{} << 7 << QList<int>{0, 7}
        << QList<float>{0, 0};
    // A score beyond int, a "nan" time and a time beyond float read as 0; the two remaining 10s
    // give 20 though the end line says 0.
    QTest::newRow("out of range and non-finite numbers read as 0")
        << header + "101 99999999999 0.100 m\n101 10 nan m\n101 10 1e99 m\n}102 0\n" << 3 << QList<int>{}
        << 20 << QList<int>{0, 10, 10} << QList<float>{0, 0, 0};
    // Two INT_MAX scores keep their value under mark 99, and their sum stops at INT_MAX instead of
    // wrapping.
    QTest::newRow("huge scores saturate")
        << header + "101 2147483647 0.100 m\n101 2147483647 0.100 m\n}102 0\n" << 2 << QList<int>{99, 99}
        << 2147483647 << QList<int>{2147483647, 2147483647} << QList<float>{};
    // A carriage return before each newline is dropped before the fields are read.
    QTest::newRow("carriage returns before line ends")
        << QByteArray("{sum 100 Compile successfully\r\n101 10 0.100 ok\r\n101 3 0.200 ok\r\n}102 13\r\n") << 2
        << QList<int>{} << 13 << QList<int>{10, 3} << QList<float>{0.1f, 0.2f};
    QTest::newRow("blanks after the brace") << QByteArray("{  sum 100 x\n101 10 0.100 ok\n}102 10\n") << 1
                                           << QList<int>{} << 10 << QList<int>{10} << QList<float>{};
    // An unended record at the end rejects the whole file: even the complete first record is lost,
    // so both scores are 0.
    QTest::newRow("last record lacks its end line")
        << recordOf("sum", {10, 10}) + header + "101 10 0.100 ok\n" << 2 << QList<int>{} << 0
        << QList<int>{0, 0} << QList<float>{0, 0};
    // One end line more than there are headers also rejects the file.
    QTest::newRow("an end line too many") << recordOf("sum", {10, 10}) + "}102 10\n" << 2 << QList<int>{}
                                          << 0 << QList<int>{0, 0} << QList<float>{};
    // The end line before the header still pairs with it, so the file is read; the total 10 comes
    // from the score, not from the 99.
    QTest::newRow("a stray end line pairs with an unended record")
        << "}102 99\n" + header + "101 10 0.100 ok\n" << 1 << QList<int>{} << 10 << QList<int>{10}
        << QList<float>{0.1f};
    QTest::newRow("no header line") << pointLines({10, 10}) << 2 << QList<int>{} << 0 << QList<int>{0, 0}
                                    << QList<float>{};
    QTest::newRow("empty file") << QByteArray() << 2 << QList<int>{} << 0 << QList<int>{0, 0}
                                << QList<float>{};

    // 100 point lines: the 99th stores 3, the 100th (7) has no place and is ignored.
    QList<int> hundred;
    // 98 tens, then 3 and 7 below; stored keeps the 99 values there is room for, so the total is
    // 98 × 10 + 3 = 983.
    for (int i = 1; i <= 98; ++i)
        hundred.append(10);
    QList<int> stored = hundred;
    stored.append(3);
    hundred << 3 << 7;
    QTest::newRow("100th point line is ignored") << recordOf("sum", hundred) << 100 << QList<int>{} << 983
                                                 << stored << QList<float>{};
}

void TestPlayerStat::readsOneRecord()
{
    QFETCH(QByteArray, file);
    QFETCH(int, samples);
    QFETCH(QList<int>, marks);
    QFETCH(int, taskTotal);
    QFETCH(QList<int>, scores);
    QFETCH(QList<float>, times);

    FixtureContest contest;
    QVERIFY(contest.isValid());
    // Each task is given by name, test point count and marks.
    contest.addDay({{"sum", samples, marks}});
    // writeResult numbers days from 1, while haveScore and getTotal take day positions from 0.
    QVERIFY(contest.writeResult(1, "BJ01", file));

    PlayerStat player("Li", "BJ01", &contest.setup());
    // Setting the mark flag first shows that setAllTask clears it.
    player.setMarked();
    QVERIFY(player.setAllTask());
    QVERIFY(!player.isMarked());
    // The day's file exists, so day 0 is flagged in every row, even for the empty file and the
    // file without header.
    QVERIFY(player.haveScore(0));

    const TaskResult record = player.getTask("sum");
    // With a single task, the named total, the record's own total, the overall total and day 0's
    // total must all agree.
    QCOMPARE(player.getTotal("sum"), taskTotal);
    QCOMPARE(record.total, taskTotal);
    QCOMPARE(player.getTotal(), taskTotal);
    QCOMPARE(player.getTotal(0), taskTotal);
    QCOMPARE(scoresOf(record, scores.size()), scores);
    QCOMPARE(record.score[0], 0); // slot 0 belongs to no test point, and nothing spills into it
    QCOMPARE(record.time[0], 0.0f);
    if (!times.isEmpty())
        QCOMPARE(timesOf(record, times.size()), times);
}

// Three tasks whose names a result header cannot carry as they stand: a Chinese name, a name
// holding a blank and a name with a non-ASCII Latin-1 letter; the file gives each header in the
// form it takes when written.
void TestPlayerStat::namesThatDoNotSurviveTheHeader()
{
    // The engine writes names as Latin-1 (other characters become "?"), the reader takes each line as
    // UTF-8 in its Latin-1 form and ends a name at its first blank: no task here joins its record,
    // whose end-line total still counts.
    FixtureContest contest;
    contest.addDay({{QStringLiteral("和"), 2, {50, 50}}, {"a b", 2, {50, 50}}, {QStringLiteral("café"), 1, {20}}});
    const QByteArray file = "{? 100 Compile successfully\n101 10 0.1 ok\n101 10 0.1 ok\n}102 20\n"
                            "{a b 100 Compile successfully\n101 10 0.1 ok\n}102 30\n"
                            "{caf\xe9 100 Compile successfully\n101 10 0.1 ok\n}102 10\n";
    QVERIFY(contest.writeResult(1, "BJ01", file));

    PlayerStat player("Li", "BJ01", &contest.setup());
    QVERIFY(player.setAllTask());
    QCOMPARE(player.getTotal(QStringLiteral("和")), 0);
    QCOMPARE(player.getTotal("a b"), 0);
    QCOMPARE(player.getTask("?").score[1], 10); // not adjusted
    QCOMPARE(player.getTotal("?"), 20);
    // The "a b" header is read under the name "a", which is no task, so its end-line total 30
    // counts although its only point scored 10.
    QCOMPARE(player.getTotal("a"), 30);
    QCOMPARE(player.getTotal(QStringLiteral("café")), 0); // its Latin-1 byte is no UTF-8
    // The Latin-1 byte comes back as "?", giving the name "caf?" with its end-line total 10.
    QCOMPARE(player.getTotal("caf?"), 10);
    // End-line totals of names that are no task still add up: 20 + 30 + 10.
    QCOMPARE(player.getTotal(), 60);
    // Day 0's total looks up the day's own task names, and none of them has a record.
    QCOMPARE(player.getTotal(0), 0);
}

void TestPlayerStat::dayFlagsAndDayTotals()
{
    FixtureContest contest;
    contest.addDay({{"a", 2, {}}, {"b", 1, {}}});
    contest.addDay({{"c", 2, {}}});
    contest.addDay({{"d", 1, {}}});
    // Files exist for days 1 and 3 only, the day positions 0 and 2.
    QVERIFY(contest.writeResult(1, "bj2", recordOf("a", {10, 10}) + recordOf("b", {5})));
    QVERIFY(contest.writeResult(3, "bj2", recordOf("d", {7})));

    PlayerStat player("Wang", "bj2", &contest.setup());
    QVERIFY(!player.haveScore(0)); // nothing before the first read
    QVERIFY(player.setAllTask());

    const QList<bool> flags = {player.haveScore(-1), player.haveScore(0), player.haveScore(1),
                               player.haveScore(2), player.haveScore(3)};
    // Positions -1 and 3 lie outside the three days; position 1 has no file.
    QCOMPARE(flags, (QList<bool>{false, true, false, true, false}));
    const QList<int> dayTotals = {player.getTotal(-1), player.getTotal(0), player.getTotal(1),
                                  player.getTotal(2), player.getTotal(3), player.getTotal(5)};
    // Day 0 sums a's 10 + 10 and b's 5 to 25, day 2 has d's 7; positions without a file or outside
    // the days give 0.
    QCOMPARE(dayTotals, (QList<int>{0, 25, 0, 7, 0, 0}));
    QCOMPARE(player.getTotal(), 32);
    QCOMPARE(player.getTotal("c"), 0);

    // Day totals follow the current task list.
    contest.setup().getDayInfo(0)->getTaskInfo(1)->setTaskname("e");
    // b is renamed "e", which has no record, so day 0 counts only a's 20: day totals look at the
    // task list as it is when asked.
    QCOMPARE(player.getTotal(0), 20);
}

void TestPlayerStat::rejectedOrUnreadableFileStillFlagsItsDay()
{
    FixtureContest contest;
    contest.addDay({{"a", 1, {}}});
    contest.addDay({{"b", 1, {}}});
    // The second, unended record rejects this file, so even its complete first record is lost.
    QVERIFY(contest.writeResult(1, "p", recordOf("a", {10}) + "{a 100 x\n101 10 0.1 ok\n"));
    // A directory in place of the second day's file exists but cannot be read as a file.
    QVERIFY(QDir().mkpath(contestpaths::resultFile(contest.home(), 2, "p")));

    PlayerStat player("", "p", &contest.setup());
    QVERIFY(player.setAllTask());
    // Both days are flagged: the rejected file and the directory each count as a file present.
    QVERIFY(player.haveScore(0));
    QVERIFY(player.haveScore(1));
    // tasks, the public map of stored records, holds nothing from either day.
    QVERIFY(player.tasks.isEmpty());
    QCOMPARE(player.getTotal(), 0);
}

void TestPlayerStat::recordWithoutContest()
{
    // A default PlayerStat and one without setup; each is copied into player.
    for (PlayerStat player : {PlayerStat(), PlayerStat("Li", "BJ01", nullptr)}) {
        // Without a contest, adjusting must return quietly, reading fails, and every query falls
        // back to false, 0 or an empty record.
        player.adjustScore();
        QVERIFY(!player.setAllTask());
        QCOMPARE(player.getTotal(0), 0);
        QCOMPARE(player.getTotal(), 0);
        QVERIFY(!player.haveScore(0));
        QCOMPARE(player.getTask("x").name, QString());
    }
}

void TestPlayerStat::everyReadShowsTheFilesAsTheyAreNow()
{
    FixtureContest contest;
    contest.addDay({{"sum", 3, {30, 30, 40}}});
    QVERIFY(contest.writeResult(1, "BJ01", SumExample));
    PlayerStat player("Li", "BJ01", &contest.setup());

    // Reading again, or adjusting again, never marks a record twice.
    QVERIFY(player.setAllTask());
    QVERIFY(player.setAllTask());
    player.adjustScore();
    // The first score stays 30 (10 at mark 30), not 90, so each read marks the freshly read scores
    // once.
    QCOMPARE(player.getTask("sum").score[1], 30);
    QCOMPARE(player.getTotal(), 30);

    // A task judged again appends a record that replaces the old one.
    QVERIFY(contest.writeResult(1, "BJ01", SumExample + recordOf("sum", {10, 10, 10})));
    QVERIFY(player.setAllTask());
    // The appended 10, 10, 10 at marks 30, 30, 40 gives 100.
    QCOMPARE(player.getTotal(), 100);

    // A copy is a snapshot: later reads do not reach it.
    const PlayerStat copy = player;

    // Results vanish with their file.
    QVERIFY(contest.removeResult(1, "BJ01"));
    // Reading with the file gone still returns true but clears the day flag and every record.
    QVERIFY(player.setAllTask());
    QVERIFY(!player.haveScore(0));
    QVERIFY(player.tasks.isEmpty());
    QCOMPARE(player.getTotal(), 0);
    // The copy taken before the removal keeps its total and its flag.
    QCOMPARE(copy.getTotal(), 100);
    QVERIFY(copy.haveScore(0));
}

void TestPlayerStat::fileBeingAppendedToKeepsItsDay()
{
    FixtureContest contest;
    contest.addDay({{"sum", 3, {30, 30, 40}}, {"b", 2, {}}});
    contest.addDay({{"c", 1, {}}});
    QVERIFY(contest.writeResult(1, "p", SumExample));
    QVERIFY(contest.writeResult(2, "p", recordOf("c", {10})));
    PlayerStat player("", "p", &contest.setup());
    QVERIFY(player.setAllTask());
    // sum's 30 (SumExample at marks 30/30/40) plus c's 10; b has no record.
    QCOMPARE(player.getTotal(), 40);

    // A judging run has written the header of the next record: the day keeps what it had, marked
    // once; the other day is read afresh.
    QVERIFY(contest.writeResult(1, "p", SumExample + "{b 100 Compile successfully\n101 10 0.1 ok\n"));
    QVERIFY(contest.writeResult(2, "p", recordOf("c", {5})));
    QVERIFY(player.setAllTask());
    // The kept first score is still 30, so results kept from the last read are not marked again.
    QCOMPARE(player.getTask("sum").score[1], 30);
    QCOMPARE(player.getTotal("sum"), 30);
    QCOMPARE(player.getTotal("b"), 0);
    QCOMPARE(player.getTotal("c"), 5);
    // 30 from the kept day 1 and 5 from the re-read day 2.
    QCOMPARE(player.getTotal(), 35);

    // Once the record is complete it counts.
    QVERIFY(contest.writeResult(1, "p", SumExample + recordOf("b", {10, 10})));
    QVERIFY(player.setAllTask());
    // b has no marks, so its raw 10 + 10 counts as 20.
    QCOMPARE(player.getTotal(), 30 + 20 + 5);

    // A file that is gone still drops its day.
    QVERIFY(contest.removeResult(1, "p"));
    QVERIFY(player.setAllTask());
    // With day 1's file removed only c's 5 remains.
    QCOMPARE(player.getTotal(), 5);
    QVERIFY(contest.writeResult(1, "p", QByteArray("{sum 100 x\n")));
    QVERIFY(player.setAllTask());
    // The new day-1 file is rejected for its unended record, and nothing is left from before
    // because the removal dropped the day, so the total stays 5.
    QCOMPARE(player.getTotal(), 5);
}

void TestPlayerStat::sharedTaskNameIsMarkedOnceByItsOwnDay_data()
{
    QTest::addColumn<bool>("secondDayFile");
    QTest::addColumn<QList<int>>("scores");
    QTest::addColumn<int>("total");

    // Both days have a task "sum": day 2's later record 10, 0, 0 at day 2's marks 30 gives 30, 0,
    // 0.
    QTest::newRow("both days judged: the later record, marked by day 2") << true << QList<int>{30, 0, 0} << 30;
    // Only day 1's record 10, 10, 10, at day 1's marks 20, giving 20 each.
    QTest::newRow("only day 1 judged: marked by day 1") << false << QList<int>{20, 20, 20} << 60;
}

void TestPlayerStat::sharedTaskNameIsMarkedOnceByItsOwnDay()
{
    QFETCH(bool, secondDayFile);
    QFETCH(QList<int>, scores);
    QFETCH(int, total);

    FixtureContest contest;
    contest.addDay({{"sum", 3, {20, 20, 20}}});
    contest.addDay({{"sum", 3, {30, 30, 30}}});
    QVERIFY(contest.writeResult(1, "p", recordOf("sum", {10, 10, 10})));
    if (secondDayFile)
        QVERIFY(contest.writeResult(2, "p", recordOf("sum", {10, 0, 0})));

    PlayerStat player("", "p", &contest.setup());
    QVERIFY(player.setAllTask());
    QCOMPARE(scoresOf(player.getTask("sum"), 3), scores);
    QCOMPARE(player.getTotal(), total);
    // One entry per task name, however many days share it.
    QCOMPARE(player.tasks.size(), 1);
}

void TestPlayerStat::damagedFilesNeverCrash_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<int>("total");

    // 64 KiB of bytes from a fixed seed, so every run reads the same data; a total of -1 means the
    // total is not checked.
    QByteArray binary(64 * 1024, '\0');
    QRandomGenerator random(20240611);
    for (char &c : binary)
        c = char(random.bounded(256));
    QTest::newRow("random bytes") << binary << -1;

    QByteArray braces;
    // Slices of varying offset and length cut from one short pattern of braces, blanks, newlines
    // and codes, joined 4096 times.
    for (int i = 0; i < 4096; ++i)
        braces += QByteArray("{}\n{ \n}\n101 10 \x01\n-108\n").mid(i % 7, 3 + i % 5);
    QTest::newRow("random braces and codes") << braces << -1;

    const QByteArray longLine(8 * 1024 * 1024, 'x');
    // An 8 MiB message does not cost its record: 10 + 10 = 20.
    QTest::newRow("8 MB message keeps the record")
        << "{sum 100 c\n101 10 0.100 " + longLine + "\n101 10 0.100 ok\n}102 20\n" << 20;
    // A header whose name is 8 MiB of "x" names no task: its end-line total 5 adds to sum's 20,
    // giving 25.
    QTest::newRow("8 MB header name") << "{" + longLine + " 100 c\n}102 5\n" + recordOf("sum", {10, 10}) << 25;
    // A trailing 8 MiB line with no newline and no header leaves the file readable: sum keeps 10.
    QTest::newRow("8 MB line without end") << recordOf("sum", {10, 0}) + longLine << 10;
    // The name "sum\0" is no task of the contest: its end line's total counts.
    const QByteArray nul(1, '\0');
    QTest::newRow("nul bytes in lines") << "{sum" + nul + " 100 c\n101 10" + nul + " 0.1 ok\n}102 10\n" << 10;
}

void TestPlayerStat::damagedFilesNeverCrash()
{
    QFETCH(QByteArray, file);
    QFETCH(int, total);

    FixtureContest contest;
    contest.addDay({{"sum", 2, {}}});
    QVERIFY(contest.writeResult(1, "p", file));
    PlayerStat player("", "p", &contest.setup());
    // Reading returns true for each of these files.
    QVERIFY(player.setAllTask());
    if (total >= 0)
        QCOMPARE(player.getTotal(), total);
}

void TestPlayerStat::truncatedAtAnyByte()
{
    // A file cut anywhere is read whole or not at all: the total is one the file's records give.
    FixtureContest contest;
    contest.addDay({{"sum", 3, {}}, {"a", 3, {}}, {"b", 2, {}}});
    // The records give 10 (SumExample without marks: 10, 0, 0), then 20 for a and 15 for b, so
    // cuts at record ends give 10, 30 and 45.
    const QByteArray full = SumExample + recordOf("a", {10, 10, 0}) + recordOf("b", {10, 5});
    // One player reads every cut, so a rejected cut can keep what the read before it gave, as
    // fileBeingAppendedToKeepsItsDay shows; the total then still comes from complete records.
    PlayerStat player("", "p", &contest.setup());
    for (int length = 0; length <= full.size(); ++length) {
        QVERIFY(contest.writeResult(1, "p", full.left(length)));
        QVERIFY(player.setAllTask());
        const int total = player.getTotal();
        QVERIFY2(total == 0 || total == 10 || total == 30 || total == 45,
                 qPrintable(QString("cut at %1 gives %2").arg(length).arg(total)));
    }
    QCOMPARE(player.getTotal(), 45);
}

void TestPlayerStat::madeUpNamesAreBounded()
{
    // A damaged file naming a hundred thousand tasks the contest lacks keeps a bounded number of
    // them, and still every record of the contest's tasks.
    FixtureContest contest;
    contest.addDay({{"sum", 1, {20}}});
    QByteArray file;
    for (int i = 0; i < 100000; ++i)
        file += "{x" + QByteArray::number(i) + " 100 c\n}102 1\n";
    file += recordOf("sum", {10});
    QVERIFY(contest.writeResult(1, "p", file));

    PlayerStat player("", "p", &contest.setup());
    QVERIFY(player.setAllTask());
    QVERIFY2(player.tasks.size() <= 100, qPrintable(QString::number(player.tasks.size())));
    QCOMPARE(player.getTotal("sum"), 20);
    QCOMPARE(player.getTotal(), 20 + player.tasks.size() - 1);
}

QTEST_GUILESS_MAIN(TestPlayerStat)
#include "tst_playerstat.moc"
