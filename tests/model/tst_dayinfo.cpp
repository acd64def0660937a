// The day model: its task array, the day file and how reading it reads the task files.

#include "modeltest.h"

#include "contestpaths.h"
#include "dayinfo.h"

#include <QDir>
#include <QTemporaryDir>

using modeltest::describe;
using modeltest::readFile;
using modeltest::writeFile;

namespace {

// Task names in array order, so a day's tasks compare in one QCOMPARE.
QStringList taskNames(const CDayInfo &day)
{
    QStringList names;
    for (int i = 0; i < day.getTaskNum(); ++i)
        names << day.getTaskInfo(i)->getTaskname();
    return names;
}

// Made on the heap because the day that receives it takes ownership and frees it.
CTaskInfo *newTask(const QString &name)
{
    CTaskInfo *task = new CTaskInfo;
    task->setTaskname(name);
    return task;
}

// A day at home with tasks of these names.
void fill(CDayInfo &day, const QString &home, const QStringList &names)
{
    // The home is set before adding because an added task takes the day's home, as addsTasks
    // shows.
    day.setHome(home);
    for (const QString &name : names)
        day.addATask(newTask(name));
}

} // namespace

// The day file day<d>.info gives the name, base score and task count, and task i of day d is read
// from or written to task<d>_<i>.info, with i counted from 1.
class TestDayInfo : public QObject
{
    Q_OBJECT

private slots:
    void defaultsAndBounds();
    void addsTasks();
    void refusesHundredthTask();
    void deletesTasks_data();
    void deletesTasks();
    void setTaskInfoCopies();
    void assignmentCopiesTasks();

    void readsDayFile_data();
    void readsDayFile();
    void readTasksComeFromTheirFiles();
    void missingDayFileSetsOnlyHome();
    void writesDayFile();
    void deletedTaskLeavesOldFileUnread();
    void saveStopsAtFirstFailure();
};

void TestDayInfo::defaultsAndBounds()
{
    // A new day has home "/", no name, a base of 0, no task array, and index 0 gives null.
    CDayInfo day;
    QCOMPARE(describe(day), QStringList({"home=/", "day=", "base=0", "tasks=0"}));
    QVERIFY(!day.getTaskInfoAll());
    QVERIFY(!day.getTaskInfo(0));

    fill(day, "/h", {"a", "b"});
    QVERIFY(!day.getTaskInfo(-1));
    QVERIFY(!day.getTaskInfo(day.getTaskNum()));
    // Tasks sit in one contiguous array: task i is getTaskInfoAll() + i.
    QCOMPARE(day.getTaskInfo(1), day.getTaskInfoAll() + 1);
    // Indexes outside 0 to count - 1 are ignored by delATask.
    day.delATask(-1);
    day.delATask(day.getTaskNum());
    QCOMPARE(taskNames(day), QStringList({"a", "b"}));
}

void TestDayInfo::addsTasks()
{
    CDayInfo day;
    day.setHome(QStringLiteral("/contest"));
    CTaskInfo *task = newTask("sum");
    task->setHome("/other");
    day.addATask(task); // freed by the day
    day.addATask(newTask("sum")); // names need not be unique
    // A null task is ignored and the count stays at two.
    day.addATask(nullptr);
    QCOMPARE(taskNames(day), QStringList({"sum", "sum"}));
    // The day's home replaces the task's own "/other".
    QCOMPARE(day.getTaskInfo(0)->getHome(), QStringLiteral("/contest"));
}

void TestDayInfo::refusesHundredthTask()
{
    CDayInfo day;
    for (int i = 1; i <= CDayInfo::MaxTasks; ++i)
        day.addATask(newTask(QString::number(i)));
    QCOMPARE(day.getTaskNum(), 99);
    day.addATask(newTask("100")); // freed, nothing added
    QCOMPARE(day.getTaskNum(), 99);
    // The first 99 stay in order; the refused task does not take the last place.
    QCOMPARE(day.getTaskInfo(98)->getTaskname(), QStringLiteral("99"));
}

