// The player and team registry: its list files, the import file and the player records.

#include "modeltest.h"

#include "contestpaths.h"
#include "playerinfo.h"

#include <QDir>
#include <QTemporaryDir>

using modeltest::describe;
using modeltest::readFile;
using modeltest::writeFile;

// Qt Test runs each private slot as a test function, and a slot named X_data supplies the rows
// that QFETCH reads inside X.
class TestPlayerInfo : public QObject
{
    Q_OBJECT

private slots:
    void readsListFile_data();
    void readsListFile();
    void readingTwiceAppends();
    void missingFilesAddNothing();
    void importsCommaFile_data();
    void importsCommaFile();
    void equalityIgnoresCase_data();
    void equalityIgnoresCase();
    void deletesById();
    void deleteAllKeepsTeams();
    void listsAreLiveAndCopiesIndependent();
    void savesAndReadsBack();
    void atSignsAreNotEscaped();
    void saveStopsAtTeamList();
};

// Each row pairs the raw bytes of a list file with the expected describe() output, where each
// record shows as "player=id|name" in file order.
void TestPlayerInfo::readsListFile_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QStringList>("players");
    // The empty line and "@Nobody", which has an empty id, both yield no record, so only a1 and b2
    // remain.
    QTest::newRow("two players, empty line, no id")
        << QByteArray("a1@Ann\nb2@Bob\n\n@Nobody\n") << QStringList{"player=a1|Ann", "player=b2|Bob"};
    // A line without '@' gives a record whose id is the whole line and whose name is empty.
    QTest::newRow("no sign: whole line is the id") << QByteArray("just-id\n") << QStringList{"player=just-id|"};
    QTest::newRow("third field dropped") << QByteArray("a1@Ann@extra\n") << QStringList{"player=a1|Ann"};
    QTest::newRow("empty name") << QByteArray("a1@\n") << QStringList{"player=a1|"};
    // Blanks around either field are kept, not trimmed.
    QTest::newRow("blanks kept") << QByteArray(" a1 @ Ann \n") << QStringList{"player= a1 | Ann "};
    // The CR before each LF is stripped, so it is not left at the end of the name.
    QTest::newRow("crlf") << QByteArray("a1@Ann\r\nb2@Bob\r\n") << QStringList{"player=a1|Ann", "player=b2|Bob"};
    QTest::newRow("utf-8") << QByteArray("BJ-01@张三\n") << QStringList{"player=BJ-01|张三"};
    // Repeated ids are not merged, and each line stays a separate record.
    QTest::newRow("duplicates kept") << QByteArray("a@1\na@2\n") << QStringList{"player=a|1", "player=a|2"};
    // An undecodable byte is replaced rather than dropping the line, so the record still counts.
    QTest::newRow("invalid utf-8 still a record") << QByteArray("x@\xff\n") << QStringList{"player=x|\xef\xbf\xbd"};
}

// One file is read both as a player list and as a team list; team records print as "team=", so
// renaming that prefix lets one expected list check both loaders.
void TestPlayerInfo::readsListFile()
{
    QFETCH(QByteArray, content);
    QFETCH(QStringList, players);
    QTemporaryDir dir;
    QVERIFY(writeFile(dir.filePath("list"), content));
    CPlayerInfo registry;
    registry.loadPlayerInfo(dir.filePath("list"));
    QCOMPARE(describe(&registry), players);

    CPlayerInfo teams;
    teams.loadTeamInfo(dir.filePath("list"));
    QCOMPARE(describe(&teams).replaceInStrings("team=", "player="), players);
}

void TestPlayerInfo::readingTwiceAppends()
{
    QTemporaryDir dir;
    QVERIFY(writeFile(dir.filePath("list"), "a@A\n"));
    CPlayerInfo registry;
    registry.loadPlayerInfo(dir.filePath("list"));
    registry.loadPlayerInfo(dir.filePath("list"));
    registry.loadTeamInfo(dir.filePath("list"));
    // Each load appends rather than clearing, and describe() lists teams before players, so the
    // team loaded last still comes first.
    QCOMPARE(describe(&registry), QStringList({"team=a|A", "player=a|A", "player=a|A"}));
}

