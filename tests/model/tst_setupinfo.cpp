// The contest model: its day array and registry, the setup file, and saving and opening a whole
// contest.

#include "modeltest.h"

#include "contestpaths.h"
#include "setupinfo.h"

#include <QDir>
#include <QTemporaryDir>

using modeltest::describe;
using modeltest::readFile;
using modeltest::writeFile;

namespace {

// Collects the day names by index from 0 up to getDayNum, in array order.
QStringList dayNames(const CSetupInfo &contest)
{
    QStringList names;
    for (int i = 0; i < contest.getDayNum(); ++i)
        names << contest.getDayInfo(i)->getDayname();
    return names;
}

// Returns a heap day with only its name set; the tests hand it straight to addADay, which takes
// ownership.
CDayInfo *newDay(const QString &name)
{
    CDayInfo *day = new CDayInfo;
    day->setDayname(name);
    return day;
}

// Each player gets the name "name of " plus its id, and the registry is returned by value.
CPlayerInfo registryOf(const QStringList &playerIds)
{
    CPlayerInfo registry;
    for (const QString &id : playerIds)
        registry.addPlayerInfo(id, "name of " + id);
    return registry;
}

// A contest at home with two days, tasks off their defaults, players and teams.
void buildContest(CSetupInfo &contest, const QString &home)
{
    contest.setHome(home);
    contest.setContestName("全国联赛 2024");
    contest.addADay(newDay("第一天"));
    contest.addADay(newDay("Day 2"));
    CDayInfo *first = contest.getDayInfo(0);
    // A base score, sample marks and limits are set away from their defaults, so a round trip that
    // lost any of them would show up in describe().
    first->setBaseScore(100);

    CTaskInfo *sum = new CTaskInfo;
    sum->setTaskname("sum");
    sum->setTimelimit(0.5f);
    sum->setMemlimit(128);
    sum->setSamplenum(12);
    sum->setSampleMark(4, 0);
    // Point 4 gets mark 0 and point 12 gets 25, both away from the default mark of 10.
    sum->setSampleMark(12, 25);
    sum->setPlugname("quillard");
    first->addATask(sum);

    CTaskInfo *answers = new CTaskInfo;
    answers->setTaskname("guess");
    answers->setCommitType(ANSWERS);
    // Emptying the compile list first leaves the cpp command as the task's only entry.
    answers->setCcl(0, nullptr);
    answers->addACcl(new CCompileCmd{"cpp", "g++ -O2 -o %o %i "});
    first->addATask(answers);

    CTaskInfo *invalid = new CTaskInfo;
    invalid->setTaskname("draft");
    invalid->setCommitType(INVALID);
    invalid->setTimelimit(3.0f);
    // Day 2's single task is INVALID with a 3.0 limit, which checks that a non-source type
    // survives saving and opening.
    contest.getDayInfo(1)->addATask(invalid);

    CPlayerInfo registry = registryOf({"BJ-01", "sh-02", "GD-03"});
    registry.getTeamInfo()->append(TeamInfo("BJ", "北京"));
    registry.getTeamInfo()->append(TeamInfo("SH", "上海"));
    // setPlayerInfo copies the registry, so it does not matter that the local goes out of scope
    // when this returns.
    contest.setPlayerInfo(&registry);
}

} // namespace

// Covers CSetupInfo in memory and through its setup file, day files, task files and list files.
class TestSetupInfo : public QObject
{
    Q_OBJECT

private slots:
    void defaultsAndBounds();
    void addsAndDeletesDays();
    void refusesHundredthDay();
    void setPlayerInfoCopies();

    void roundTrip();
    void readsSetupFile_data();
    void readsSetupFile();
    void missingSetupFile();
    void contestWithoutRegistry();
    void writesSetupFile();
    void saveAsMovesTheHome();
    void saveStopsAtFirstFailure();
};

void TestSetupInfo::defaultsAndBounds()
{
    CSetupInfo contest;
    // A new contest has home "/", a default contest name, no days and no registry.
    QCOMPARE(describe(contest), QStringList({"home=/", "contest=程序设计竞赛", "days=0", "no registry"}));
    // With no days, the day array pointer is null.
    QVERIFY(!contest.getDayInfoAll());
    QVERIFY(!contest.getDayInfo(0));
    contest.addADay(newDay("a"));
    QVERIFY(!contest.getDayInfo(-1));
    // Index -1 and index getDayNum() are both out of range and return null.
    QVERIFY(!contest.getDayInfo(contest.getDayNum()));
    // Day 0 is the start of the array, so the days are stored contiguously.
    QCOMPARE(contest.getDayInfo(0), contest.getDayInfoAll());
}

