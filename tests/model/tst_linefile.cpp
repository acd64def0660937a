// Reading and writing of the line files all contest files share: line ends, keyed lookup, value
// cutting and conversion, and the whole-or-nothing writer.

#include "modeltest.h"

#include "linefile.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cfloat>
#include <climits>
#include <functional>
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using modeltest::readFile;
using modeltest::writeFile;

namespace {

// What the test table's loaders were called with, as key|value.
QStringList g_calls;

// Each loader records its key and the value it was given, so a test sees which entry fired and
// what the reader cut out; the context pointer is null throughout.
void loadAlpha(void *, QString value) { g_calls << QStringLiteral("ALPHA=|") + value; }
void loadBeta(void *, QString value) { g_calls << QStringLiteral("BETA=|") + value; }
void loadName(void *, QString value) { g_calls << QStringLiteral("NAME=|") + value; }

// Table order is ALPHA, BETA, NAME; readsKeyedLines shows that this order, not the line's, picks
// the key on a line holding two.
const KeyLoader testTable[] = {{"ALPHA=", loadAlpha}, {"BETA=", loadBeta}, {"NAME=", loadName}};

// Runs fn as the judged programs' user (uid 60000, gid 2000) when the test runs as root, so that
// file permissions apply; otherwise runs it directly.
bool asUnprivilegedUser(const std::function<bool()> &fn)
{
    // Not root: permissions already apply to this process, so fn runs in place.
    if (geteuid() != 0)
        return fn();
    // As root, fn runs in a child so that dropping privileges there leaves the test process root.
    const pid_t pid = fork();
    if (pid == 0) {
        // Supplementary groups and the gid are dropped before the uid, since once the uid is no
        // longer root the gid could not be changed.
        const bool dropped = setgroups(0, nullptr) == 0 && setresgid(2000, 2000, 2000) == 0
                             && setresuid(60000, 60000, 60000) == 0;
        // _exit ends the child without running exit handlers or destructors; the status is 0 only
        // if every drop succeeded and fn returned true.
        _exit(dropped && fn() ? 0 : 1);
    }
    int status = 0;
    // A failed fork, a failed wait or a child that did not exit normally all count as false.
    return pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status)
           && WEXITSTATUS(status) == 0;
}

} // namespace

class TestLineFile : public QObject
{
    Q_OBJECT

private slots:
    // g_calls is global, so it is emptied before every test function and data row.
    void init() { g_calls.clear(); }

    void cutsValue_data();
    void cutsValue();
    void readsKeyedLines_data();
    void readsKeyedLines();
    void missingFileIsNotRead();
    void decodesLikeATextStream_data();
    void decodesLikeATextStream();
    void badInputReadsWithoutCrash_data();
    void badInputReadsWithoutCrash();
    void longLineReadsWhole();
    void convertsIntegers_data();
    void convertsIntegers();
    void convertsFloats_data();
    void convertsFloats();
    void cutsFields_data();
    void cutsFields();

    void writesUtf8LinesWithoutBom();
    void replacesReadOnlyFile();
    void failedWriteKeepsOldFile();
    void unwritablePathFails();
};

void TestLineFile::cutsValue_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("value");
    QTest::newRow("plain") << "NAME=day one" << "day one";
    // Blanks before the key go with it; blanks after the value stay.
    QTest::newRow("blanks kept") << "  NAME=x " << "x ";
    QTest::newRow("empty value") << "NAME=" << "";
    // The value stops where the key appears again, so "NAME=a NAME=b" gives "a " with its blank.
    QTest::newRow("own key ends it") << "NAME=a NAME=b" << "a ";
    QTest::newRow("mid-line key") << "xx NAME=abc" << "abc";
    QTest::newRow("tab kept") << "NAME=\tx\t" << "\tx\t";
}

void TestLineFile::cutsValue()
{
    QFETCH(QString, line);
    QFETCH(QString, value);
    QCOMPARE(linefile::cutValue(line, QStringLiteral("NAME=")), value);
}

