// The task model: defaults, bounds of its accessors, compile commands, and the task file.

#include "modeltest.h"

#include "contestpaths.h"
#include "taskinfo.h"

#include <QTemporaryDir>

#include <climits>

using modeltest::describe;
using modeltest::readFile;
using modeltest::writeFile;

namespace {

// getCcl by index is 1-based, so the loop runs from 1 to getCclnum to list the suffixes in order.
QStringList suffixes(const CTaskInfo &task)
{
    QStringList list;
    for (int i = 1; i <= task.getCclnum(); ++i)
        list << task.getCcl(i)->suffix;
    return list;
}

// The described field of a task, by its describe() name.
QString fieldOf(const CTaskInfo &task, const QString &name)
{
    // Returns the text after "name=" in the first matching describe() entry.
    for (const QString &entry : describe(task))
        if (entry.startsWith(name + '='))
            return entry.mid(name.size() + 1);
    return QStringLiteral("no such field");
}

// A default task's file: the keys in fixed order, each compile command as CCL=suffix@command with
// its trailing blank kept, and no MARK lines because every mark is at its default.
const QByteArray defaultTaskFile = "TITLE=\nNAME=Unknown\nRUN=\nINFILESUFFIX=in\nANSFILESUFFIX=ans\n"
                                   "PLUG=\nTYPE=SOURCE\nLIMIT=1\nMEMLIMITS=32\nSAMPLES=10\n"
                                   "CCL=c@gcc -o %o %i \nCCL=cpp@g++ -o %o %i \nCCL=pas@fpc %i \n";

} // namespace

// Covers CTaskInfo accessors and their bounds, the compile-command list, copying, and the task
// file format.
class TestTaskInfo : public QObject
{
    Q_OBJECT

private slots:
    void defaults();
    void marks_data();
    void marks();
    void total_data();
    void total();
    void compileCommandLookup();
    void addsCompileCommand_data();
    void addsCompileCommand();
    void deletesCompileCommand_data();
    void deletesCompileCommand();
    void setCclCopies();
    void assignmentCopiesEverything();

    void readsTaskFile_data();
    void readsTaskFile();
    void missingFileSetsOnlyHome();
    void writesDefaultTask();
    void writesTimeLimit_data();
    void writesTimeLimit();
    void writesMarks_data();
    void writesMarks();
    void roundTrip();
    void unescapedValuesDoNotReadBack();
    void unwritableDirectoryFails();
};

void TestTaskInfo::defaults()
{
    const CTaskInfo task;
    // Defaults: name "Unknown", type 0, limit 1, 10 points, memory 32, no marks away from the
    // default, and the commands c, cpp and pas.
    QCOMPARE(describe(task),
             QStringList({"home=", "name=Unknown", "title=", "run=", "plug=", "in=in", "ans=ans",
                          "type=0", "limit=1", "samples=10", "mem=32", "marks=",
                          "ccls=c@gcc -o %o %i |cpp@g++ -o %o %i |pas@fpc %i "}));
    // The total is 10 points times the default mark of 10.
    QCOMPARE(task.getTotal(), 100);
    // The array pointer equals the entry at index 1, so index 1 is the first slot.
    QCOMPARE(task.getCclAll(), task.getCcl(1));
}

// Slots 0 to 99 store a mark; other points read back 10 and ignore the set, and a negative mark is
// refused, leaving 10.
void TestTaskInfo::marks_data()
{
    QTest::addColumn<int>("point");
    QTest::addColumn<int>("mark");
    QTest::addColumn<int>("stored");
    QTest::newRow("first point") << 1 << 7 << 7;
    QTest::newRow("zero mark") << 4 << 0 << 0;
    QTest::newRow("slot 0") << 0 << 7 << 7;
    QTest::newRow("point 99") << 99 << 3 << 3;
    QTest::newRow("point 100 reads 10") << 100 << 3 << 10;
    QTest::newRow("negative point reads 10") << -1 << 3 << 10;
    QTest::newRow("negative mark refused") << 5 << -2 << 10;
    QTest::newRow("huge point") << INT_MAX << 3 << 10;
}

void TestTaskInfo::marks()
{
    QFETCH(int, point);
    QFETCH(int, mark);
    QFETCH(int, stored);
    CTaskInfo task;
    task.setSampleMark(point, mark);
    QCOMPARE(task.getSampleMark(point), stored);
}

