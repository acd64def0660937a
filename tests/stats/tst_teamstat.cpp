// The region table and the region statistics built from the players' totals.

#include "statsfixture.h"

#include "stats/mystat.h"
#include "stats/regiontable.h"
#include "stats/teamstat.h"

#include <QtTest>

#include <limits>

namespace {

// Player ids with their totals; NoRecord lists the player without giving him statistics.
using Totals = QList<QPair<QString, int>>;
// The smallest int can never be a real total, so it marks a player who is listed in the contest
// but gets no result file and is never imported into mystat.
constexpr int NoRecord = std::numeric_limits<int>::min();
// Best-N sums: N and the expected sum.
using BestSums = QList<QPair<int, int>>;

// A contest of one task "sum" whose listed players have the given totals in the global mystat,
// read from their result files.
class RegionFixture
{
public:
    // Builds one day with the single task "sum", then for each player lists the id and, unless the
    // total is NoRecord, writes that player's day-1 result and imports it into the global mystat.
    explicit RegionFixture(const Totals &totals)
    {
        contest.addDay({{"sum", 1, {}}});
        // The global mystat is replaced here and owned by the fixture until its destructor runs,
        // so only one RegionFixture should be alive at a time.
        mystat = new MyStat(&contest.setup());
        for (const auto &player : totals) {
            contest.listPlayer(player.first);
            if (player.second == NoRecord)
                continue;
            // A negative total can only come from a record of a task the contest lacks.
            const QByteArray record = player.second >= 0
                                          ? recordOf("sum", {player.second})
                                          : "{gone 100 c\n}102 " + QByteArray::number(player.second) + "\n";
            // The result file is written before importResult, because the import reads the
            // player's totals from that file.
            contest.writeResult(1, player.first, record);
            mystat->addPlayer("", player.first);
            mystat->importResult(player.first);
        }
    }
    ~RegionFixture()
    {
        // Deleting and then nulling the global keeps later tests from reaching a freed MyStat.
        delete mystat;
        mystat = nullptr;
    }

    FixtureContest contest;
};

// The four per-region figures that TeamStat reports, bundled so that one QCOMPARE checks them
// together.
struct RegionFigures
{
    int total;
    float average;
    int max;
    int min;

    bool operator==(const RegionFigures &o) const
    {
        // The average is compared exactly, so expected averages are written as float expressions,
        // such as 80.0f / 3.0f, that produce the same float.
        return total == o.total && average == o.average && max == o.max && min == o.min;
    }
};

RegionFigures figuresOf(const TeamStat &stat, const QString &region)
{
    return {stat.getTotal(region), stat.getAverage(region), stat.getMax(region), stat.getMin(region)};
}

} // namespace

Q_DECLARE_METATYPE(RegionFigures)

namespace QTest {
// Lets QCOMPARE print both sides on failure. The average is printed with 9 significant digits, so
// two floats that differ only in their last bit still print differently.
template <>
char *toString(const RegionFigures &f)
{
    return qstrdup(QString("total %1 average %2 max %3 min %4")
                       .arg(f.total).arg(double(f.average), 0, 'g', 9).arg(f.max).arg(f.min)
                       .toUtf8().constData());
}
} // namespace QTest

class TestTeamStat : public QObject
{
    Q_OBJECT

private slots:
    void regionTableOrder();
    void regionLookup_data();
    void regionLookup();
    void figures_data();
    void figures();
    void everyTotalIsStored();
    void nothingToRead();
};

void TestTeamStat::regionTableOrder()
{
    const QStringList codes = QString("BJ TJ HE SX NM LN JL HL SH JS ZJ AH FJ JX SD HA HB HN GD GX HI CQ SC GZ "
                                      "YN XZ SN GS QH NX XJ HK MO TW")
                                  .split(' ');
    const QStringList names = QStringLiteral("北京 天津 河北 山西 内蒙古 辽宁 吉林 黑龙江 上海 江苏 浙江 安徽 福建 江西 "
                                             "山东 河南 湖北 湖南 广东 广西 海南 重庆 四川 贵州 云南 西藏 陕西 甘肃 "
                                             "青海 宁夏 新疆 香港 澳门 台湾")
                                  .split(' ');
    QStringList tableCodes, tableNames;
    for (const RegionEntry &region : regionTable()) {
        tableCodes.append(region.code);
        tableNames.append(region.name);
    }
    QCOMPARE(tableCodes, codes);
    QCOMPARE(tableNames, names);

    // The statistics hold exactly these regions, each under its name.
    const TeamStat stat(nullptr);
    // Both the region table and the statistics hold 34 regions, listed in the order of codes and
    // names above.
    QCOMPARE(stat.teams.size(), 34);
    for (const QString &name : names)
        QCOMPARE(stat.teams.value(name).name, name);
}

