// The eight checker programs run as real processes on small files: their command line, their
// failures, the score file and each comparison rule.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>
#include <unistd.h>

#include "checkerrun.h"

// Each test function runs the checker programs as separate processes through runChecker and reads
// back their score file, exit code and standard error. QtTest calls cleanup after every test
// function and after every data row, so no row sees a score file left by the one before it.
class TestCheckers : public QObject {
    Q_OBJECT

private slots:
    // Runs once before any test. A checker that was not built fails here, by name, instead of
    // failing in every row that uses it.
    void initTestCase();
    // The checkers write a score file at the fixed path kScoreFile, outside the temporary
    // directory, so it has to be removed separately.
    void cleanup();

    void rules_data();
    void rules();
    void equalStretches_data();
    void equalStretches();
    void longInputs_data();
    void longInputs();

    void wrongArgumentCount_data();
    void wrongArgumentCount();
    void missingFiles_data();
    void missingFiles();
    void leftOverScoreFileReplaced();
    void unreadableOutput();
    void plantedSymlinkNotFollowed();
    void createdScoreFileIsPrivate();

private:
    // Runs `program` on output and answer files with the given contents; checks the verdict.
    void judge(const QString &program, const QByteArray &out, const QByteArray &ans, bool right);
    // Files inside the temporary directory keep their names across rows, so "out" and "ans" are
    // rewritten, or removed, before each run that uses them.
    QString path(const QString &name) const { return dir.filePath(name); }

    // One directory is shared by every test and removed with the object; a file written by one row
    // stays there until a later row overwrites or removes it.
    QTemporaryDir dir;
};

// Checks every program that messages() lists, so adding a program there also makes this check
// require its executable.
void TestCheckers::initTestCase()
{
    QVERIFY(dir.isValid());
    for (const QString &program : messages().keys())
        QVERIFY2(QFileInfo(QStringLiteral(QUARVEL_FILTER_DIR "/") + program).isExecutable(),
                 qPrintable(program));
}

// The return value of unlink is ignored, so a row that left no score file is fine.
void TestCheckers::cleanup()
{
    ::unlink(kScoreFile);
}

// An accepted output is expected with exit code 1 and score 10, a rejected one with exit code 0
// and score 0. In both cases standard error must stay empty.
void TestCheckers::judge(const QString &program, const QByteArray &out, const QByteArray &ans,
                         bool right)
{
    writeFile(path("out"), out);
    writeFile(path("ans"), ans);
    // The input path is never created, so these rows pass only when the checker works from the
    // output and answer files alone.
    Run run = runChecker(program, {path("in-never-read"), path("out"), path("ans")});
    const Messages &m = messages()[program];
    QCOMPARE(run.score, right ? verdict(m.right, 10) : verdict(m.wrong, 0));
    QCOMPARE(run.exitCode, right ? 1 : 0);
    QCOMPARE(run.stdErr, QByteArray());
}