void TestTaskInfo::total_data()
{
    QTest::addColumn<int>("points");
    QTest::addColumn<int>("point4");
    QTest::addColumn<int>("total");
    QTest::newRow("default") << 10 << 10 << 100;
    QTest::newRow("no points") << 0 << 10 << 0;
    QTest::newRow("negative count") << -3 << 10 << 0;
    // 12 points with point 4 at 0 gives 11 times 10, or 110.
    QTest::newRow("12 points, point 4 zero") << 12 << 0 << 110;
    // 101 points: points 1 to 99 give 98 times 10 plus 20, or 1000, and the 2 points past 99 count
    // 10 each, giving 1020.
    QTest::newRow("points above 99 count 10") << 101 << 20 << 1020;
    // The sum is expected to be exactly INT_MAX, so it must saturate rather than wrap.
    QTest::newRow("huge count stays in range") << INT_MAX << 10 << INT_MAX;
}

void TestTaskInfo::total()
{
    QFETCH(int, points);
    QFETCH(int, point4);
    QFETCH(int, total);
    CTaskInfo task;
    task.setSamplenum(points);
    task.setSampleMark(4, point4);
    QCOMPARE(task.getTotal(), total);
}

void TestTaskInfo::compileCommandLookup()
{
    CTaskInfo task;
    QVERIFY(!task.getCcl(0));
    QVERIFY(!task.getCcl(-1));
    // Index 0, negative indices and indices past getCclnum all return null.
    QVERIFY(!task.getCcl(task.getCclnum() + 1));
    QCOMPARE(task.getCcl(1)->suffix, QStringLiteral("c"));
    QCOMPARE(task.getCcl(3)->command, QStringLiteral("fpc %i "));
    QCOMPARE(task.getCcl(QStringLiteral("cpp")), task.getCcl(2));
    QVERIFY(!task.getCcl(QStringLiteral("C"))); // suffixes are case-sensitive
    // An empty suffix matches nothing.
    QVERIFY(!task.getCcl(QString()));

    task.getCcl(QStringLiteral("c"))->command = QStringLiteral("gcc -O2 -o %o %i "); // edited in place
    // getCcl returns a pointer into the task's own storage, so the edit is seen through the index
    // lookup.
    QCOMPARE(task.getCcl(1)->command, QStringLiteral("gcc -O2 -o %o %i "));

    // Zero entries from a null array empty the list, after which every lookup returns null.
    task.setCcl(0, nullptr);
    QCOMPARE(task.getCclnum(), 0);
    QVERIFY(!task.getCclAll());
    QVERIFY(!task.getCcl(1));
    QVERIFY(!task.getCcl(QStringLiteral("c")));
}

// A command is appended only when both fields are non-empty and the suffix, compared
// case-sensitively, is not yet present; otherwise nothing changes.
void TestTaskInfo::addsCompileCommand_data()
{
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<QString>("command");
    QTest::addColumn<QStringList>("after");
    const QStringList unchanged{"c", "cpp", "pas"};
    QTest::newRow("new language appended") << "java" << "javac %i " << QStringList{"c", "cpp", "pas", "java"};
    QTest::newRow("suffix present") << "c" << "clang -o %o %i" << unchanged;
    QTest::newRow("empty command") << "java" << "" << unchanged;
    QTest::newRow("empty suffix") << "" << "javac %i" << unchanged;
    QTest::newRow("other case is another suffix") << "C" << "gcc %i" << QStringList{"c", "cpp", "pas", "C"};
}

void TestTaskInfo::addsCompileCommand()
{
    QFETCH(QString, suffix);
    QFETCH(QString, command);
    QFETCH(QStringList, after);
    CTaskInfo task;
    task.addACcl(new CCompileCmd{suffix, command}); // freed by the task in every case
    // A null command is ignored.
    task.addACcl(nullptr);
    QCOMPARE(suffixes(task), after);
    // Adding never replaces an existing command: "c" keeps its default.
    QCOMPARE(task.getCcl(QStringLiteral("c"))->command, QStringLiteral("gcc -o %o %i "));
}