void TestTeamStat::regionLookup_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("region"); // empty: none

    QTest::newRow("upper case") << "BJ001" << QStringLiteral("北京");
    QTest::newRow("lower case") << "bj002" << QStringLiteral("北京");
    // A code matches only in all upper case or all lower case, so mixed case such as "Bj" finds no
    // region.
    QTest::newRow("upper then lower") << "Bj003" << QString();
    QTest::newRow("lower then upper") << "bJ004" << QString();
    QTest::newRow("last row") << "tw-7" << QStringLiteral("台湾");
    QTest::newRow("code alone") << "MO" << QStringLiteral("澳门");
    QTest::newRow("one character") << "B" << QString();
    QTest::newRow("empty id") << "" << QString();
    QTest::newRow("no such code") << "XX01" << QString();
    // Only the first two characters are looked up, so a code later in the id is not found.
    QTest::newRow("code later in the id") << "1BJ" << QString();
}

void TestTeamStat::regionLookup()
{
    QFETCH(QString, id);
    QFETCH(QString, region);

    const RegionEntry *entry = regionOfId(id);
    QCOMPARE(entry ? entry->name : QString(), region);
    if (entry) {
        QCOMPARE(regionByCode(entry->code), entry);
        QCOMPARE(regionByCode(entry->code.toLower()), entry);
    }

    // The region statistics count the id where the lookup puts it, and nowhere else.
    RegionFixture fixture({{id, 40}});
    TeamStat stat(&fixture.contest.setup());
    stat.getScores();
    int counted = 0;
    for (const RegionEntry &r : regionTable())
        counted += stat.getTotal(r.name);
    QCOMPARE(counted, region.isEmpty() ? 0 : 40);
    if (!region.isEmpty())
        QCOMPARE(stat.getTotal(region), 40);
}

void TestTeamStat::figures_data()
{
    QTest::addColumn<Totals>("players");
    QTest::addColumn<RegionFigures>("expected"); // of 北京
    QTest::addColumn<BestSums>("best");

    // Total 30+0+50 = 80, average 80/3, max 50, min 0. The best 2 are 50+30 = 80 and the best 1 is
    // 50. N of 0 or -1 gives 0, and any N at or beyond the player count gives all 80.
    QTest::newRow("30, 0 and 50") << Totals{{"BJ1", 30}, {"bj2", 0}, {"BJ3", 50}}
                                  << RegionFigures{80, 80.0f / 3.0f, 50, 0}
                                  << BestSums{{2, 80}, {1, 50}, {0, 0}, {-1, 0}, {1000, 80}, {3, 80}};
    QTest::newRow("no players in the region") << Totals{{"TJ1", 30}} << RegionFigures{0, 0.0f, 0, 0}
                                              << BestSums{{1, 0}, {5, 0}};
    // Only BJ1 lands in 北京, because the other ids have mixed case or no known code, so every
    // figure is 20.
    QTest::newRow("mixed case and unknown codes change nothing")
        << Totals{{"BJ1", 20}, {"Bj2", 90}, {"bJ3", 90}, {"XX4", 90}, {"B", 90}, {"", 90}}
        << RegionFigures{20, 20.0f, 20, 20} << BestSums{{1, 20}, {2, 20}};
    // The unrecorded player still counts toward the number of players: the average is 30/2 = 15
    // and the minimum is 0.
    QTest::newRow("listed player without statistics counts 0")
        << Totals{{"BJ1", 30}, {"BJ2", NoRecord}} << RegionFigures{30, 15.0f, 30, 0} << BestSums{{1, 30}};
    // The -5 total is left out entirely, so 10 is the only value and the average divides by one
    // player.
    QTest::newRow("negative totals are dropped") << Totals{{"BJ1", -5}, {"BJ2", 10}}
                                                 << RegionFigures{10, 10.0f, 10, 10} << BestSums{{2, 10}};
    // When no total is below 100000, the lowest figure reads 0, while the total and average still
    // use both players: 300000 / 2 = 150000.
    QTest::newRow("every total at 100000 or more: lowest 0")
        << Totals{{"BJ1", 200000}, {"BJ2", 100000}} << RegionFigures{300000, 150000.0f, 200000, 0}
        << BestSums{{1, 200000}};
    QTest::newRow("a total below 100000 is the lowest")
        << Totals{{"BJ1", 200000}, {"BJ2", 99999}} << RegionFigures{299999, 149999.5f, 200000, 99999}
        << BestSums{{1, 200000}};
}