void TestSetupInfo::addsAndDeletesDays()
{
    CSetupInfo contest;
    contest.setHome("/contest");
    CDayInfo *day = newDay("a");
    day->setHome("/other");
    contest.addADay(day); // freed by the contest
    contest.addADay(newDay("b"));
    contest.addADay(newDay("a")); // no test for duplicate names
    // A null day is ignored and does not change the count.
    contest.addADay(nullptr);
    QCOMPARE(dayNames(contest), QStringList({"a", "b", "a"}));
    // addADay overwrites the day's home with the contest's, so "/other" becomes "/contest".
    QCOMPARE(contest.getDayInfo(0)->getHome(), QStringLiteral("/contest"));

    // Indices -1 and 3 are out of range, so these deletes do nothing.
    contest.delADay(-1);
    contest.delADay(3);
    QCOMPARE(contest.getDayNum(), 3);
    // Later days shift down: after index 0 is removed, "b" is first.
    contest.delADay(0);
    QCOMPARE(dayNames(contest), QStringList({"b", "a"}));
    contest.delADay(1);
    contest.delADay(0);
    QCOMPARE(contest.getDayNum(), 0);
    // When the last day is deleted, the array pointer is null again.
    QVERIFY(!contest.getDayInfoAll());
}

void TestSetupInfo::refusesHundredthDay()
{
    CSetupInfo contest;
    // The loop adds MaxDays days; the expected count of 99 then shows that the next addADay is
    // refused and the last kept day is named "99".
    for (int i = 1; i <= CSetupInfo::MaxDays; ++i)
        contest.addADay(newDay(QString::number(i)));
    contest.addADay(newDay("100"));
    QCOMPARE(contest.getDayNum(), 99);
    QCOMPARE(contest.getDayInfo(98)->getDayname(), QStringLiteral("99"));
}

void TestSetupInfo::setPlayerInfoCopies()
{
    CSetupInfo contest;
    CPlayerInfo registry = registryOf({"a", "b"});
    // The contest keeps its own copy: players added to the local registry afterwards do not reach
    // it, and its pointer differs from the local one.
    contest.setPlayerInfo(&registry);
    registry.addPlayerInfo("c", "late");
    QCOMPARE(contest.getPlayerInfo()->getPlayerInfo()->size(), 2);
    QVERIFY(contest.getPlayerInfo() != &registry);

    contest.setPlayerInfo(contest.getPlayerInfo()); // its own registry: nothing happens
    // A null registry is ignored, and the current copy stays.
    contest.setPlayerInfo(nullptr);
    QCOMPARE(contest.getPlayerInfo()->getPlayerInfo()->size(), 2);

    // Setting the grown local registry again replaces the copy, which now has all three players.
    contest.setPlayerInfo(&registry);
    QCOMPARE(contest.getPlayerInfo()->getPlayerInfo()->size(), 3);
}

void TestSetupInfo::roundTrip()
{
    QTemporaryDir dir;
    CSetupInfo contest;
    buildContest(contest, dir.path());
    // Without an argument the save goes to the contest's current home.
    QVERIFY(contest.saveSetupInfo());

    // Constructing from a setup file path loads the whole contest, so matching describe() output
    // covers the days, tasks and registry.
    const CSetupInfo opened(contestpaths::setupFile(dir.path()));
    QCOMPARE(describe(opened), describe(contest));
}