// Deleting keeps the order of the rest; an absent, empty or differently cased suffix changes
// nothing, and deleting a suffix twice does no harm.
void TestTaskInfo::deletesCompileCommand_data()
{
    QTest::addColumn<QStringList>("deleted");
    QTest::addColumn<QStringList>("after");
    QTest::newRow("first") << QStringList{"c"} << QStringList{"cpp", "pas"};
    QTest::newRow("middle keeps order") << QStringList{"cpp"} << QStringList{"c", "pas"};
    QTest::newRow("absent suffix") << QStringList{"java"} << QStringList{"c", "cpp", "pas"};
    QTest::newRow("empty suffix") << QStringList{""} << QStringList{"c", "cpp", "pas"};
    QTest::newRow("other case") << QStringList{"PAS"} << QStringList{"c", "cpp", "pas"};
    QTest::newRow("all, then once more") << QStringList{"c", "cpp", "pas", "c"} << QStringList();
}

void TestTaskInfo::deletesCompileCommand()
{
    QFETCH(QStringList, deleted);
    QFETCH(QStringList, after);
    CTaskInfo task;
    for (const QString &suffix : deleted)
        task.delACcl(suffix);
    QCOMPARE(suffixes(task), after);
    // An emptied list leaves a null array pointer.
    QCOMPARE(task.getCclAll() == nullptr, after.isEmpty());
}

void TestTaskInfo::setCclCopies()
{
    CCompileCmd mine[] = {{"c", "gcc %i"}, {"c", "cc %i"}};
    CTaskInfo task;
    // setCcl copies the given entries and, unlike addACcl, keeps a repeated suffix.
    task.setCcl(2, mine);
    // Changing the caller's array afterwards must not change the task.
    mine[0].command = QStringLiteral("changed");
    QCOMPARE(describe(task).last(), QStringLiteral("ccls=c@gcc %i|c@cc %i"));

    // Copying from the task's own array is safe: the new array is made before the old one goes.
    task.setCcl(1, task.getCclAll() + 1);
    QCOMPARE(describe(task).last(), QStringLiteral("ccls=c@cc %i"));
}

void TestTaskInfo::assignmentCopiesEverything()
{
    CTaskInfo source;
    source.setHome("/h");
    source.setTaskname("sum");
    source.setTitle("Sum");
    source.setRuncmd("./sum");
    source.setPlugname("tarsomel");
    source.setInfilesuffix("i");
    source.setAnsfilesuffix("a");
    source.setCommitType(ANSWERS);
    source.setTimelimit(2.5f);
    source.setMemlimit(256);
    source.setSamplenum(12);
    // Slot 0 and point 12 are both set, so the copy has to carry the whole mark array.
    source.setSampleMark(0, 1);
    source.setSampleMark(12, 30);
    // Removing pas makes the copied command list differ from the default.
    source.delACcl("pas");

    CTaskInfo copy;
    copy = source;
    QCOMPARE(describe(copy), describe(source));
    QVERIFY(copy.getCclAll() != source.getCclAll()); // its own array
    source.getCcl(1)->command = "changed";
    // The copy has its own commands: editing the source does not reach it.
    QCOMPARE(copy.getCcl(1)->command, QStringLiteral("gcc -o %o %i "));

    // The copy constructor must give the same result as assignment.
    const CTaskInfo constructed(copy);
    QCOMPARE(describe(constructed), describe(copy));
}

