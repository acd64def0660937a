// Judging one task: choosing and compiling the source, the records of failed and successful
// compiles, the test points of a task, and answer-file tasks.

#include "enginefixture.h"
#include "singleeval.h"

#include "contestpaths.h"

#include <QDir>
#include <QRegularExpression>
#include <QtTest>

#include <cstdio>
#include <filesystem>

namespace {

// Exercises the engine's per-task judging calls, evalSourceCode and evalResultFile, and the
// compile-command builder GenCompCmd, against a fixture contest home. The judge helper empties the
// current directory and seeds it with the given files. It then opens a fresh result file for
// appending and calls the entry point chosen by the task's commit type. Finally it checks that the
// record's last line ends with the total the call reported. Most cases compare whole records
// against the constants below. initTestCase must run first, since it builds the contest home and
// the test points of sum that most cases rely on.
const QByteArray kRight = "{sum 100 Compile successfully\n101 10 T Right Output!!!\n}102 10\n";
const QByteArray kNoSource = "{sum -100 Can not find source code file.\n"
                             "-100 0 ? Can not find source code file.\n}102 0\n";
// The failed-compile record, like kNoSource, has a single ? line and a total of 0, with no
// per-test-point lines.
const QByteArray kFailed = "{sum -101 Compile failed.\n-101 0 ? Compile failed.\n}102 0\n";

// Matches whole lines only, so a command that is merely a prefix of a longer line on standard
// error does not count.
bool hasLine(const QByteArray &text, const QByteArray &line)
{
    return text.split('\n').contains(line);
}

// Errors go into ec and are ignored, so an unremovable entry or unreadable directory is left
// behind instead of throwing.
void emptyWorkDir()
{
    std::error_code ec;
    for (const auto &entry : std::filesystem::directory_iterator(".", ec))
        std::filesystem::remove_all(entry.path(), ec);
}

} // namespace

class TaskJudgingTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<ContestHome> contest;
    // Text of the sum.c fixture, loaded once in initTestCase and written as the player's source by
    // most cases.
    QByteArray sumSource;

    // Judges the task in a working directory that holds only these files (name, content, ...),
    // as the worker leaves it; returns the record with its times as T, and standard error.
    QByteArray judge(CTaskInfo &task, const QStringList &files, QByteArray *err = nullptr)
    {
        // Leftovers from the previous case would otherwise be found as sources or programs.
        emptyWorkDir();
        // Files come as name/content pairs; an odd trailing name is skipped because n + 1 must be
        // in range.
        for (int n = 0; n + 1 < files.size(); n += 2)
            writeAll(files.at(n), files.at(n + 1).toLatin1());
        const QString resultPath = contest->home() + QStringLiteral("/result/test.result");
        // Removed first because the file is opened for appending; otherwise records of earlier
        // cases would pile up and break the comparison.
        QFile::remove(resultPath);
        FILE *f = std::fopen(QFile::encodeName(resultPath).constData(), "a+");
        if (!f)
            return "cannot open the result file";
        // Starts at -1 so that a call which never sets the total fails the end-line check below.
        int total = -1;
        // Standard error is captured only around the judging call, so err holds what the engine
        // printed, such as the compile command.
        StderrCapture capture;
        // Answer-file tasks go through evalResultFile; every other commit type goes through
        // evalSourceCode.
        const int ok = task.getCommitType() == ANSWERS ? evalResultFile(f, &task, &total)
                                                       : evalSourceCode(f, &task, &total);
        // Closed before reading, so buffered output has reached the file.
        std::fclose(f);
        if (err)
            *err = capture.finish();
        // A message in place of a record makes the failing QCOMPARE show the reason.
        if (ok != 1)
            return "judging function failed";
        const QByteArray record = readAll(resultPath);
        // With total 10 the record must end in " 10\n", as in "}102 10\n".
        if (!record.endsWith(QByteArray(" ") + QByteArray::number(total) + "\n"))
            return "total differs from the end line: " + record;
        return withoutTimes(record);
    }

    // The sum task with the plenwick checker; samples is passed as the number of test points, so 3
    // gives three point lines in the record.
    CTaskInfo sumTask(int samples = 1)
    {
        return contest->task(QStringLiteral("sum"), SOURCE, QStringLiteral("plenwick"), samples);
    }

