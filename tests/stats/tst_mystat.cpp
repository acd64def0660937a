// Contest statistics over all players: the records, every task and test point figure with its
// sentinels, and the ranking.

#include "statsfixture.h"

#include "stats/mystat.h"

#include "model/contestpaths.h"

#include <QDir>

#include <QtTest>

namespace {

// One holder's test point: checker score and CPU time.
using Point = QPair<int, QByteArray>;

// Figures of the task "sum" at one test point, in a fixed order, for comparing whole rows.
struct Figures
{
    // max and min are taken over whole task totals; sampleMax is the best score at the chosen test
    // point only.
    int max, min, sampleMax;
    // The averages and times are floats so each data row can state them as float expressions, such
    // as 10.0f / 3.0f, that they must equal.
    float equal, sampleEqual, equalTime, equalSolveTime, minTime;

    bool operator==(const Figures &o) const
    {
        // All eight fields must match, the floats with plain == and no tolerance, so a figure off
        // in its last bit fails the row.
        return max == o.max && min == o.min && sampleMax == o.sampleMax && equal == o.equal
               && sampleEqual == o.sampleEqual && equalTime == o.equalTime
               && equalSolveTime == o.equalSolveTime && minTime == o.minTime;
    }
};

// max, min and equal take no test point; the other five are read at point i, which may lie outside
// the task's points.
Figures figuresOf(const MyStat &stat, int i)
{
    return {stat.getMax("sum"),           stat.getMin("sum"),
            stat.getSampleMax("sum", i),  stat.getEqual("sum"),
            stat.getSampleEqual("sum", i), stat.getEqualTime("sum", i),
            stat.getEqualSolveTime("sum", i), stat.getMinTime("sum", i)};
}

// The players of one case: id and the record of "sum" in the day file (empty: no result file).
using Holders = QList<QPair<QString, QList<Point>>>;
// Player ids with their total on "sum".
using Totals = QList<QPair<QString, int>>;

} // namespace

// Registered so that QTest::addColumn and QFETCH can carry these types through the data tables.
Q_DECLARE_METATYPE(Figures)
Q_DECLARE_METATYPE(Holders)

namespace QTest {
// QCOMPARE prints a failed Figures through this; qstrdup hands QTest a heap copy that QTest
// deletes after printing.
template <>
char *toString(const Figures &f)
{
    // Floats go out with nine significant digits, enough that two different floats never print
    // alike: 10.0f / 3.0f shows as 3.33333325 rather than a rounded 3.33333.
    return qstrdup(QString("max %1 min %2 sampleMax %3 equal %4 sampleEqual %5 equalTime %6 solveTime %7 "
                           "minTime %8")
                       .arg(f.max).arg(f.min).arg(f.sampleMax)
                       .arg(double(f.equal), 0, 'g', 9).arg(double(f.sampleEqual), 0, 'g', 9)
                       .arg(double(f.equalTime), 0, 'g', 9).arg(double(f.equalSolveTime), 0, 'g', 9)
                       .arg(double(f.minTime), 0, 'g', 9)
                       .toUtf8().constData());
}
} // namespace QTest

class TestMyStat : public QObject
{
    Q_OBJECT

private slots:
    void figures_data();
    void figures();
    void records();
    void readingAllAtOnceReadsAsEachAlone();
    void ranking_data();
    void ranking();
    void everyPlayerIsRanked();
};