void TestTaskInfo::readsTaskFile_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("value");

    QTest::newRow("limit fraction") << QByteArray("LIMIT=1.5\n") << "limit" << "1.5";
    // A LIMIT that is not a number reads as 0, and blanks around a number are accepted.
    QTest::newRow("limit not a number") << QByteArray("LIMIT=abc\n") << "limit" << "0";
    QTest::newRow("limit with blanks") << QByteArray("LIMIT= 2 \n") << "limit" << "2";
    // MEMLIMITS is capped at 2048, including values too large for int, while zero and negative
    // values are kept and a non-number gives 0.
    QTest::newRow("memlimit clamped") << QByteArray("MEMLIMITS=5000\n") << "mem" << "2048";
    QTest::newRow("memlimit at bound") << QByteArray("MEMLIMITS=2048\n") << "mem" << "2048";
    QTest::newRow("memlimit negative kept") << QByteArray("MEMLIMITS=-1\n") << "mem" << "-1";
    QTest::newRow("memlimit zero kept") << QByteArray("MEMLIMITS=0\n") << "mem" << "0";
    QTest::newRow("memlimit huge") << QByteArray("MEMLIMITS=123456789012345678901\n") << "mem" << "2048";
    QTest::newRow("memlimit not a number") << QByteArray("MEMLIMITS=lots\n") << "mem" << "0";
    // SAMPLES has no upper cap when it is read.
    QTest::newRow("samples unbounded") << QByteArray("SAMPLES=200\n") << "samples" << "200";
    QTest::newRow("samples not a number") << QByteArray("SAMPLES=x\n") << "samples" << "0";

    // describe() shows marks away from the default as "point:mark"; MARK uses the first '@' field
    // as the point and the last as the mark, so "3@x@5" gives 3:5.
    QTest::newRow("mark") << QByteArray("MARK=3@5\n") << "marks" << "3:5";
    QTest::newRow("mark takes last field") << QByteArray("MARK=3@x@5\n") << "marks" << "3:5";
    QTest::newRow("mark with blanks") << QByteArray("MARK= 3 @ 5 \n") << "marks" << "3:5";
    QTest::newRow("mark of point 99") << QByteArray("MARK=99@0\n") << "marks" << "99:0";
    // Points 0 and 100 fall outside 1 to 99 and are ignored on reading, although slot 0 can be set
    // directly.
    QTest::newRow("mark of point 0") << QByteArray("MARK=0@5\n") << "marks" << "";
    QTest::newRow("mark of point 100") << QByteArray("MARK=100@5\n") << "marks" << "";
    // A negative mark, an empty mark or a line without '@' is ignored.
    QTest::newRow("negative mark") << QByteArray("MARK=3@-1\n") << "marks" << "";
    QTest::newRow("mark without value") << QByteArray("MARK=3@\n") << "marks" << "";
    QTest::newRow("mark without sign") << QByteArray("MARK=35\n") << "marks" << "";
    // A later MARK line for the same point overrides the earlier one.
    QTest::newRow("later mark wins") << QByteArray("MARK=3@5\nMARK=3@6\n") << "marks" << "3:6";

    // Loading starts from an empty command list, not the defaults, so a file without CCL lines
    // leaves none.
    QTest::newRow("no compile command lines") << QByteArray("NAME=a\n") << "ccls" << "";
    QTest::newRow("ccl without command") << QByteArray("CCL=x@\n") << "ccls" << "";
    QTest::newRow("ccl without suffix") << QByteArray("CCL=@gcc\n") << "ccls" << "";
    QTest::newRow("ccl without sign") << QByteArray("CCL=c\n") << "ccls" << "";
    // The command keeps its trailing blank, and a third '@' field is dropped.
    QTest::newRow("ccl keeps blank, drops third field")
        << QByteArray("CCL=c@gcc -o %o %i @extra\n") << "ccls" << "c@gcc -o %o %i ";
    // Unlike addACcl, reading keeps repeated suffixes in file order.
    QTest::newRow("duplicate suffixes kept in order")
        << QByteArray("CCL=c@gcc %i\nCCL=c@cc %i\n") << "ccls" << "c@gcc %i|c@cc %i";

    // TYPE must match exactly and case-sensitively; anything else, including a trailing blank or
    // an empty value, gives 2.
    QTest::newRow("type source") << QByteArray("TYPE=SOURCE\n") << "type" << "0";
    QTest::newRow("type answers") << QByteArray("TYPE=ANSWERS\n") << "type" << "1";
    QTest::newRow("type invalid") << QByteArray("TYPE=INVALID\n") << "type" << "2";
    QTest::newRow("type with trailing blank") << QByteArray("TYPE=SOURCE \n") << "type" << "2";
    QTest::newRow("type in lower case") << QByteArray("TYPE=source\n") << "type" << "2";
    QTest::newRow("type empty") << QByteArray("TYPE=\n") << "type" << "2";

    QTest::newRow("empty name stored") << QByteArray("NAME=\n") << "name" << "";
    // The TITLE key is recognised inside the NAME line and wins, so the title is "y" and the name
    // keeps its default.
    QTest::newRow("name holding title key reads as title")
        << QByteArray("NAME=xTITLE=y\n") << "title" << "y";
    QTest::newRow("so the name stays") << QByteArray("NAME=xTITLE=y\n") << "name" << "Unknown";
    QTest::newRow("suffix keys are not name keys")
        << QByteArray("INFILESUFFIX=dat\n") << "in" << "dat";
    // CR is stripped from CCL and NAME values.
    QTest::newRow("crlf file") << QByteArray("NAME=sum\r\nCCL=c@gcc %i\r\n") << "ccls" << "c@gcc %i";
    QTest::newRow("crlf name") << QByteArray("NAME=sum\r\n") << "name" << "sum";
    QTest::newRow("plug") << QByteArray("PLUG=quillard\n") << "plug" << "quillard";
}