void TestCheckers::rules_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QByteArray>("out");
    QTest::addColumn<QByteArray>("ans");
    QTest::addColumn<bool>("right");

    // Plain char pointers are used here; the streams below turn program into the QString that the
    // "program" column holds.
    struct Case {
        const char *program;
        const char *name;
        QByteArray out;
        QByteArray ans;
        bool right;
    };
    // Where a hex escape is followed by a letter or digit, the literal is split, as in
    // "ab\xc3\xa9" "c". Written as one literal, "\xa9c" would be read as a single hex escape, and
    // the 'c' would be lost.
    const Case cases[] = {
        {"plenwick", "blanks and second line left out", "a b c\nxyz", "abc", true},
        {"plenwick", "different character", "abc", "abd\n", false},
        {"plenwick", "empty files", "", "", true},
        {"plenwick", "carriage return skipped", "abc\r\n", "abc\n", true},
        {"plenwick", "bytes 0x80-0xff skipped", "ab\xc3\xa9" "c", "abc", true},
        {"plenwick", "end of file ends the line", "abc", "abc\n", true},
        {"plenwick", "later lines never read", "abc\nX", "abc\nY", true},
        {"plenwick", "shorter first line", "ab\nc", "abc", false},
        {"plenwick", "output empty, answer not", "", "a", false},

        {"tarsomel", "blanks and newlines left out", "a b\nc", "abc", true},
        {"tarsomel", "answer longer", "abc", "abcd", false},
        {"tarsomel", "output longer", "abcd\n", "abc", false},
        {"tarsomel", "carriage returns and tabs skipped", "a\tb\r\nc\r\n", "abc", true},
        {"tarsomel", "bytes 0x80-0xff skipped", "a\xff" "b", "ab", true},
        {"tarsomel", "blank file against empty file", " \n\t", "", true},
        {"tarsomel", "later lines compared", "abc\nX", "abc\nY", false},

        {"quillard", "missing number reads as -1", "1 2", "1 2 -1", true},
        {"quillard", "extra number in output", "1 2 3", "1 2", false},
        {"quillard", "empty files", "", "", true},
        {"quillard", "text on both sides is never accepted", "1 x", "1 y", false},
        {"quillard", "fresh -1 then 5", "1 x", "1 -1 5", false},
        {"quillard", "number beyond 32 bits against its low word", "4294967296", "0", false},
        {"quillard", "32-bit extremes", "2147483647 -2147483648", "2147483647\n-2147483648\n",
         true},
        {"quillard", "just beyond 32 bits", "2147483648", "-2147483648", false},
        {"quillard", "signs and leading zeros", "-0 007 +5", "0 7 5", true},
        {"quillard", "equal huge numbers", "99999999999999999999", "99999999999999999999", true},
        {"quillard", "huge numbers one apart", "99999999999999999999", "99999999999999999998",
         false},
        {"quillard", "huge numbers of opposite sign", "12345678901234567890123",
         "-12345678901234567890123", false},
        {"quillard", "huge number with leading zeros", "000123456789012345678901",
         "123456789012345678901", true},
        {"quillard", "long numbers read eight digits at a time",
         "12345678 1234567890123456 987654321098765432 -99999999",
         "12345678\n1234567890123456\n987654321098765432\n-99999999\n", true},
        {"quillard", "18 digits, last one differs", "123456789012345678", "123456789012345679", false},
        {"quillard", "16 digits, last one differs", "1234567812345678", "1234567812345670", false},
        {"quillard", "eight digits against seven", "10000000", "1000000", false},
        {"quillard", "carriage returns are white space", "1\r\n2\r\n", "1 2", true},
        {"quillard", "number at end of file without newline", "5", "5\n", true},
        {"quillard", "bytes 0x80-0xff are no number", "1 \xc3\xa9", "1", false},
        {"quillard", "sign without digits", "- 1", "1", false},

        {"quillard", "equal stretch, then text on both sides", "1 2 3 4 5 6 7 8 9 10 11 12 x",
         "1 2 3 4 5 6 7 8 9 10 11 12 x", false},
        {"quillard", "equal stretch, then text against a number", "1 2 3 4 5 6 7 8 9 10 11 12 x",
         "1 2 3 4 5 6 7 8 9 10 11 12 13", false},
        {"quillard", "equal stretch, then repeated last number", "1 2 3 4 5 6 7 8 9 10 11 12",
         "1 2 3 4 5 6 7 8 9 10 11 12 12 12", false},
        {"quillard", "equal stretch ending in a lone sign", "1 2 3 4 5 6 7 8 9 10 11 12 -",
         "1 2 3 4 5 6 7 8 9 10 11 12 -", true},

        {"bostrand", "last value kept", "1 2", "1 2 2", true},
        {"bostrand", "equal stretch, then text on both sides", "1 2 3 4 5 6 7 8 9 10 11 12 x",
         "1 2 3 4 5 6 7 8 9 10 11 12 x", false},
        {"bostrand", "equal stretch keeps its last number", "1 2 3 4 5 6 7 8 9 10 11 12",
         "1 2 3 4 5 6 7 8 9 10 11 12 12 12", true},
        {"bostrand", "single number repeated", "5", "5 5 5", true},
        {"bostrand", "text on both sides is never accepted", "1 x", "1 y", false},
        {"bostrand", "kept 1 against -1", "1 x", "1 -1 5", false},
        {"bostrand", "empty output against -1", "", "-1", true},
        {"bostrand", "extra number in output", "1 2 3", "1 2", false},
        {"bostrand", "number beyond 32 bits against its low word", "4294967296", "0", false},

        {"fendrake", "newlines left out", "ab\ncd", "abcd", true},
        {"fendrake", "trailing blank", "ab ", "ab", false},
        {"fendrake", "bytes 0x80-0xff end the comparison", "x\xc3\xa9", "x\xc3\xbc", true},
        {"fendrake", "carriage return compared", "abc\r\n", "abc\n", false},
        {"fendrake", "byte 0xff against end of file", "abc\xff tail", "abc", true},
        {"fendrake", "answer longer", "ab", "abc", false},
        {"fendrake", "newlines only against empty", "", "\n\n", true},

        {"gorvalle", "carriage return compared", "abc\r\n", "abc\n", false},
        {"gorvalle", "end of file is a newline", "abc", "abc\n", true},
        {"gorvalle", "later lines never read", "abc\nX", "abc\nY", true},
        {"gorvalle", "blanks compared", "a b", "ab", false},
        {"gorvalle", "byte 0x80-0xff is a newline", "ab\xc3", "ab\n", true},
        {"gorvalle", "empty files", "", "", true},
        {"gorvalle", "empty output", "", "x", false},

        {"mirrowen", "final newline differs", "abc\n", "abc", false},
        {"mirrowen", "empty files", "", "", true},
        {"mirrowen", "carriage returns and 0x80-0xff compared", "a\r\nb\xff", "a\r\nb\xff", true},
        {"mirrowen", "high byte differs", "a\xfe", "a\xff", false},
        {"mirrowen", "different byte", "abc", "abd", false},

        {"hestrune", "empty output against -1", "", "-1", true},
        {"hestrune", "only the first number", "7 8", "7", true},
        {"hestrune", "no numbers on either side", "x", "", true},
        {"hestrune", "number beyond 32 bits against its low word", "4294967296", "0", false},
        {"hestrune", "leading zeros", "007", "7\n", true},
        {"hestrune", "different first number", "8", "7 8", false},
    };
    // The row name "program: case" makes a failure report both the checker and the rule it broke.
    for (const Case &c : cases)
        QTest::addRow("%s: %s", c.program, c.name) << c.program << c.out << c.ans << c.right;
}