void TestPlayerInfo::missingFilesAddNothing()
{
    QTemporaryDir dir;
    CPlayerInfo registry;
    registry.addPlayerInfo("a", "A");
    registry.loadPlayerInfo(dir.filePath("absent"));
    registry.loadTeamInfo(dir.filePath("absent"));
    // A directory path must add nothing, the same as a missing file, and must leave the existing
    // record alone.
    registry.importPlayerInfo(dir.path()); // a directory
    QCOMPARE(describe(&registry), QStringList({"player=a|A"}));
}

// Comma import uses only the first two comma fields, skips lines with an empty id and empty lines,
// and treats '@' as plain text, unlike the list files.
void TestPlayerInfo::importsCommaFile_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QStringList>("players");
    QTest::newRow("two fields") << QByteArray("a1,Ann\n") << QStringList{"player=a1|Ann"};
    QTest::newRow("three fields") << QByteArray("a1,Ann,school\n") << QStringList{"player=a1|Ann"};
    QTest::newRow("no comma") << QByteArray("a1\n") << QStringList{"player=a1|"};
    QTest::newRow("empty id skipped") << QByteArray(",Ann\n\nb2,Bob\n") << QStringList{"player=b2|Bob"};
    QTest::newRow("at sign is text") << QByteArray("a@1,Ann@x\n") << QStringList{"player=a@1|Ann@x"};
    QTest::newRow("crlf") << QByteArray("a1,Ann\r\n") << QStringList{"player=a1|Ann"};
}

void TestPlayerInfo::importsCommaFile()
{
    QFETCH(QByteArray, content);
    QFETCH(QStringList, players);
    QTemporaryDir dir;
    QVERIFY(writeFile(dir.filePath("import.csv"), content));
    CPlayerInfo registry;
    // This record, added before the import, checks that importing appends after existing players
    // instead of replacing them.
    registry.addPlayerInfo("first", "kept");
    registry.importPlayerInfo(dir.filePath("import.csv"));
    QCOMPARE(describe(&registry), QStringList{"player=first|kept"} + players);
}

void TestPlayerInfo::equalityIgnoresCase_data()
{
    QTest::addColumn<QString>("left");
    QTest::addColumn<QString>("right");
    QTest::addColumn<bool>("equal");
    QTest::newRow("other case") << "ab-01" << "AB-01" << true;
    QTest::newRow("same") << "ab-01" << "ab-01" << true;
    QTest::newRow("other id") << "ab-01" << "ab-02" << false;
    // Ids are compared with full case folding: "straße" must equal "STRASSE", which a
    // per-character case comparison would not give.
    QTest::newRow("full case mapping") << QString::fromUtf8("straße") << "STRASSE" << true;
    // Case folding is still a whole-string comparison, so a prefix does not count as equal.
    QTest::newRow("prefix only") << "ab" << "ab-01" << false;
}

void TestPlayerInfo::equalityIgnoresCase()
{
    QFETCH(QString, left);
    QFETCH(QString, right);
    QFETCH(bool, equal);
    // The names differ on purpose, so equality is expected to depend on the id alone.
    QCOMPARE(PlayerInfo(left, "one name") == PlayerInfo(right, "another name"), equal);
}

void TestPlayerInfo::deletesById()
{
    CPlayerInfo registry;
    registry.addPlayerInfo("ab-01", "first");
    registry.addPlayerInfo("cd-02", "second");
    registry.addPlayerInfo("ab-01", "third");
    registry.delPlayerInfoById("AB-01"); // exact comparison, unlike operator==
    QCOMPARE(registry.getPlayerInfo()->size(), 3);
    // Only the first record with a matching id is removed: "first" goes, and "third" stays after
    // cd-02 in its original order.
    registry.delPlayerInfoById("ab-01");
    QCOMPARE(describe(&registry), QStringList({"player=cd-02|second", "player=ab-01|third"}));
    // An unknown id removes nothing.
    registry.delPlayerInfoById("zz");
    QCOMPARE(registry.getPlayerInfo()->size(), 2);
}

void TestPlayerInfo::deleteAllKeepsTeams()
{
    CPlayerInfo registry;
    // getTeamInfo returns the live team list, so appending through it fills the registry directly.
    registry.getTeamInfo()->append(TeamInfo("t", "T"));
    registry.addPlayerInfo("a", "A");
    registry.delPlayerInfoAll();
    // Clearing all players leaves the team list intact.
    QCOMPARE(describe(&registry), QStringList({"team=t|T"}));
}