void TestDayInfo::deletesTasks_data()
{
    QTest::addColumn<QList<int>>("positions");
    QTest::addColumn<QStringList>("after");
    QTest::newRow("middle") << QList<int>{1} << QStringList{"a", "c"};
    QTest::newRow("first") << QList<int>{0} << QStringList{"b", "c"};
    QTest::newRow("last") << QList<int>{2} << QStringList{"a", "b"};
    // Deleting position 0 three times empties the day.
    QTest::newRow("all") << QList<int>{0, 0, 0} << QStringList();
    // 3 is one past the end and -1 is before the start; both deletions are ignored.
    QTest::newRow("outside") << QList<int>{3, -1} << QStringList{"a", "b", "c"};
}

void TestDayInfo::deletesTasks()
{
    QFETCH(QList<int>, positions);
    QFETCH(QStringList, after);
    CDayInfo day;
    fill(day, "/h", {"a", "b", "c"});
    for (int i : positions)
        day.delATask(i);
    QCOMPARE(taskNames(day), after);
    // The array is freed exactly when the last task is gone.
    QCOMPARE(day.getTaskInfoAll() == nullptr, after.isEmpty());
}

void TestDayInfo::setTaskInfoCopies()
{
    CTaskInfo mine[2];
    mine[0].setTaskname("x");
    mine[1].setTaskname("y");
    CDayInfo day;
    fill(day, "/h", {"old"});
    // The day's tasks are replaced by copies of the two in mine, so renaming mine[0] afterwards
    // does not reach the day.
    day.setTaskInfo(2, mine);
    mine[0].setTaskname("changed");
    QCOMPARE(taskNames(day), QStringList({"x", "y"}));

    // A source inside the day's current array still gives a correct copy: one task, y.
    day.setTaskInfo(1, day.getTaskInfoAll() + 1); // from its own array
    QCOMPARE(taskNames(day), QStringList({"y"}));
    // A null source with a count of 3 leaves no tasks and no array.
    day.setTaskInfo(3, nullptr);
    QCOMPARE(day.getTaskNum(), 0);
    QVERIFY(!day.getTaskInfoAll());
}

void TestDayInfo::assignmentCopiesTasks()
{
    CDayInfo source;
    fill(source, "/h", {"a", "b"});
    source.setDayname("Day 1");
    source.setBaseScore(50);
    source.getTaskInfo(1)->setSamplenum(3);

    CDayInfo copy;
    fill(copy, "/x", {"gone"});
    // Assignment replaces the target's tasks and fields with the source's; the copy is deep, so
    // renaming source task 0 afterwards leaves the copy's task 0 as "a".
    copy = source;
    QCOMPARE(describe(copy), describe(source));
    source.getTaskInfo(0)->setTaskname("changed");
    QCOMPARE(copy.getTaskInfo(0)->getTaskname(), QStringLiteral("a"));
}

void TestDayInfo::readsDayFile_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("base");
    QTest::addColumn<QStringList>("tasks");

    // Task files task1_1.info and task1_3.info exist (names t1 and t3); the day holds a task "pre".
    QTest::newRow("two tasks, second file missing")
        << QByteArray("NAME=d\nBASESCORE=5\nTASKNUM=2\n") << "d" << 5 << QStringList{"t1", "Unknown"};
    // Tasks 1 to 3 are read from task1_1 to task1_3; the missing task1_2 leaves a default task
    // named "Unknown".
    QTest::newRow("three tasks") << QByteArray("TASKNUM=3\n") << "" << 0 << QStringList{"t1", "Unknown", "t3"};
    // Key order in the file does not matter.
    QTest::newRow("count first") << QByteArray("TASKNUM=2\nBASESCORE=5\nNAME=d\n") << "d" << 5 << QStringList{"t1", "Unknown"};
    QTest::newRow("later name wins") << QByteArray("NAME=a\nNAME=b\nTASKNUM=1\n") << "b" << 0 << QStringList{"t1"};
    // A count of 0 removes the held task "pre"; a negative or non-numeric count does the same.
    QTest::newRow("no tasks") << QByteArray("NAME=d\nTASKNUM=0\n") << "d" << 0 << QStringList();
    QTest::newRow("negative count") << QByteArray("TASKNUM=-3\n") << "" << 0 << QStringList();
    QTest::newRow("count not a number") << QByteArray("TASKNUM=two\n") << "" << 0 << QStringList();
    QTest::newRow("no count keeps the tasks") << QByteArray("NAME=d\n") << "d" << 0 << QStringList{"pre"};
    QTest::newRow("empty file keeps the tasks") << QByteArray() << "" << 0 << QStringList{"pre"};
    // A base that is not a number reads as 0; a negative base is kept as it is.
    QTest::newRow("base not a number") << QByteArray("BASESCORE=x\nTASKNUM=0\n") << "" << 0 << QStringList();
    QTest::newRow("negative base") << QByteArray("BASESCORE=-5\nTASKNUM=0\n") << "" << -5 << QStringList();
    QTest::newRow("crlf") << QByteArray("NAME=d\r\nTASKNUM=1\r\n") << "d" << 0 << QStringList{"t1"};
    // Keys match anywhere in a line, and a value ends where its own key appears again, which
    // leaves "a " with its blank.
    QTest::newRow("name key in mid-line") << QByteArray("xx NAME=abc\nTASKNUM=0\n") << "abc" << 0 << QStringList();
    QTest::newRow("value holding its key") << QByteArray("NAME=a NAME=b\nTASKNUM=0\n") << "a " << 0 << QStringList();
}