void TestCheckers::rules()
{
    QFETCH(QString, program);
    QFETCH(QByteArray, out);
    QFETCH(QByteArray, ans);
    QFETCH(bool, right);
    judge(program, out, ans, right);
}

// Files larger than the read buffer, differing at places around the buffer's and the word
// comparison's boundaries, so that stretches passed over as equal never hide a difference.
void TestCheckers::equalStretches_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QByteArray>("out");
    QTest::addColumn<QByteArray>("ans");
    QTest::addColumn<bool>("right");

    // The bytes cycle through the 23 letters 'a' to 'w'. A shift by any amount that is not a
    // multiple of 23 lines up different letters: shifted by one, 'a' meets 'b'. So text that has
    // been shifted matches only if the inserted byte is really left out.
    QByteArray base(200 * 1024, 'a');
    for (int i = 0; i < base.size(); ++i)
        base[i] = char('a' + i % 23);
    // 65535, 65536 and 65537 straddle 64 KiB (65536 = 64 * 1024). 131071 is the last byte of the
    // second 64 KiB, and the last entry is the final byte of the file.
    const int places[] = {0, 7, 8, 255, 256, 4095, 65535, 65536, 65537, 131071, base.size() - 1};
    // The base text has no newline, so for plenwick and gorvalle, which read only the first line,
    // all 200 KiB form one line.
    const char *textPrograms[] = {"plenwick", "tarsomel", "fendrake", "gorvalle", "mirrowen"};
    for (const char *program : textPrograms) {
        QTest::addRow("%s: equal", program) << program << base << base << true;
        for (int at : places) {
            QByteArray changed = base;
            // '#' lies outside 'a' to 'w', so it always differs from the byte it replaces.
            changed[at] = '#';
            QTest::addRow("%s: changed at %d", program, at) << program << changed << base << false;
        }
    }
    // Bytes that a rule leaves out shift one file against the other; the rest still compares.
    struct Skipped {
        const char *program;
        char byte;
    };
    // Each byte is one that its program leaves out. Plenwick gets a tab and not a newline, because
    // a newline would end the only line it reads and hide the changed last byte.
    for (Skipped s : {Skipped{"plenwick", '\t'}, Skipped{"tarsomel", ' '}, Skipped{"tarsomel", '\n'},
                      Skipped{"fendrake", '\n'}}) {
        for (int at : places) {
            QByteArray shifted = base;
            shifted.insert(at, s.byte);
            // The byte is printed as a number, such as 9 for tab and 10 for newline, because those
            // bytes cannot be shown in a row name.
            QTest::addRow("%s: byte %d inserted at %d", s.program, s.byte, at)
                << s.program << shifted << base << true;
            // After the insertion the shifted text is one byte longer than base, and its last byte
            // is base's last byte. Changing it to '#' puts the difference after the whole shifted
            // stretch.
            shifted[shifted.size() - 1] = '#';
            QTest::addRow("%s: byte %d inserted at %d, last byte changed", s.program, s.byte, at)
                << s.program << shifted << base << false;
        }
    }
    // Numbers across the buffer's boundary.
    QByteArray numbers;
    // The values start at -100000 and rise by 7919, so they change sign and width. For example, i
    // = 13 gives 102947 - 100000 = 2947. Every number whose index is a multiple of ten is followed
    // by a newline, and the others by a blank.
    for (int i = 0; numbers.size() < 200 * 1024; ++i)
        numbers += QByteArray::number(i * 7919 - 100000) + (i % 10 ? " " : "\n");
    for (const char *program : {"quillard", "bostrand"}) {
        QTest::addRow("%s: equal numbers", program) << program << numbers << numbers << true;
        QByteArray changed = numbers;
        // A '9' becomes '8', and any other byte becomes '9'. If the byte was a digit, the number
        // it belongs to changes.
        changed[65536] = changed[65536] == '9' ? '8' : '9';
        // When the byte before it is white space, byte 65537 is also set to '#', which is no
        // number, so the two files still differ after the flip.
        if (changed[65536 - 1] == ' ' || changed[65536 - 1] == '\n' || changed[65536] == ' ')
            changed[65537] = '#';
        QTest::addRow("%s: number changed at the buffer's end", program)
            << program << changed << numbers << false;
    }
}