void TestLineFile::readsKeyedLines_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QStringList>("calls");
    QTest::newRow("empty file") << QByteArray() << QStringList();
    QTest::newRow("no key at all") << QByteArray("# comment\n\nnothing here\n") << QStringList();
    QTest::newRow("key in mid-line") << QByteArray("xx NAME=abc\n") << QStringList{"NAME=|abc"};
    // BETA= comes first in the line but ALPHA= comes first in the table, so only ALPHA fires, with
    // value 2.
    QTest::newRow("table order beats line order")
        << QByteArray("BETA=1 ALPHA=2\n") << QStringList{"ALPHA=|2"};
    // BETA is before NAME in the table, so only BETA fires, and its value runs to the end of the
    // line.
    QTest::newRow("one loader per line") << QByteArray("NAME=n BETA=b\n") << QStringList{"BETA=|b"};
    QTest::newRow("lower-case key ignored") << QByteArray("name=x\nalpha=1\n") << QStringList();
    QTest::newRow("every line in file order")
        << QByteArray("NAME=a\nALPHA=1\nNAME=b\n") << QStringList{"NAME=|a", "ALPHA=|1", "NAME=|b"};
    QTest::newRow("crlf line ends")
        << QByteArray("NAME=a\r\nALPHA=1\r\n") << QStringList{"NAME=|a", "ALPHA=|1"};
    QTest::newRow("last line without line end") << QByteArray("NAME=a\nALPHA=1") << QStringList{"NAME=|a", "ALPHA=|1"};
    QTest::newRow("cr at end of file") << QByteArray("NAME=a\r") << QStringList{"NAME=|a"};
    QTest::newRow("cr inside a line stays") << QByteArray("NAME=a\rb\n") << QStringList{"NAME=|a\rb"};
    // Only one CR directly before LF, or at the end of the file, belongs to the line end; any
    // other CR stays in the value.
    QTest::newRow("only one cr before lf dropped") << QByteArray("NAME=a\r\r\n") << QStringList{"NAME=|a\r"};
    QTest::newRow("utf-8 value") << QByteArray("NAME=第一天\n") << QStringList{"NAME=|第一天"};
    QTest::newRow("blank lines between") << QByteArray("\n\nNAME=x\n\n") << QStringList{"NAME=|x"};
}

void TestLineFile::readsKeyedLines()
{
    QFETCH(QByteArray, content);
    QFETCH(QStringList, calls);
    QTemporaryDir dir;
    const QString path = dir.filePath("file.info");
    QVERIFY(writeFile(path, content));
    // 3 is the table's length; a file that opens reads as true, even with no matching line.
    QVERIFY(linefile::readKeyed(path, testTable, 3, nullptr));
    QCOMPARE(g_calls, calls);
}

void TestLineFile::missingFileIsNotRead()
{
    QTemporaryDir dir;
    QVERIFY(!linefile::readKeyed(dir.filePath("absent.info"), testTable, 3, nullptr));
    // A directory fails like a missing file, and no loader is called for either.
    QVERIFY(!linefile::readKeyed(dir.path(), testTable, 3, nullptr)); // a directory
    QVERIFY(g_calls.isEmpty());
}

void TestLineFile::decodesLikeATextStream_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QStringList>("lines");
    const QString bom(QChar(0xfeff));
    const QString replacement(QChar(0xfffd));
    // Only a byte-order mark at the very start is dropped; one starting a later line stays as
    // U+FEFF.
    QTest::newRow("byte-order mark at the start dropped")
        << QByteArray("\xef\xbb\xbf" "a@A\nb@B\n") << QStringList{"a@A", "b@B"};
    QTest::newRow("byte-order mark starting a later line kept")
        << QByteArray("a@A\n\xef\xbb\xbf" "b@B\n") << QStringList{"a@A", bom + "b@B"};
    // An incomplete UTF-8 sequence before the newline becomes one U+FFFD in its own line and does
    // not swallow the newline or the next line.
    QTest::newRow("broken sequence stays in its line")
        << QByteArray("a\xc3\nb\r\n") << QStringList{"a" + replacement, "b"};
}

void TestLineFile::decodesLikeATextStream()
{
    QFETCH(QByteArray, content);
    QFETCH(QStringList, lines);
    QTemporaryDir dir;
    const QString path = dir.filePath("player.info");
    QVERIFY(writeFile(path, content));
    QStringList read;
    // forEachLine hands each decoded line, without its line end, to the callback and returns true
    // once the file opened.
    QVERIFY(linefile::forEachLine(path, [&](const QString &line) { read << line; }));
    QCOMPARE(read, lines);
}

void TestLineFile::badInputReadsWithoutCrash_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<int>("lines");
    QByteArray binary;
    for (int i = 0; i < 256; ++i)
        binary.append(char(i));
    QTest::newRow("every byte value") << binary << 2; // one "\n" (byte 10) splits it
    QTest::newRow("invalid utf-8") << QByteArray("NAME=\xff\xfe\xc3(\x80\n") << 1;
    // Built with length 9 so the NUL and the bytes after it are part of the content.
    QTest::newRow("nul bytes") << QByteArray("NAME=a\0b\n", 9) << 1;
}