void TestPlayerInfo::listsAreLiveAndCopiesIndependent()
{
    CPlayerInfo registry;
    // Both getters are expected to return the same list pointer, so an append through one is seen
    // through the other.
    QCOMPARE(registry.getPlayerInfo(), registry.getPlayerInfoInternal());
    registry.getPlayerInfo()->append(PlayerInfo("a", "A"));
    QCOMPARE(registry.getPlayerInfoInternal()->size(), 1);

    CPlayerInfo copy;
    // Assignment must give the copy its own lists: a player added to the source afterwards must
    // not appear in the copy.
    copy = registry;
    registry.addPlayerInfo("b", "B");
    QCOMPARE(describe(&copy), QStringList({"player=a|A"}));
}

void TestPlayerInfo::savesAndReadsBack()
{
    QTemporaryDir dir;
    CPlayerInfo registry;
    // Saving an empty registry still creates both list files, each with no content.
    QVERIFY(registry.save(dir.path()));
    QCOMPARE(readFile(contestpaths::teamListFile(dir.path())), QByteArray());
    QCOMPARE(readFile(contestpaths::playerListFile(dir.path())), QByteArray());

    registry.getTeamInfo()->append(TeamInfo("BJ", "北京"));
    registry.addPlayerInfo("BJ-01", "张三");
    // Blanks around a name are written as they are.
    registry.addPlayerInfo("bj-02", " Li Si ");
    QVERIFY(registry.save(dir.path()));
    // Records are written as id@name, one per line with LF endings, in insertion order.
    QCOMPARE(readFile(contestpaths::playerListFile(dir.path())),
             QByteArray("BJ-01@\xe5\xbc\xa0\xe4\xb8\x89\nbj-02@ Li Si \n"));

    CPlayerInfo read;
    read.loadTeamInfo(contestpaths::teamListFile(dir.path()));
    read.loadPlayerInfo(contestpaths::playerListFile(dir.path()));
    // Loading the team list and then the player list must reproduce the saved registry's
    // describe() output exactly.
    QCOMPARE(describe(&read), describe(&registry));
}

void TestPlayerInfo::atSignsAreNotEscaped()
{
    QTemporaryDir dir;
    CPlayerInfo registry;
    registry.addPlayerInfo("a", "Ann@home");
    registry.addPlayerInfo("b@x", "Bob");
    QVERIFY(registry.save(dir.path()));
    // Fields are written raw, so an '@' inside a name or an id reaches the file unchanged.
    QCOMPARE(readFile(contestpaths::playerListFile(dir.path())), QByteArray("a@Ann@home\nb@x@Bob\n"));

    CPlayerInfo read;
    read.loadPlayerInfo(contestpaths::playerListFile(dir.path()));
    // Reading splits each line at its first '@' and drops any third field, so "Ann@home" comes
    // back as "Ann", and id "b@x" becomes id "b" with name "x".
    QCOMPARE(describe(&read), QStringList({"player=a|Ann", "player=b|x"}));
}

void TestPlayerInfo::saveStopsAtTeamList()
{
    QTemporaryDir dir;
    // A directory named team.info makes the team list unwritable.
    QVERIFY(QDir(dir.path()).mkdir("team.info"));
    CPlayerInfo registry;
    registry.addPlayerInfo("a", "A");
    // save reports the failure, and the player list is never written, so the team list is written
    // before the player list.
    QVERIFY(!registry.save(dir.path()));
    QVERIFY(!QFile::exists(contestpaths::playerListFile(dir.path())));

    QVERIFY(QDir(dir.path()).rmdir("team.info"));
    QVERIFY(QDir(dir.path()).mkdir("player.info"));
    // With only player.info blocked, save still fails, but the team list written first is left on
    // disk.
    QVERIFY(!registry.save(dir.path()));
    QVERIFY(QFile::exists(contestpaths::teamListFile(dir.path())));
}

QUARVEL_MODEL_TEST_MAIN(TestPlayerInfo)
#include "tst_playerinfo.moc"