void TestMyStat::figures_data()
{
    QTest::addColumn<Holders>("players");
    QTest::addColumn<int>("point");
    QTest::addColumn<Figures>("expected");

    // With no records, min reads 110, the three time figures read NoTime and the rest read 0.
    const float none = MyStat::NoTime;

    QTest::newRow("no players") << Holders{} << 1 << Figures{0, 110, 0, 0.0f, 0.0f, 0.0f, none, none};
    // Players without a result file count as no holders: the figures match those of no players at
    // all.
    QTest::newRow("no holders") << Holders{{"a1", {}}, {"a2", {}}} << 1
                                << Figures{0, 110, 0, 0.0f, 0.0f, 0.0f, none, none};

    // p1 solves test point 1 in 0.5 s, p2 fails it in 1.2 s, p3 has no result.
    const Holders three = {{"p1", {{10, "0.500"}}}, {"p2", {{0, "1.200"}}}, {"p3", {}}};
    // Worked example: equal = (10 + 0 + 0) / 3 divides by all three players, p3 included, while
    // min 0 comes from p2's record. equalTime also divides 0.5 + 1.2 by three, but the solve time
    // and the minimum use only p1, the one player with a score above 0.
    QTest::newRow("holders and a non-holder")
        << three << 1
        << Figures{10, 0, 10, 10.0f / 3.0f, 10.0f / 3.0f, (0.5f + 1.2f) / 3.0f, 0.5f, 0.5f};
    // Points outside the task, here 0, 100 and -1, give 0 scores and NoTime for all three time
    // figures, while the task-wide figures are unchanged.
    QTest::newRow("test point 0") << three << 0 << Figures{10, 0, 0, 10.0f / 3.0f, 0.0f, none, none, none};
    QTest::newRow("test point 100") << three << 100 << Figures{10, 0, 0, 10.0f / 3.0f, 0.0f, none, none, none};
    QTest::newRow("test point -1") << three << -1 << Figures{10, 0, 0, 10.0f / 3.0f, 0.0f, none, none, none};

    // One holder: max and min are both 90, yet equal is 90 / 3 = 30 because the two non-holders
    // still count.
    QTest::newRow("one holder of three with 90")
        << Holders{{"a", {{90, "0.100"}}}, {"b", {}}, {"c", {}}} << 1
        << Figures{90, 90, 90, 30.0f, 30.0f, 0.1f / 3.0f, 0.1f, 0.1f};
    QTest::newRow("holders with 150 and 120")
        << Holders{{"a", {{150, "0.200"}}}, {"b", {{120, "0.300"}}}} << 1
        << Figures{150, 120, 150, 135.0f, 135.0f, (0.2f + 0.3f) / 2.0f, (0.2f + 0.3f) / 2.0f, 0.2f};
    // Both holders score 0 at point 1 and 10 at point 2, so max and min are 10 while point 1 has
    // no solver. The average time is (0.2 + 0.7) / 2, and the solve time and minimum are NoTime.
    QTest::newRow("solved by nobody")
        << Holders{{"a", {{0, "0.200"}, {10, "0.1"}}}, {"b", {{0, "0.700"}, {10, "0.1"}}}} << 1
        << Figures{10, 10, 0, 10.0f, 0.0f, (0.2f + 0.7f) / 2.0f, none, none};
    // Times of 100 s or more still enter both averages, (100 + 150) / 2 = 125, but not the minimum
    // time, which stays NoTime.
    QTest::newRow("times of 100 s and more are no minimum")
        << Holders{{"a", {{10, "100.000"}}}, {"b", {{10, "150.000"}}}} << 1
        << Figures{10, 10, 10, 10.0f, 10.0f, 125.0f, 125.0f, none};
    // Point 2 exists in the task but no record reaches it: equalTime is 0 rather than NoTime, and
    // the other two time figures are NoTime.
    QTest::newRow("a point no holder reached") << three << 2
                                               << Figures{10, 0, 0, 10.0f / 3.0f, 0.0f, 0.0f, none, none};
}

void TestMyStat::figures()
{
    QFETCH(Holders, players);
    QFETCH(int, point);
    QFETCH(Figures, expected);

    FixtureContest contest;
    QVERIFY(contest.isValid());
    // One day with "sum" of two test points; players with an empty point list get no result file
    // below.
    contest.addDay({{"sum", 2, {}}});
    MyStat stat(&contest.setup());
    for (const auto &player : players) {
        if (!player.second.isEmpty())
            QVERIFY(contest.writeResult(1, player.first, timedRecord("sum", player.second)));
        stat.addPlayer("", player.first);
        // Importing must succeed even when the player has no result file.
        QVERIFY(stat.importResult(player.first));
    }
    QCOMPARE(figuresOf(stat, point), expected);
}