// rules() fetches the same four columns, and QFETCH reads the current test function's rows, so
// these rows reuse that check.
void TestCheckers::equalStretches()
{
    rules();
}

void TestCheckers::longInputs_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QByteArray>("out");
    QTest::addColumn<QByteArray>("ans");
    QTest::addColumn<bool>("right");

    // One line of 10 MiB, far longer than a 64 KiB buffer, with no newline anywhere.
    const int kTenMegabytes = 10 * 1024 * 1024;
    QByteArray line(kTenMegabytes, 'x');
    QByteArray lastChanged = line;
    // The only difference is the final byte, so a checker sees it only after reading the entire
    // file.
    lastChanged[kTenMegabytes - 1] = 'y';
    for (const char *program : {"plenwick", "tarsomel", "fendrake", "gorvalle", "mirrowen"}) {
        QTest::addRow("%s: one 10 MB line", program) << program << line << line << true;
        QTest::addRow("%s: one 10 MB line, last byte differs", program)
            << program << lastChanged << line << false;
    }

    QByteArray numberLine;
    // The loop stops only once the size reaches 10 MiB, so the last number and its blank can go
    // past it. The extra 16 bytes of reserve cover that.
    numberLine.reserve(kTenMegabytes + 16);
    for (int i = 0; numberLine.size() < kTenMegabytes; ++i)
        numberLine += QByteArray::number(i) + ' ';
    QByteArray numberLineChanged = numberLine;
    // The line ends in a blank, so size - 2 is the last digit of the last number. A '1' becomes
    // '2', and anything else becomes '1'.
    numberLineChanged[numberLine.size() - 2] = numberLine[numberLine.size() - 2] == '1' ? '2' : '1';
    // A single number of 10 MiB sevens is far beyond 64 bits, so only an exact comparison of its
    // digits can tell the changed last digit apart.
    QByteArray digits(kTenMegabytes, '7');
    QByteArray digitsChanged = digits;
    digitsChanged[kTenMegabytes - 1] = '8';
    for (const char *program : {"quillard", "bostrand"}) {
        QTest::addRow("%s: 10 MB line of numbers", program)
            << program << numberLine << numberLine << true;
        QTest::addRow("%s: 10 MB line of numbers, last differs", program)
            << program << numberLineChanged << numberLine << false;
        QTest::addRow("%s: one number of 10 MB digits", program) << program << digits << digits << true;
        QTest::addRow("%s: one number of 10 MB digits, last digit differs", program)
            << program << digitsChanged << digits << false;
    }
    // For hestrune the first number is the whole file; only the differing row is added for it.
    QTest::addRow("hestrune: one number of 10 MB digits, last digit differs")
        << "hestrune" << digitsChanged << digits << false;
}