void TestLineFile::badInputReadsWithoutCrash()
{
    QFETCH(QByteArray, content);
    QFETCH(int, lines);
    QTemporaryDir dir;
    const QString path = dir.filePath("bad.info");
    QVERIFY(writeFile(path, content));
    int count = 0;
    QVERIFY(linefile::forEachLine(path, [&](const QString &) { ++count; }));
    QCOMPARE(count, lines);
    // readKeyed must get through the same bytes too.
    QVERIFY(linefile::readKeyed(path, testTable, 3, nullptr));
}

void TestLineFile::longLineReadsWhole()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("long.info");
    // A 10 MiB value shows that lines have no length cap: the value arrives whole and the next
    // line still reads.
    const QByteArray value(10 * 1024 * 1024, 'x');
    QVERIFY(writeFile(path, "NAME=" + value + "\nALPHA=1\n"));
    QVERIFY(linefile::readKeyed(path, testTable, 3, nullptr));
    QCOMPARE(g_calls.size(), 2);
    // The 6 characters of "NAME=|" plus 10485760 x's.
    QCOMPARE(g_calls.at(0).size(), int(strlen("NAME=|")) + value.size());
    QCOMPARE(g_calls.at(1), QStringLiteral("ALPHA=|1"));
}

void TestLineFile::convertsIntegers_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("value");
    QTest::addColumn<bool>("valid");
    QTest::newRow("plain") << "12" << 12 << true;
    QTest::newRow("blanks around, sign") << " -7 " << -7 << true;
    QTest::newRow("plus sign") << "+3" << 3 << true;
    QTest::newRow("tab and newline around") << "\t5\n" << 5 << true;
    // Empty, sign-only, trailing letters, hexadecimal, fractions, inner blanks and non-ASCII
    // digits are all rejected with 0.
    QTest::newRow("empty") << "" << 0 << false;
    QTest::newRow("sign only") << "-" << 0 << false;
    QTest::newRow("trailing letters") << "12abc" << 0 << false;
    QTest::newRow("hexadecimal") << "0x10" << 0 << false;
    QTest::newRow("fraction") << "1.5" << 0 << false;
    QTest::newRow("blank inside") << "1 2" << 0 << false;
    QTest::newRow("non-ascii digit") << QString::fromUtf8("٣") << 0 << false;
    QTest::newRow("int max") << "2147483647" << INT_MAX << true;
    QTest::newRow("int min") << "-2147483648" << INT_MIN << true;
    // Beyond int range the value saturates at INT_MAX or INT_MIN and still counts as valid.
    QTest::newRow("huge saturates") << "99999999999999999999999999" << INT_MAX << true;
    QTest::newRow("huge negative saturates") << "-99999999999999999999999999" << INT_MIN << true;
}

void TestLineFile::convertsIntegers()
{
    QFETCH(QString, text);
    QFETCH(int, value);
    QFETCH(bool, valid);
    // ok starts opposite to the expected result, so the compare proves that toInt set it.
    bool ok = !valid;
    QCOMPARE(linefile::toInt(text, &ok), value);
    QCOMPARE(ok, valid);
}

void TestLineFile::convertsFloats_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<float>("value");
    QTest::newRow("fraction") << "1.5" << 1.5f;
    QTest::newRow("blanks around") << " 2.25 " << 2.25f;
    QTest::newRow("exponent") << "1e3" << 1000.0f;
    QTest::newRow("negative exponent") << "25E-1" << 2.5f;
    QTest::newRow("leading point") << ".5" << 0.5f;
    QTest::newRow("trailing point") << "5." << 5.0f;
    QTest::newRow("signed") << "-0.25" << -0.25f;
    QTest::newRow("letters") << "abc" << 0.0f;
    QTest::newRow("empty") << "" << 0.0f;
    QTest::newRow("comma separator") << "1,5" << 0.0f;
    QTest::newRow("trailing letters") << "1.5s" << 0.0f;
    // inf, nan and hexadecimal floats give 0 like any other non-number.
    QTest::newRow("inf is no number") << "inf" << 0.0f;
    QTest::newRow("nan is no number") << "nan" << 0.0f;
    QTest::newRow("hexadecimal float") << "0x1p3" << 0.0f;
    QTest::newRow("overflow saturates") << "1e999" << FLT_MAX;
    // 1e39 fits a double but not a float, whose largest value is about 3.4e38, so it saturates
    // like 1e999.
    QTest::newRow("beyond float saturates") << "1e39" << FLT_MAX;
    QTest::newRow("negative overflow") << "-1e999" << -FLT_MAX;
    QTest::newRow("underflow") << "1e-999" << 0.0f;
}

void TestLineFile::convertsFloats()
{
    QFETCH(QString, text);
    QFETCH(float, value);
    // toFloat has no ok flag, so a rejected text is known only by its value 0.
    QCOMPARE(linefile::toFloat(text), value);
}