void TestTeamStat::figures()
{
    QFETCH(Totals, players);
    QFETCH(RegionFigures, expected);
    QFETCH(BestSums, best);

    RegionFixture fixture(players);
    TeamStat stat(&fixture.contest.setup());
    stat.getScores();
    const QString beijing = QStringLiteral("北京");
    QCOMPARE(figuresOf(stat, beijing), expected);
    for (const auto &n : best)
        QCOMPARE(stat.getSelected(beijing, n.first), n.second);
    // Sorting for the best N changes no other figure.
    QCOMPARE(figuresOf(stat, beijing), expected);
    QCOMPARE(stat.teams.size(), 34);
}

void TestTeamStat::everyTotalIsStored()
{
    // 600 players of one region: none is lost from any figure.
    Totals players;
    // With totals 1..600, sum = 600·601/2 = 180300. The best 500 leave out totals 1..100, giving
    // 180300 − 5050 = 175250.
    qint64 sum = 0, best500 = 0;
    for (int i = 1; i <= 600; ++i) {
        players.append({QString("SH%1").arg(i), i});
        sum += i;
        if (i > 100)
            best500 += i;
    }
    RegionFixture fixture(players);
    TeamStat stat(&fixture.contest.setup());
    stat.getScores();
    const QString shanghai = QStringLiteral("上海");
    QCOMPARE(stat.teams.value(shanghai).getNum(), 600);
    // The average over 600 players is computed in float to match the stored figure; max 600 and
    // min 1 are the ends of the range.
    QCOMPARE(figuresOf(stat, shanghai), (RegionFigures{int(sum), float(sum) / 600.0f, 600, 1}));
    QCOMPARE(stat.getSelected(shanghai, 500), int(best500));
    // Asking for more players than the region has, 601 > 600, gives the sum of all totals.
    QCOMPARE(stat.getSelected(shanghai, 601), int(sum));
}

void TestTeamStat::nothingToRead()
{
    // Calls getScores first, then requires zero figures and a zero best-3 sum for every region in
    // the table.
    const auto allZero = [&](TeamStat &stat) {
        stat.getScores();
        for (const RegionEntry &region : regionTable()) {
            if (!(figuresOf(stat, region.name) == RegionFigures{0, 0.0f, 0, 0})
                || stat.getSelected(region.name, 3) != 0)
                return false;
        }
        return true;
    };

    {
        RegionFixture fixture({{"BJ1", 30}});
        // A name that is no region gives 0 everywhere and adds no region.
        TeamStat stat(&fixture.contest.setup());
        stat.getScores();
        // Region names are the Chinese names, so the Latin "Beijing" matches nothing.
        QCOMPARE(figuresOf(stat, "Beijing"), (RegionFigures{0, 0.0f, 0, 0}));
        QCOMPARE(stat.getSelected("Beijing", 1), 0);
        QCOMPARE(stat.teams.size(), 34);

        TeamStat noContest(nullptr);
        QVERIFY(allZero(noContest));

        // The global statistics are hidden while noStatistics is built and checked, then put back
        // so the fixture's destructor still deletes them.
        MyStat *held = mystat;
        mystat = nullptr;
        TeamStat noStatistics(&fixture.contest.setup());
        QVERIFY(allZero(noStatistics));
        mystat = held;
    }
    {
        // A contest without a player list.
        RegionFixture fixture({});
        // With no players listed, the contest setup has no player information at all, not just an
        // empty list.
        QVERIFY(!fixture.contest.setup().getPlayerInfo());
        TeamStat stat(&fixture.contest.setup());
        QVERIFY(allZero(stat));
    }
}

QTEST_GUILESS_MAIN(TestTeamStat)
#include "tst_teamstat.moc"