void TestCheckers::longInputs()
{
    rules();
}

void TestCheckers::wrongArgumentCount_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<int>("count");
    // Three arguments is the correct count, so 0, 2 and 4 are one short and one too many.
    for (const QString &program : messages().keys())
        for (int count : {0, 2, 4})
            QTest::addRow("%s with %d arguments", qPrintable(program), count) << program << count;
}

void TestCheckers::wrongArgumentCount()
{
    QFETCH(QString, program);
    QFETCH(int, count);
    writeFile(path("out"), "1\n");
    // The score file is preset so the test can check that a usage error leaves it byte for byte
    // unchanged.
    writeFile(kScoreFile, "earlier\n10\n");
    QStringList args;
    // Every argument names the same existing file, so the failure comes from the count alone and
    // not from a missing file.
    for (int i = 0; i < count; ++i)
        args << path("out");
    Run run = runChecker(program, args);
    QCOMPARE(run.exitCode, 0);
    // The same usage text is expected from every program.
    QCOMPARE(run.stdErr, QByteArray("Usage: tobrel_e <in> <out> <ans>\n"));
    QCOMPARE(run.score, QByteArray("earlier\n10\n"));
}

void TestCheckers::missingFiles_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<bool>("outputExists");
    QTest::addColumn<bool>("answerExists");
    QTest::addColumn<QByteArray>("score");
    QTest::addColumn<QString>("reported");
    for (const QString &program : messages().keys()) {
        const QByteArray name = program.toLatin1();
        const char *p = name.constData();
        QTest::addRow("%s: output missing", p)
            << program << false << true << verdict("Can not open player's output file!", 0) << "out";
        QTest::addRow("%s: answer missing", p)
            << program << true << false << verdict("Can not open standard answer!", 0) << "ans";
        // With both files missing, the output file is the one reported, so it has to be checked
        // before the answer.
        QTest::addRow("%s: both missing, output reported", p)
            << program << false << false << verdict("Can not open player's output file!", 0) << "out";
    }
}

void TestCheckers::missingFiles()
{
    QFETCH(QString, program);
    QFETCH(bool, outputExists);
    QFETCH(bool, answerExists);
    QFETCH(QByteArray, score);
    QFETCH(QString, reported);
    // Earlier rows leave "out" and "ans" in the shared directory, so both are removed before this
    // row decides which of them exists.
    QFile::remove(path("out"));
    QFile::remove(path("ans"));
    if (outputExists)
        writeFile(path("out"), "1\n");
    if (answerExists)
        writeFile(path("ans"), "1\n");
    Run run = runChecker(program, {path("in"), path("out"), path("ans")});
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.score, score);
    // Standard error names the full path of the file that could not be opened, while the score
    // file holds a fixed message.
    QCOMPARE(run.stdErr, "Can not open " + path(reported).toLocal8Bit() + "!\n");
}