void TestTaskInfo::readsTaskFile()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, field);
    QFETCH(QString, value);
    QTemporaryDir dir;
    const QString path = contestpaths::taskFile(dir.path(), 1, 1);
    QVERIFY(writeFile(path, content));
    CTaskInfo task;
    // Loading succeeds for an existing file even when it sets only one key.
    QVERIFY(task.loadTaskInfo(path));
    QCOMPARE(fieldOf(task, field), value);
    // The home becomes the directory part of the loaded path.
    QCOMPARE(task.getHome(), dir.path());
}

void TestTaskInfo::missingFileSetsOnlyHome()
{
    QTemporaryDir dir;
    CTaskInfo task;
    task.setTaskname("kept");
    task.setCcl(0, nullptr);
    // A missing file makes loading return false, but the home is still set from the path and every
    // other field is left alone.
    QVERIFY(!task.loadTaskInfo(dir.filePath("task9_9.info")));
    QCOMPARE(task.getHome(), dir.path());
    QCOMPARE(task.getTaskname(), QStringLiteral("kept"));
    QCOMPARE(task.getCclnum(), 0);

    QVERIFY(!task.loadTaskInfo("no-slash.info"));
    // A path with no '/' gives an empty home.
    QCOMPARE(task.getHome(), QString());
}

void TestTaskInfo::writesDefaultTask()
{
    QTemporaryDir dir;
    CTaskInfo task;
    task.setHome("/elsewhere");
    // save(dir, 2, 3) writes task2_3.info into dir and does not change the task's own home.
    QVERIFY(task.save(dir.path(), 2, 3));
    QCOMPARE(readFile(dir.filePath("task2_3.info")), defaultTaskFile);
    QCOMPARE(task.getHome(), QStringLiteral("/elsewhere"));

    CTaskInfo read;
    QVERIFY(read.loadTaskInfo(dir.filePath("task2_3.info")));
    // Reading sets the home from the file's path, so it is copied over before comparing.
    read.setHome(task.getHome());
    QCOMPARE(describe(read), describe(task));
}

// The limit is written with six significant digits, trailing zeros dropped and exponent form once
// the digits run out.
void TestTaskInfo::writesTimeLimit_data()
{
    QTest::addColumn<float>("limit");
    QTest::addColumn<QByteArray>("line");
    QTest::newRow("whole") << 1.0f << QByteArray("LIMIT=1\n");
    QTest::newRow("half") << 0.5f << QByteArray("LIMIT=0.5\n");
    QTest::newRow("two decimals") << 2.25f << QByteArray("LIMIT=2.25\n");
    QTest::newRow("one and a half") << 1.5f << QByteArray("LIMIT=1.5\n");
    // 0.1f is not exact in binary, but at six digits it prints as 0.1.
    QTest::newRow("float of 0.1") << 0.1f << QByteArray("LIMIT=0.1\n");
    QTest::newRow("million") << 1000000.0f << QByteArray("LIMIT=1e+06\n");
    QTest::newRow("six digits") << 123456789.0f << QByteArray("LIMIT=1.23457e+08\n");
    QTest::newRow("zero") << 0.0f << QByteArray("LIMIT=0\n");
    // 2678.125 is exact in float, so the tie at the sixth digit rounds to the even digit: 2678.12.
    QTest::newRow("halfway rounds to even") << 2678.125f << QByteArray("LIMIT=2678.12\n");
    QTest::newRow("halfway whole number") << 123456.5f << QByteArray("LIMIT=123456\n");
    // The tie in 1234565 rounds to even in exponent form: 1.23456e+06.
    QTest::newRow("halfway with exponent") << 1234565.0f << QByteArray("LIMIT=1.23456e+06\n");
    QTest::newRow("negative zero keeps its sign") << -0.0f << QByteArray("LIMIT=-0\n");
}

void TestTaskInfo::writesTimeLimit()
{
    QFETCH(float, limit);
    QFETCH(QByteArray, line);
    QTemporaryDir dir;
    CTaskInfo task;
    task.setTimelimit(limit);
    QVERIFY(task.save(dir.path(), 1, 1));
    // Matching the lines before and after LIMIT also checks where LIMIT sits in the key order.
    QVERIFY(readFile(dir.filePath("task1_1.info")).contains("\nPLUG=\nTYPE=SOURCE\n" + line + "MEMLIMITS="));
}