void TestDayInfo::readsDayFile()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, name);
    QFETCH(int, base);
    QFETCH(QStringList, tasks);
    QTemporaryDir dir;
    const QString home = dir.path();
    QVERIFY(writeFile(contestpaths::taskFile(home, 1, 1), "NAME=t1\n"));
    QVERIFY(writeFile(contestpaths::taskFile(home, 1, 3), "NAME=t3\n"));
    QVERIFY(writeFile(contestpaths::dayFile(home, 1), content));

    // An unrelated earlier read with a count must not lend it to this one.
    QVERIFY(writeFile(contestpaths::dayFile(home, 2), "TASKNUM=3\n"));
    CDayInfo earlier;
    QVERIFY(earlier.loadDayInfo(home, 2));

    CDayInfo day;
    // The day starts with home "/old" and task "pre", so the rows show what a read replaces and
    // what it keeps.
    fill(day, "/old", {"pre"});
    QVERIFY(day.loadDayInfo(home, 1));
    // The home becomes the directory read from, whatever the content.
    QCOMPARE(day.getHome(), home);
    QCOMPARE(day.getDayname(), name);
    QCOMPARE(day.getBaseScore(), base);
    QCOMPARE(taskNames(day), tasks);
}

void TestDayInfo::readTasksComeFromTheirFiles()
{
    QTemporaryDir dir;
    const QString home = dir.path();
    // 150 is above MaxTasks; only task4_2.info exists, with a name, one compiler line and a time
    // limit.
    QVERIFY(writeFile(contestpaths::dayFile(home, 4), "TASKNUM=150\n"));
    QVERIFY(writeFile(contestpaths::taskFile(home, 4, 2), "NAME=b\nCCL=c@gcc %i\nLIMIT=3\n"));
    CDayInfo day;
    QVERIFY(day.loadDayInfo(home, 4));
    QCOMPARE(day.getTaskNum(), CDayInfo::MaxTasks); // a damaged count is bounded
    const CTaskInfo defaultTask;
    // Every task, read or defaulted, takes the day's home.
    for (int i = 0; i < day.getTaskNum(); ++i)
        QCOMPARE(day.getTaskInfo(i)->getHome(), home);
    QCOMPARE(day.getTaskInfo(0)->getCclnum(), defaultTask.getCclnum()); // missing file: default task
    QCOMPARE(modeltest::describe(*day.getTaskInfo(1)).last(), QStringLiteral("ccls=c@gcc %i"));
    QCOMPARE(day.getTaskInfo(1)->getTimelimit(), 3.0f);

    // Twenty digits overflow int, yet the count still ends at 99.
    QVERIFY(writeFile(contestpaths::dayFile(home, 4), "TASKNUM=99999999999999999999\n"));
    QVERIFY(day.loadDayInfo(home, 4));
    QCOMPARE(day.getTaskNum(), CDayInfo::MaxTasks);
}