// The leftover message is longer than any new one. If a checker overwrote the start of the file
// without truncating it, the old tail would remain, and the comparison with the exact new score
// would fail.
void TestCheckers::leftOverScoreFileReplaced()
{
    for (const QString &program : messages().keys()) {
        writeFile(kScoreFile, "A much longer message left over from an earlier call\n10\n");
        writeFile(path("ans"), "1\n");
        Run run = runChecker(program, {path("in"), path("missing-out"), path("ans")});
        QCOMPARE(run.score, verdict("Can not open player's output file!", 0));

        // The leftover score here is 0, so the expected score of 10 can only come from this run.
        writeFile(kScoreFile, "A much longer message left over from an earlier call\n0\n");
        writeFile(path("out"), "1\n");
        run = runChecker(program, {path("in"), path("out"), path("ans")});
        QCOMPARE(run.score, verdict(messages()[program].right, 10));
        QCOMPARE(run.exitCode, 1);
    }
}

// An output the checker cannot read (here a directory, which opens but cannot be read) is never
// taken for an empty one, even against an empty answer.
void TestCheckers::unreadableOutput()
{
    // A directory stands in for the output; the empty file is a valid answer that any checker
    // would accept against an empty output.
    QVERIFY(QDir(dir.path()).mkpath("out-dir"));
    writeFile(path("empty"), "");
    for (const QString &program : messages().keys()) {
        Run run = runChecker(program, {path("in"), path("out-dir"), path("empty")});
        QCOMPARE(run.score, verdict("Can not open player's output file!", 0));
        QCOMPARE(run.exitCode, 0);
        // The roles are swapped: the empty file is the output and the directory is the answer.
        run = runChecker(program, {path("in"), path("empty"), path("out-dir")});
        QCOMPARE(run.score, verdict("Can not open standard answer!", 0));
    }
}

void TestCheckers::plantedSymlinkNotFollowed()
{
    const QString target = path("target");
    writeFile(target, "untouched\n");
    writeFile(path("out"), "1\n");
    writeFile(path("ans"), "1\n");
    // The score file's path becomes a symlink to a file in the temporary directory. cleanup's
    // unlink later removes the link and leaves the target.
    QVERIFY(QFile::link(target, kScoreFile));
    for (const QString &program : messages().keys()) {
        Run run = runChecker(program, {path("in"), path("out"), path("ans")});
        // The checker must refuse the symlink: exit code 0, a message naming /tmp/_eval.score, the
        // link still in place and its target unchanged.
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.stdErr, QByteArray("Can not open /tmp/_eval.score!\n"));
        QVERIFY(QFileInfo(kScoreFile).isSymLink());
        QFile file(target);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("untouched\n"));
    }
}

void TestCheckers::createdScoreFileIsPrivate()
{
    // Both files hold the same number, so mirrowen accepts the output and exits with 1.
    writeFile(path("out"), "1\n");
    writeFile(path("ans"), "1\n");
    ::unlink(kScoreFile);
    // With the umask at 0, the mode the test sees is exactly the mode the checker creates the file
    // with. The old umask is restored right after the run.
    mode_t old = ::umask(0);
    Run run = runChecker("mirrowen", {path("in"), path("out"), path("ans")});
    ::umask(old);
    QCOMPARE(run.exitCode, 1);
    struct stat st;
    // lstat does not follow a symlink, so the test sees the file itself: it must be a regular file
    // readable and writable only by its owner.
    QCOMPARE(::lstat(kScoreFile, &st), 0);
    QVERIFY(S_ISREG(st.st_mode));
    QCOMPARE(st.st_mode & 0777, mode_t(0600));
}

// Builds a main function without a GUI application, which runs the private slots in the order they
// are declared.
QTEST_GUILESS_MAIN(TestCheckers)
#include "tst_checkers.moc"