void TestLineFile::cutsFields_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    // field(line, sep, n) returns piece n counted from 0; a missing piece is empty and pieces past
    // n are ignored.
    QTest::newRow("two fields") << "a@b" << "a" << "b";
    QTest::newRow("third ignored") << "a@b@c" << "a" << "b";
    QTest::newRow("no separator") << "abc" << "abc" << "";
    QTest::newRow("empty first") << "@b" << "" << "b";
    QTest::newRow("empty second") << "a@" << "a" << "";
    QTest::newRow("empty line") << "" << "" << "";
}

void TestLineFile::cutsFields()
{
    QFETCH(QString, line);
    QFETCH(QString, first);
    QFETCH(QString, second);
    QCOMPARE(linefile::field(line, QLatin1Char('@'), 0), first);
    QCOMPARE(linefile::field(line, QLatin1Char('@'), 1), second);
}

void TestLineFile::writesUtf8LinesWithoutBom()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("out.info");
    // The old content is longer than the new, so a leftover tail would show in the compare.
    QVERIFY(writeFile(path, "old content that is longer than the new one\n"));
    QVERIFY(linefile::writeLines(path, {QStringLiteral("NAME=程序"), QString(), QStringLiteral("X=1")}));
    // Every line ends with LF, the last one too, and no byte-order mark comes first.
    QCOMPARE(readFile(path), QByteArray("NAME=\xe7\xa8\x8b\xe5\xba\x8f\n\nX=1\n"));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"out.info"}); // no stray file
    // An empty list leaves an empty file rather than failing.
    QVERIFY(linefile::writeLines(path, {}));
    QCOMPARE(readFile(path), QByteArray());
}

void TestLineFile::replacesReadOnlyFile()
{
    QTemporaryDir dir;
    QVERIFY(QFile::setPermissions(dir.path(), QFileDevice::Permissions(0x7777))); // everyone may write
    const QString path = dir.filePath("setup.cfg");

    QVERIFY(writeFile(path, "old\n"));
    // Read-only for all, so replacing cannot rely on write permission on the file itself.
    QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    QVERIFY(linefile::writeLines(path, {QStringLiteral("new")}));
    QCOMPARE(readFile(path), QByteArray("new\n"));

    // Also for a user who may not write into the old file itself.
    QVERIFY(writeFile(path, "old\n"));
    QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    // As root the file belongs to root, so the unprivileged user cannot write it, and success
    // rests on the directory being writable by everyone.
    QVERIFY(asUnprivilegedUser([&] { return linefile::writeLines(path, {QStringLiteral("other")}); }));
    QCOMPARE(readFile(path), QByteArray("other\n"));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"setup.cfg"});
}

void TestLineFile::failedWriteKeepsOldFile()
{
    // A directory where the writer may change the old file but create nothing beside it.
    QTemporaryDir dir;
    const QString path = dir.filePath("day1.info");
    QVERIFY(writeFile(path, "NAME=kept\n"));
    // The file is readable and writable by everyone, while the directory becomes readable and
    // searchable but writable by nobody, so no new file can appear beside the old one.
    QVERIFY(QFile::setPermissions(path, QFileDevice::Permissions(0x6666)));
    QVERIFY(QFile::setPermissions(dir.path(), QFileDevice::Permissions(0x5555)));
    const bool written = asUnprivilegedUser([&] { return linefile::writeLines(path, {QStringLiteral("NAME=lost")}); });
    // Owner rights come back before the checks, so QTemporaryDir can still remove the directory if
    // a check fails.
    QVERIFY(QFile::setPermissions(dir.path(), QFileDevice::Permissions(0x7700)));
    // The writer fails rather than write into the old file, and the old content stays whole.
    QVERIFY(!written);
    QCOMPARE(readFile(path), QByteArray("NAME=kept\n"));
}

void TestLineFile::unwritablePathFails()
{
    QTemporaryDir dir;
    QVERIFY(writeFile(dir.filePath("plain"), "x"));
    // A plain file as parent, a missing parent and a directory as target all fail.
    QVERIFY(!linefile::writeLines(dir.filePath("plain/below.info"), {QStringLiteral("a")}));
    QVERIFY(!linefile::writeLines(dir.filePath("missing/below.info"), {QStringLiteral("a")}));
    QVERIFY(!linefile::writeLines(dir.path(), {QStringLiteral("a")})); // a directory
    // The file used as a parent is untouched.
    QCOMPARE(readFile(dir.filePath("plain")), QByteArray("x"));
}

QUARVEL_MODEL_TEST_MAIN(TestLineFile)
#include "tst_linefile.moc"