void TestMyStat::records()
{
    FixtureContest contest;
    contest.addDay({{"sum", 1, {}}});
    // The result file exists before the player is added, so the first import fails only because
    // the id is unknown.
    QVERIFY(contest.writeResult(1, "x01", recordOf("sum", {10})));
    MyStat stat(&contest.setup());

    QVERIFY(!stat.playerExists("x01"));
    QVERIFY(!stat.importResult("x01"));
    stat.addPlayer("Li", "x01");
    // A second add with an id already held keeps the first record and its name.
    stat.addPlayer("Wang", "x01");
    QCOMPARE(stat.players.size(), 1);
    QCOMPARE(stat.getPlayerStat("x01").getName(), QString("Li"));
    QVERIFY(stat.playerExists("x01"));
    // Ids are matched case-sensitively.
    QVERIFY(!stat.playerExists("X01"));

    // Adding reads nothing; importing does, into the held record only.
    QCOMPARE(stat.getPlayerStat("x01").getTotal(), 0);
    QVERIFY(stat.importResult("x01"));
    QCOMPARE(stat.getPlayerStat("x01").getTotal(), 10);
    QCOMPARE(stat.getPlayerStat("x01").getID(), QString("x01"));

    // An unknown id yields an empty default record, not a failure.
    const PlayerStat unknown = stat.getPlayerStat("nobody");
    QVERIFY(unknown.getID().isEmpty());
    QVERIFY(!unknown.setup);

    // Statistics of no contest hold records that cannot be read.
    MyStat orphan(nullptr);
    orphan.addPlayer("Li", "x01");
    QVERIFY(!orphan.importResult("x01"));
}

// What a record holds after a read, as text: day flags, total, and every task record.
QString readOf(const PlayerStat &player, int days)
{
    // Day flags come from haveScore for day indexes 0 to days - 1; points 1 to 3 cover the largest
    // task here, "a" with three.
    QStringList parts;
    for (int d = 0; d < days; ++d)
        parts << (player.haveScore(d) ? "day" : "none");
    parts << QString::number(player.getTotal());
    for (const TaskResult &record : player.tasks) {
        QStringList points;
        for (int i = 1; i <= 3; ++i)
            points << QString("%1/%2").arg(record.score[i]).arg(double(record.time[i]));
        parts << record.name + ":" + QString::number(record.total) + "=" + points.join(',');
    }
    return parts.join(' ');
}