void TestSetupInfo::readsSetupFile_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("days");
    QTest::addColumn<QStringList>("registry");

    // day1.info names its day "one"; player.info lists p1, team.info lists t1.
    const QStringList none{"no registry"};
    QTest::newRow("no day count") << QByteArray("NAME=c\n") << "c" << QStringList() << none;
    QTest::newRow("zero days") << QByteArray("DAYNUM=0\n") << "程序设计竞赛" << QStringList() << none;
    // DAYNUM=2 with only day1.info present gives a second day whose missing file leaves it with an
    // empty name.
    QTest::newRow("two days, one file") << QByteArray("DAYNUM=2\n") << "程序设计竞赛" << QStringList{"one", ""} << none;
    // A negative or non-numeric count gives no days.
    QTest::newRow("negative count") << QByteArray("DAYNUM=-1\n") << "程序设计竞赛" << QStringList() << none;
    QTest::newRow("count not a number") << QByteArray("DAYNUM=x\n") << "程序设计竞赛" << QStringList() << none;
    // A later DAYNUM replaces the earlier count: 2 and then 1 leaves one day.
    QTest::newRow("second count replaces")
        << QByteArray("DAYNUM=2\nDAYNUM=1\n") << "程序设计竞赛" << QStringList{"one"} << none;
    // A later negative count removes every day already created.
    QTest::newRow("negative count removes")
        << QByteArray("DAYNUM=2\nDAYNUM=-5\n") << "程序设计竞赛" << QStringList() << none;
    // Counts above MaxDays are clamped: day 1 is read from its file, and days 2 to 99 have empty
    // names.
    QStringList bounded{"one"};
    for (int d = 2; d <= CSetupInfo::MaxDays; ++d)
        bounded << QString();
    QTest::newRow("count above 99") << QByteArray("DAYNUM=150\n") << "程序设计竞赛" << bounded << none;
    // A count too large for int is clamped in the same way.
    QTest::newRow("huge count") << QByteArray("DAYNUM=99999999999999999999\n") << "程序设计竞赛" << bounded << none;
    QTest::newRow("registry")
        << QByteArray("PLAYER=player.info\nTEAM=team.info\n") << "程序设计竞赛" << QStringList()
        << QStringList{"team=t1|T", "player=p1|P"};
    // A PLAYER key naming a missing file still creates a registry, but an empty one, not "no
    // registry".
    QTest::newRow("missing player list") << QByteArray("PLAYER=absent.info\n") << "程序设计竞赛"
                                         << QStringList() << QStringList();
    // Two PLAYER keys load the same list twice, and the second load appends.
    QTest::newRow("player lists append")
        << QByteArray("PLAYER=player.info\nPLAYER=player.info\n") << "程序设计竞赛" << QStringList()
        << QStringList{"player=p1|P", "player=p1|P"};
    // CR endings are stripped from keys and values, so NAME, DAYNUM and TEAM are all recognised.
    QTest::newRow("crlf") << QByteArray("NAME=c\r\nDAYNUM=1\r\nTEAM=team.info\r\n") << "c"
                          << QStringList{"one"} << QStringList{"team=t1|T"};
    QByteArray binary;
    for (int i = 0; i < 256; ++i)
        binary.append(char(i));
    // A file holding every byte value matches no key, so every default stays.
    QTest::newRow("binary garbage") << binary << "程序设计竞赛" << QStringList() << none;
}

void TestSetupInfo::readsSetupFile()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, name);
    QFETCH(QStringList, days);
    QFETCH(QStringList, registry);
    QTemporaryDir dir;
    const QString home = dir.path();
    // The fixture files are written first: day 1 has name "one" and one task, and each list holds
    // one record.
    QVERIFY(writeFile(contestpaths::dayFile(home, 1), "NAME=one\nTASKNUM=1\n"));
    QVERIFY(writeFile(contestpaths::playerListFile(home), "p1@P\n"));
    QVERIFY(writeFile(contestpaths::teamListFile(home), "t1@T\n"));
    QVERIFY(writeFile(contestpaths::setupFile(home), content));

    const CSetupInfo contest(contestpaths::setupFile(home));
    // The contest's home is the directory that holds the setup file.
    QCOMPARE(contest.getHome(), home);
    QCOMPARE(contest.getContestName(), name);
    QCOMPARE(dayNames(contest), days);
    QCOMPARE(describe(contest.getPlayerInfo()), registry);
    if (days.size() == 2) {
        QCOMPARE(contest.getDayInfo(0)->getTaskNum(), 1);
        // Day 2 has no file, so it gets the contest home, an empty name, base 0 and no tasks.
        QCOMPARE(describe(*contest.getDayInfo(1)), QStringList({"home=" + home, "day=", "base=0", "tasks=0"}));
    }
}

void TestSetupInfo::missingSetupFile()
{
    QTemporaryDir dir;
    const CSetupInfo opened(dir.filePath("setup.cfg"));
    // A missing setup file still sets the home from the path and leaves every other field at its
    // default.
    QCOMPARE(describe(opened), QStringList({"home=" + dir.path(), "contest=程序设计竞赛", "days=0", "no registry"}));

    CSetupInfo contest;
    buildContest(contest, "/kept");
    const QStringList before = describe(contest);
    QVERIFY(!contest.loadSetupInfo(dir.filePath("setup.cfg")));
    // loadSetupInfo reports false and leaves an already built contest untouched.
    QCOMPARE(describe(contest), before);
}