void TestDayInfo::missingDayFileSetsOnlyHome()
{
    QTemporaryDir dir;
    QVERIFY(writeFile(contestpaths::taskFile(dir.path(), 1, 1), "NAME=t1\n"));
    CDayInfo day;
    fill(day, "/old", {"pre"});
    day.setDayname("kept");
    // Without day1.info the read fails and only the home changes; the task file task1_1 is not
    // read.
    QVERIFY(!day.loadDayInfo(dir.path(), 1));
    QCOMPARE(day.getHome(), dir.path());
    QCOMPARE(day.getDayname(), QStringLiteral("kept"));
    QCOMPARE(taskNames(day), QStringList({"pre"}));
}

void TestDayInfo::writesDayFile()
{
    QTemporaryDir dir;
    CDayInfo day;
    fill(day, "/old", {"a", "b"});
    day.setDayname("第一天");
    day.setBaseScore(-20);
    // Saving sets the day's home to the target and writes day12.info and one task file per task.
    QVERIFY(day.saveDayInfo(dir.path(), 12));
    QCOMPARE(day.getHome(), dir.path());
    // The day file holds exactly three lines, name, base and count, in that order and in UTF-8.
    QCOMPARE(QString::fromUtf8(readFile(dir.filePath("day12.info"))),
             QStringLiteral("NAME=第一天\nBASESCORE=-20\nTASKNUM=2\n"));
    // NAME is not on a task file's first line, hence the newline before it in the match.
    QVERIFY(readFile(dir.filePath("task12_1.info")).contains("\nNAME=a\n"));
    QVERIFY(readFile(dir.filePath("task12_2.info")).contains("\nNAME=b\n"));

    CDayInfo read;
    QVERIFY(read.loadDayInfo(dir.path(), 12));
    // The tasks keep the home they had; read back, they have the day's.
    for (int i = 0; i < day.getTaskNum(); ++i)
        day.getTaskInfo(i)->setHome(dir.path());
    QCOMPARE(describe(read), describe(day));
}

void TestDayInfo::deletedTaskLeavesOldFileUnread()
{
    QTemporaryDir dir;
    CDayInfo day;
    fill(day, dir.path(), {"a", "b", "c"});
    QVERIFY(day.saveDayInfo(dir.path(), 1));
    // Deleting b moves c to position 2 in the next save.
    day.delATask(1);
    QVERIFY(day.saveDayInfo(dir.path(), 1));
    QVERIFY(readFile(dir.filePath("day1.info")).endsWith("TASKNUM=2\n"));
    QVERIFY(readFile(dir.filePath("task1_2.info")).contains("\nNAME=c\n"));
    QVERIFY(readFile(dir.filePath("task1_3.info")).contains("\nNAME=c\n")); // left on disk

    CDayInfo read;
    QVERIFY(read.loadDayInfo(dir.path(), 1));
    // The reader stops at the count of 2, so the stale task1_3.info is not read.
    QCOMPARE(taskNames(read), QStringList({"a", "c"}));
}

void TestDayInfo::saveStopsAtFirstFailure()
{
    QTemporaryDir dir;
    CDayInfo day;
    fill(day, dir.path(), {"a", "b", "c"});
    // A directory where a task file belongs cannot be written over.
    QVERIFY(QDir(dir.path()).mkdir("task1_2.info"));
    // Task files are written in order: task1_1 is made, task1_2 fails, and task1_3 is not written.
    QVERIFY(!day.saveDayInfo(dir.path(), 1));
    QVERIFY(QFile::exists(dir.filePath("task1_1.info")));
    QVERIFY(!QFile::exists(dir.filePath("task1_3.info")));

    QVERIFY(QDir(dir.path()).mkdir("day2.info"));
    // When the day file itself cannot be written, no task file follows, so the day file is written
    // first.
    QVERIFY(!day.saveDayInfo(dir.path(), 2));
    QVERIFY(!QFile::exists(dir.filePath("task2_1.info")));
}

QUARVEL_MODEL_TEST_MAIN(TestDayInfo)
#include "tst_dayinfo.moc"