void TestMyStat::readingAllAtOnceReadsAsEachAlone()
{
    // Enough players for several threads, with every kind of day file: one read whole, one gone,
    // one still being written (the records read before stay), one that is a directory.
    FixtureContest contest;
    contest.addDay({{"a", 3, {10, 20, 30}}, {"b", 2, {}}});
    contest.addDay({{"c", 1, {50}}});
    const int players = 1000;
    QStringList ids;
    for (int p = 0; p < players; ++p)
        ids << QString("p%1").arg(p, 4, 10, QChar('0'));
    const auto writeFiles = [&](int round) {
        for (int p = 0; p < players; ++p) {
            const QString &id = ids.at(p);
            // Kinds by p % 5: 0 loses both files in round 1, 1 never has a day-2 file, 2 always
            // has both, 3 gets an unfinished extra record on day 1 in round 1, and 4 finds a
            // directory at its day-2 path.
            const int kind = p % 5;
            if (kind == 0 && round == 1) {
                QVERIFY(contest.removeResult(1, id) && contest.removeResult(2, id));
                continue;
            }
            // Scores depend on the round, so round 1 must replace what round 0 read; for example,
            // p = 7 scores 7 and then 8 at point 1 of "a".
            const QByteArray day1 = recordOf("a", {(p + round) % 11, 10, p % 3}) + recordOf("b", {10, round});
            QVERIFY(contest.writeResult(1, id, kind == 3 && round == 1 ? day1 + "{a 100 c\n101 10 0.1 ok\n" : day1));
            if (kind == 4)
                QVERIFY(QDir().mkpath(contestpaths::resultFile(contest.home(), 2, id)));
            else if (kind != 1)
                QVERIFY(contest.writeResult(2, id, timedRecord("c", {{10, QByteArray::number(p % 7 + round) + ".250"}})));
        }
    };

    // Two statistics over the same contest: one reads all ids in one call, the other one id at a
    // time, and their records must agree.
    MyStat all(&contest.setup());
    MyStat each(&contest.setup());
    for (const QString &id : ids) {
        all.addPlayer("", id);
        each.addPlayer("", id);
    }
    // Twice, so that the second reads start from the first ones' records; unknown and repeated ids
    // change nothing.
    for (int round = 0; round < 2; ++round) {
        writeFiles(round);
        // The batch starts with an unknown id and ends with the first ten ids again.
        all.importResults(QStringList{"nobody"} + ids + ids.mid(0, 10));
        for (const QString &id : ids)
            QVERIFY(each.importResult(id));
        for (const QString &id : ids)
            QCOMPARE(readOf(all.getPlayerStat(id), 2), readOf(each.getPlayerStat(id), 2));
    }
    // The unknown id in the batch is not added as a player.
    QVERIFY(!all.playerExists("nobody"));
}

void TestMyStat::ranking_data()
{
    QTest::addColumn<Totals>("totals");
    QTest::addColumn<QList<QString>>("expected");

    // Ranked by total, highest first; ties go by ascending id, so a01 comes before b01 at 50.
    QTest::newRow("equal totals keep id order")
        << Totals{{"b01", 50}, {"a02", 70}, {"a01", 50}}
        << QList<QString>{"a02", "a01", "b01"};
    // A leads on its total; the ties at 0 are ordered by code values, capitals before lower case,
    // not case-folded.
    QTest::newRow("ids compare by code values")
        << Totals{{"b", 0}, {"B", 0}, {"a", 0}, {"A", 5}}
        << QList<QString>{"A", "B", "a", "b"};
    QTest::newRow("no players") << Totals{} << QList<QString>{};
}

void TestMyStat::ranking()
{
    QFETCH(Totals, totals);
    QFETCH(QList<QString>, expected);

    FixtureContest contest;
    contest.addDay({{"sum", 1, {}}});
    MyStat stat(&contest.setup());
    for (const auto &player : totals) {
        QVERIFY(contest.writeResult(1, player.first, recordOf("sum", {player.second})));
        stat.addPlayer("", player.first);
        QVERIFY(stat.importResult(player.first));
    }
    // getList returns the ids in ranking order.
    QCOMPARE(stat.getList(), expected);
}

void TestMyStat::everyPlayerIsRanked()
{
    // Beyond 4999 players nobody drops out of the ranking, the highest id included.
    FixtureContest contest;
    contest.addDay({{"sum", 1, {}}});
    MyStat stat(&contest.setup());
    // Five thousand ids, p0000 to p4999; only the last one gets a result.
    for (int i = 0; i < 5000; ++i)
        stat.addPlayer("", QString("p%1").arg(i, 4, 10, QChar('0')));
    QVERIFY(contest.writeResult(1, "p4999", recordOf("sum", {10})));
    QVERIFY(stat.importResult("p4999"));

    const QList<QString> ranking = stat.getList();
    QCOMPARE(ranking.size(), 5000);
    // p4999 leads with 10; the others, all at 0, follow in id order from p0000 to p4998.
    QCOMPARE(ranking.first(), QString("p4999"));
    QCOMPARE(ranking.at(1), QString("p0000"));
    QCOMPARE(ranking.last(), QString("p4998"));
}

// Builds a QCoreApplication, with no GUI, for the test run.
QTEST_GUILESS_MAIN(TestMyStat)
#include "tst_mystat.moc"