// MARK lines come after the last CCL line, only for points 1 to the smaller of the count and 99
// whose mark is not 10.
void TestTaskInfo::writesMarks_data()
{
    QTest::addColumn<int>("points");
    QTest::addColumn<int>("point");
    QTest::addColumn<int>("mark");
    QTest::addColumn<QByteArray>("marks");
    QTest::newRow("all ten") << 12 << 4 << 10 << QByteArray();
    QTest::newRow("point 4 zero") << 12 << 4 << 0 << QByteArray("MARK=4@0\n");
    // Point 5 lies beyond a count of 3, so no MARK line is written for it.
    QTest::newRow("beyond the count not written") << 3 << 5 << 7 << QByteArray();
    // A count of 150 still writes marks only up to point 99.
    QTest::newRow("at most point 99") << 150 << 99 << 1 << QByteArray("MARK=99@1\n");
    // Slot 0 can be set, but it is never written.
    QTest::newRow("slot 0 never written") << 10 << 0 << 1 << QByteArray();
}

void TestTaskInfo::writesMarks()
{
    QFETCH(int, points);
    QFETCH(int, point);
    QFETCH(int, mark);
    QFETCH(QByteArray, marks);
    QTemporaryDir dir;
    CTaskInfo task;
    task.setSamplenum(points);
    task.setSampleMark(point, mark);
    QVERIFY(task.save(dir.path(), 1, 1));
    const QByteArray text = readFile(dir.filePath("task1_1.info"));
    QVERIFY(text.endsWith("CCL=pas@fpc %i \n" + marks));
}

void TestTaskInfo::roundTrip()
{
    QTemporaryDir dir;
    CTaskInfo task;
    task.setTaskname("路径");
    task.setTitle("Shortest path");
    task.setRuncmd("./path");
    task.setPlugname("quillard");
    task.setInfilesuffix("dat");
    task.setAnsfilesuffix("out");
    task.setCommitType(ANSWERS);
    task.setTimelimit(0.25f);
    task.setMemlimit(512);
    task.setSamplenum(20);
    task.setSampleMark(1, 0);
    task.setSampleMark(20, 55);
    task.delACcl("cpp");
    // Removing cpp and adding cc gives the order c, pas, cc, which the read-back must keep.
    task.addACcl(new CCompileCmd{"cc", "clang -O2 -o %o %i "});
    QVERIFY(task.save(dir.path(), 1, 1));

    CTaskInfo read;
    QVERIFY(read.loadTaskInfo(dir.filePath("task1_1.info")));
    task.setHome(dir.path()); // the read task's home is where it was read
    QCOMPARE(describe(read), describe(task));
}

void TestTaskInfo::unescapedValuesDoNotReadBack()
{
    QTemporaryDir dir;
    CTaskInfo task;
    task.setCcl(0, nullptr);
    // The '@' inside the command is written raw.
    task.addACcl(new CCompileCmd{"c", "gcc -o %o %i @ignored"});
    task.setTaskname("aTITLE=b");
    QVERIFY(task.save(dir.path(), 1, 1));
    QVERIFY(readFile(dir.filePath("task1_1.info")).contains("\nCCL=c@gcc -o %o %i @ignored\n"));

    CTaskInfo read;
    QVERIFY(read.loadTaskInfo(dir.filePath("task1_1.info")));
    // Reading drops everything after the second '@', so the command comes back cut short.
    QCOMPARE(fieldOf(read, "ccls"), QStringLiteral("c@gcc -o %o %i "));
    QCOMPARE(read.getTaskname(), QStringLiteral("Unknown"));
    // The written NAME line contains "TITLE=", so it reads back as a title "b" and the name stays
    // "Unknown".
    QCOMPARE(read.getTitle(), QStringLiteral("b"));
}

void TestTaskInfo::unwritableDirectoryFails()
{
    QTemporaryDir dir;
    CTaskInfo task;
    // save does not create the target directory, so saving into a missing subdirectory fails.
    QVERIFY(!task.save(dir.filePath("missing"), 1, 1));
}

QUARVEL_MODEL_TEST_MAIN(TestTaskInfo)
#include "tst_taskinfo.moc"