private slots:
    void initTestCase()
    {
        contest = std::make_unique<ContestHome>();
        QVERIFY(contest->isValid());
        sumSource = readAll(QStringLiteral(QUARVEL_SOURCE_DIR "/tests/engine/fixtures/sum.c"));
        QVERIFY(!sumSource.isEmpty());
        // Only points 1 and 3 get files; the three-point row of testPoints relies on point 2 being
        // missing.
        contest->addTest(QStringLiteral("sum"), 1, "1 2\n", "3\n");
        contest->addTest(QStringLiteral("sum"), 3, "4 5\n", "9\n");
    }

    void cleanupTestCase()
    {
        // Fails if any process started during judging is still running when the tests end.
        QCOMPARE(judgedUserProcesses(), 0);
    }

    void commandTemplates_data()
    {
        // %o stands for the program name and %i for the source name plus suffix; an empty expected
        // command means dst stays empty while the call still returns 1.
        QTest::addColumn<QByteArray>("commandTemplate");
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<QByteArray>("suffix");
        QTest::addColumn<QByteArray>("command");

        QTest::newRow("default C") << QByteArray("gcc -o %o %i ") << QByteArray("sum") << QByteArray("c")
                                   << QByteArray("gcc -o sum sum.c ");
        QTest::newRow("options after the source")
            << QByteArray("gcc -o %o %i -O2") << QByteArray("sum") << QByteArray("c")
            << QByteArray("gcc -o sum sum.c -O2");
        QTest::newRow("source only, trailing blank kept")
            << QByteArray("fpc %i ") << QByteArray("sum") << QByteArray("pas") << QByteArray("fpc sum.pas ");
        QTest::newRow("source before program")
            << QByteArray("cc %i -o %o") << QByteArray("sum") << QByteArray("c") << QByteArray("cc sum.c -o sum");
        // Only the first %o and the first %i are replaced; later copies stay as written.
        QTest::newRow("only the first of each replaced")
            << QByteArray("g++ %o %i %i %o") << QByteArray("sum") << QByteArray("cpp")
            << QByteArray("g++ sum sum.cpp %i %o");
        QTest::newRow("other percent signs unchanged")
            << QByteArray("gcc -o %o %i -D%x %%") << QByteArray("sum") << QByteArray("c")
            << QByteArray("gcc -o sum sum.c -D%x %%");
        QTest::newRow("neither placeholder") << QByteArray("make all") << QByteArray("sum")
                                             << QByteArray("c") << QByteArray();
        // The name holds an embedded zero byte (length 3), so no command is produced.
        QTest::newRow("zero byte cannot be a command")
            << QByteArray("gcc -o %o %i") << QByteArray("s\0m", 3) << QByteArray("c") << QByteArray();
        // 500 bytes checks that a long name is not cut; it appears twice, as the program and as
        // the source with .c.
        const QByteArray longName(500, 'n');
        QTest::newRow("long name") << QByteArray("gcc -o %o %i ") << longName << QByteArray("c")
                                   << "gcc -o " + longName + " " + longName + ".c ";
    }

    void commandTemplates()
    {
        QFETCH(QByteArray, commandTemplate);
        QFETCH(QByteArray, name);
        QFETCH(QByteArray, suffix);
        QFETCH(QByteArray, command);
        QByteArray dst;
        // For every row the call returns 1 with a destination and 0 with a null one.
        QCOMPARE(GenCompCmd(&dst, name, suffix, commandTemplate), 1);
        QCOMPARE(dst, command);
        QCOMPARE(GenCompCmd(nullptr, name, suffix, commandTemplate), 0);
    }

    void compiling_data()
    {
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QStringList>("commands"); // suffix, template, ...; empty: the defaults; "-": none
        QTest::addColumn<QByteArray>("record");
        QTest::addColumn<QByteArray>("commandLine"); // on standard error; null: none

        // The bytes go through Latin-1 here and back again in writeAll, so the fixture's text is
        // written unchanged.
        const QString src = QString::fromLatin1(sumSource);
        // A null expectation means standard error must not mention gcc at all.
        const QByteArray none;
        QTest::newRow("no source file") << QStringList{QStringLiteral("notes.txt"), QStringLiteral("x")}
                                        << QStringList() << kNoSource << none;
        // "-" is a single entry with no template, so the pair loop adds nothing and the task gets
        // an empty command list.
        QTest::newRow("task without compile commands")
            << QStringList{QStringLiteral("sum.c"), src} << QStringList{QStringLiteral("-")} << kNoSource << none;
        QTest::newRow("compiles and is judged")
            << QStringList{QStringLiteral("sum.c"), src} << QStringList() << kRight
            << QByteArray("gcc -o sum sum.c ");
        // sum.pas is written first, yet the C source is the one compiled.
        QTest::newRow("first language in command order wins")
            << QStringList{QStringLiteral("sum.pas"), QStringLiteral("not pascal"), QStringLiteral("sum.c"), src}
            << QStringList() << kRight << QByteArray("gcc -o sum sum.c ");
        QTest::newRow("source placeholder before the program's")
            << QStringList{QStringLiteral("sum.c"), src}
            << QStringList{QStringLiteral("c"), QStringLiteral("gcc %i -o %o")} << kRight
            << QByteArray("gcc sum.c -o sum");
        QTest::newRow("compile error") << QStringList{QStringLiteral("sum.c"), QStringLiteral("not C")}
                                       << QStringList() << kFailed << QByteArray("gcc -o sum sum.c ");
        // GenCompCmd gives an empty command for a template with neither placeholder, so an empty
        // line is expected on standard error and the task counts as a failed compile.
        QTest::newRow("neither placeholder runs nothing")
            << QStringList{QStringLiteral("sum.c"), src}
            << QStringList{QStringLiteral("c"), QStringLiteral("touch sum")} << kFailed << QByteArray("");
        // The compiler succeeds but leaves sum.o rather than sum, and the missing program makes
        // the compile count as failed.
        QTest::newRow("only an object file")
            << QStringList{QStringLiteral("sum.c"), src}
            << QStringList{QStringLiteral("c"), QStringLiteral("gcc -c -o %o.o %i")} << kFailed
            << QByteArray("gcc -c -o sum.o sum.c");
        // Stale sum and sum.o are present, yet after the failed compile neither is run.
        QTest::newRow("earlier program never judged after a failed compile")
            << QStringList{QStringLiteral("sum"), QStringLiteral("old"), QStringLiteral("sum.o"),
                           QStringLiteral("old"), QStringLiteral("sum.c"), QStringLiteral("not C")}
            << QStringList() << kFailed << QByteArray("gcc -o sum sum.c ");
    }

    void compiling()
    {
        QFETCH(QStringList, files);
        QFETCH(QStringList, commands);
        QFETCH(QByteArray, record);
        QFETCH(QByteArray, commandLine);
        CTaskInfo task = sumTask();
        // An empty list keeps the task's default commands.
        if (!commands.isEmpty()) {
            QVector<CCompileCmd> list;
            for (int n = 0; n + 1 < commands.size(); n += 2)
                list.append({commands.at(n), commands.at(n + 1)});
            task.setCcl(list.size(), list.constData());
        }
        QByteArray err;
        QCOMPARE(judge(task, files, &err), record);
        if (commandLine.isNull())
            QVERIFY(!err.contains("gcc"));
        else
            QVERIFY2(hasLine(err, commandLine), err.constData());
    }

    void testPoints_data()
    {
        QTest::addColumn<int>("samples");
        QTest::addColumn<QByteArray>("record");
        // With zero test points the record holds only the compile line and a total of 0.
        QTest::newRow("no test points") << 0 << QByteArray("{sum 100 Compile successfully\n}102 0\n");
        // Test point 2 has no input: an engine error, and the task goes on.
        QTest::newRow("missing test input")
            << 3
            << QByteArray("{sum 100 Compile successfully\n101 10 T Right Output!!!\n"
                          "-106 0 T Client of evaluate system error.\n101 10 T Right Output!!!\n}102 20\n");
    }

    void testPoints()
    {
        QFETCH(int, samples);
        QFETCH(QByteArray, record);
        CTaskInfo task = sumTask(samples);
        QByteArray err;
        QCOMPARE(judge(task, {QStringLiteral("sum.c"), QString::fromLatin1(sumSource)}, &err), record);
        // Only the three-point row has a missing input, so only it expects the engine's message on
        // standard error.
        if (samples == 3) {
            const QByteArray input = contestpaths::testInput(contest->home(), QStringLiteral("sum"), 2).toLatin1();
            QVERIFY2(err.contains("cannot find " + input + "\n"
                                  "ensure the file is in correct position, then restart the system\n"
                                  "评测无法正常进行,请确认文件已放在指定位置以后,重启评测系统\n"),
                     err.constData());
        }
    }

    void staleOutputIsNotJudged()
    {
        // The program writes nothing for 0 0; the output of test point 1 must not count for it.
        const QString task = QStringLiteral("quiet");
        // Both points expect 3, so output left over from point 1 would wrongly score point 2.
        contest->addTest(task, 1, "1 2\n", "3\n");
        contest->addTest(task, 2, "0 0\n", "3\n");
        CTaskInfo quiet = contest->task(task, SOURCE, QStringLiteral("plenwick"), 2);
        const QByteArray record = judge(quiet, {QStringLiteral("quiet.c"), QString::fromLatin1(sumSource)});
        QCOMPARE(record, QByteArray("{quiet 100 Compile successfully\n101 10 T Right Output!!!\n"
                                    "101 0 T Can not open player's output file!\n}102 10\n"));
    }

    void longTaskName()
    {
        // A 200-character name makes both the source file name and the record header long.
        const QString name(200, QLatin1Char('n'));
        contest->addTest(name, 1, "1 2\n", "3\n");
        CTaskInfo task = contest->task(name, SOURCE, QStringLiteral("plenwick"), 1);
        QCOMPARE(judge(task, {name + QStringLiteral(".c"), QString::fromLatin1(sumSource)}),
                 "{" + name.toLatin1() + " 100 Compile successfully\n101 10 T Right Output!!!\n}102 10\n");
    }

    void checkerVerdicts_data()
    {
        QTest::addColumn<QString>("plug");
        QTest::addColumn<QByteArray>("script"); // null: no such checker
        QTest::addColumn<QByteArray>("point");

        // This row installs no script, so the task names a checker that does not exist.
        QTest::newRow("no such checker") << QStringLiteral("absent") << QByteArray() << QByteArray("101 0 T No Score.");
        // The checker's first output line becomes the message and the second the score: here an
        // empty message with a score of 10.
        QTest::newRow("empty message") << QStringLiteral("blank") << QByteArray("#!/bin/sh\nprintf '\\n10\\n'\n")
                                       << QByteArray("101 10 T ");
        QTest::newRow("checker that writes nothing") << QStringLiteral("mute") << QByteArray("#!/bin/sh\n")
                                                      << QByteArray("101 0 T No Score.");
        // Deleting /tmp/_eval.score makes the point an error rather than a score of 0.
        QTest::newRow("no score file left") << QStringLiteral("eraser")
                                            << QByteArray("#!/bin/sh\nrm -f /tmp/_eval.score\n")
                                            << QByteArray("-105 0 T No score file.");
        // A 2000-byte message on one line is cut to 1023 bytes in the record.
        QTest::newRow("long message cut to 1023 bytes")
            << QStringLiteral("talker")
            << QByteArray("#!/bin/sh\nhead -c 2000 /dev/zero | tr '\\0' m\nprintf '\\n10\\n'\n")
            << "101 10 T " + QByteArray(1023, 'm');
    }

    void checkerVerdicts()
    {
        QFETCH(QString, plug);
        QFETCH(QByteArray, script);
        QFETCH(QByteArray, point);
        if (!script.isNull())
            contest->putFilter(plug, script);
        CTaskInfo task = contest->task(QStringLiteral("sum"), SOURCE, plug, 1);
        const QByteArray record = judge(task, {QStringLiteral("sum.c"), QString::fromLatin1(sumSource)});
        // There is one test point, so the total is 10 exactly when that point scored 10.
        const QByteArray total = point.startsWith("101 10") ? "10" : "0";
        QCOMPARE(record, "{sum 100 Compile successfully\n" + point + "\n}102 " + total + "\n");
    }

    void answerFiles()
    {
        // Answer-file tests have empty inputs; the answers are 42, 43 and 44.
        contest->addTest(QStringLiteral("guess"), 1, "", "42\n");
        contest->addTest(QStringLiteral("guess"), 2, "", "43\n");
        contest->addTest(QStringLiteral("guess"), 3, "", "44\n");
        CTaskInfo task = contest->task(QStringLiteral("guess"), ANSWERS, QStringLiteral("plenwick"), 3);
        // No test inputs exist for answer-file tasks; the checker never reads them. Times are
        // always 0, so they are compared as they stand.
        QFile::remove(contestpaths::testInput(contest->home(), QStringLiteral("guess"), 1));
        emptyWorkDir();
        // Point 1 is right, point 2 differs and point 3 has no file, so the total is 10 + 0 + 0 =
        // 10.
        writeAll(QStringLiteral("guess1.out"), "42\n");
        writeAll(QStringLiteral("guess2.out"), "41\n");
        // Written directly rather than through judge, so the 0.000 times stay in the record.
        const QString resultPath = contest->home() + QStringLiteral("/result/answers.result");
        FILE *f = std::fopen(QFile::encodeName(resultPath).constData(), "a+");
        QVERIFY(f);
        int total = -1;
        QCOMPARE(evalResultFile(f, &task, &total), 1);
        std::fclose(f);
        QCOMPARE(total, 10);
        QCOMPARE(readAll(resultPath),
                 QByteArray("{guess 100 Evaluate answer files.\n101 10 0.000 Right Output!!!\n"
                            "101 0 0.000 Player's string differs with the answer!\n"
                            "101 0 0.000 Can not open player's output file!\n}102 10\n"));
    }

    void namesThatLeaveTheWorkingDirectory()
    {
        // Stale entries are removed by name; ".." must never take the contest home with it.
        CTaskInfo source = contest->task(QStringLiteral(".."), SOURCE, QStringLiteral("plenwick"), 1);
        // "...c" is the name ".." plus ".c"; the compile fails, and what matters is what survives
        // in the contest home.
        QCOMPARE(judge(source, {QStringLiteral("...c"), QString::fromLatin1(sumSource)}),
                 QByteArray("{.. -101 Compile failed.\n-101 0 ? Compile failed.\n}102 0\n"));
        // ".." as the checker name gives No Score, with no player files in the working directory.
        CTaskInfo answers = contest->task(QStringLiteral("guess"), ANSWERS, QStringLiteral(".."), 1);
        QCOMPARE(judge(answers, {}), QByteArray("{guess 100 Evaluate answer files.\n101 0 T No Score.\n}102 0\n"));
        // The checker and the sum answers must both still exist after the two runs above.
        QVERIFY(QFileInfo::exists(contest->home() + QStringLiteral("/filter/plenwick")));
        QVERIFY(QFileInfo::exists(contestpaths::testAnswer(contest->home(), QStringLiteral("sum"), 1)));
    }

    void closedStream()
    {
        CTaskInfo task = sumTask();
        int total = 0;
        // A null stream makes both entry points return 0 without judging.
        QCOMPARE(evalSourceCode(nullptr, &task, &total), 0);
        QCOMPARE(evalResultFile(nullptr, &task, &total), 0);
    }
};

// Runs the tests under a QCoreApplication, with no GUI.
QTEST_GUILESS_MAIN(TaskJudgingTest)
#include "tst_taskjudging.moc"