void TestSetupInfo::contestWithoutRegistry()
{
    QTemporaryDir dir;
    CSetupInfo contest;
    contest.setHome(dir.path());
    // With no registry, saving writes neither list file.
    QVERIFY(contest.saveSetupInfo());
    QVERIFY(!QFile::exists(contestpaths::playerListFile(dir.path())));
    QVERIFY(!QFile::exists(contestpaths::teamListFile(dir.path())));

    const CSetupInfo opened(contestpaths::setupFile(dir.path()));
    // Opening still gives a non-null registry, which is empty.
    QVERIFY(opened.getPlayerInfo());
    QCOMPARE(describe(opened.getPlayerInfo()), QStringList());

    // Lists an earlier save left in the directory are read.
    QVERIFY(writeFile(contestpaths::playerListFile(dir.path()), "old@Old\n"));
    // Even a contest without a registry writes PLAYER and TEAM keys, as writesSetupFile shows, so
    // this open finds the list file.
    const CSetupInfo reopened(contestpaths::setupFile(dir.path()));
    QCOMPARE(describe(reopened.getPlayerInfo()), QStringList({"player=old|Old"}));
}

void TestSetupInfo::writesSetupFile()
{
    QTemporaryDir dir;
    CSetupInfo contest;
    contest.addADay(newDay("d"));
    QVERIFY(contest.saveSetupInfo(dir.path()));
    QCOMPARE(QString::fromUtf8(readFile(contestpaths::setupFile(dir.path()))),
             QStringLiteral("NAME=程序设计竞赛\nDAYNUM=1\nPLAYER=player.info\nTEAM=team.info\n"));
    QVERIFY(QFile::exists(contestpaths::dayFile(dir.path(), 1)));
}

void TestSetupInfo::saveAsMovesTheHome()
{
    QTemporaryDir first;
    QTemporaryDir second;
    CSetupInfo contest;
    buildContest(contest, first.path());
    QVERIFY(contest.saveSetupInfo());
    // Saving to another directory moves the contest home and each day's home there.
    QVERIFY(contest.saveSetupInfo(second.path()));
    QCOMPARE(contest.getHome(), second.path());
    QCOMPARE(contest.getDayInfo(1)->getHome(), second.path());
    // Tasks keep the home they had, which is the first directory.
    QCOMPARE(contest.getDayInfo(1)->getTaskInfo(0)->getHome(), first.path()); // tasks keep theirs

    contest.setContestName("renamed");
    QVERIFY(contest.saveSetupInfo());
    // A later save without an argument goes to the new home, and the first directory keeps the old
    // name.
    QVERIFY(readFile(contestpaths::setupFile(second.path())).startsWith("NAME=renamed\n"));
    QVERIFY(readFile(contestpaths::setupFile(first.path())).startsWith("NAME=全国联赛 2024\n"));
    // Files are named by index: dayD.info for each day and taskD_T.info for task T of day D, next
    // to the two lists and setup.cfg.
    QCOMPARE(QDir(second.path()).entryList(QDir::Files),
             QStringList({"day1.info", "day2.info", "player.info", "setup.cfg", "task1_1.info",
                          "task1_2.info", "task2_1.info", "team.info"}));
}

void TestSetupInfo::saveStopsAtFirstFailure()
{
    QTemporaryDir dir;
    const QString home = dir.path();
    CSetupInfo contest;
    buildContest(contest, home);
    contest.addADay(newDay("third"));
    QVERIFY(writeFile(contestpaths::dayFile(home, 3), "NAME=before\n"));
    QVERIFY(writeFile(contestpaths::playerListFile(home), "old@Old\n"));

    // A directory where day 2's file belongs: day 1 is written, day 3 and the registry keep theirs.
    QVERIFY(QDir(home).mkdir("day2.info"));
    // Saving fails at day 2, after the setup file has been written.
    QVERIFY(!contest.saveSetupInfo());
    // Day 1's second task file exists, so day 1 and all its tasks were written before day 2 was
    // tried.
    QVERIFY(QFile::exists(contestpaths::taskFile(home, 1, 2)));
    QCOMPARE(readFile(contestpaths::dayFile(home, 3)), QByteArray("NAME=before\n"));
    QCOMPARE(readFile(contestpaths::playerListFile(home)), QByteArray("old@Old\n"));
    // No team list appears, so the registry is saved only after every day has been written.
    QVERIFY(!QFile::exists(contestpaths::teamListFile(home)));

    // An unwritable setup file stops everything.
    QTemporaryDir other;
    QVERIFY(QDir(other.path()).mkdir("setup.cfg"));
    QVERIFY(!contest.saveSetupInfo(other.path()));
    // With no setup file written, nothing else is written either: not a single file appears.
    QCOMPARE(QDir(other.path()).entryList(QDir::Files), QStringList());
}

QUARVEL_MODEL_TEST_MAIN(TestSetupInfo)
#include "tst_setupinfo.moc"
