// The client against a real FTP server (pyftpdlib) on 127.0.0.1: whole trees byte for byte, a
// directory the server refuses to enter, a refused password, and the ways of writing the port.

#include "ftpservers.h"
#include "myftp.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <unistd.h>

namespace {

const QString kUser = "judge";
const QString kPassword = "Sesame-7391";

// Builds reproducible pseudo-random bytes from a linear congruential step seeded by seed, so the
// two large files differ. Indexes 0, 7, 14, … are forced to 255, so every such file holds 0xff
// bytes whatever the generator gives.
QByteArray binaryBytes(int size, int seed)
{
    QByteArray bytes(size, '\0');
    quint32 x = seed;
    for (int i = 0; i < size; ++i) {
        x = x * 1103515245u + 12345u;
        bytes[i] = static_cast<char>(i % 7 == 0 ? 255 : (x >> 16) & 0xff);
    }
    return bytes;
}

} // namespace

class TestFtpClient : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();
    void wholeTreeArrives();
    void missingTopDirectory();
    void refusedPassword();
    void portTexts_data();
    void portTexts();

private:
    // A client set up for the server, writing into out.
    void setUp(GetByFTP &ftp, OutputCapture &out, const QString &dir, const QString &password = kPassword);

    QTemporaryDir root;
    PyFtpServer server;
    // Keys are relative to day1. gd-003 is written to disk but left out here, because the server
    // refuses to enter it.
    QMap<QString, QByteArray> served; // what a download of day1 must bring
    QString startDir;
    QScopedPointer<QTemporaryDir> target;
};

void TestFtpClient::initTestCase()
{
    QVERIFY(root.isValid());
    openToServer(root.path());
    // The mix covers a C source, binary data ending in 1000 0xff bytes, an empty file, a name with
    // a blank, a CR LF text that binary mode must keep intact, and a 3 << 20 = 3145728-byte file.
    served = {
        {"gd-001/sum/sum.c", "#include <stdio.h>\nint main(void) { return 0; }\n"},
        {"gd-001/sum/data.bin", binaryBytes(70000, 1) + QByteArray(1000, '\xff')},
        {"gd-001/sum/empty.out", QByteArray()},
        {"gd-001/sum/my notes.txt", "a name with a blank\n"},
        {"gd-002/max/max.cpp", "int main() {}\r\n"},
        {"gd-002/max/big.bin", binaryBytes(3 << 20, 2)},
        {"gd-002/readme.txt", "player level file\n"},
        {"zj-004/sum/sum.pas", "begin end.\n"},
    };
    QMap<QString, QByteArray> tree;
    for (auto it = served.begin(); it != served.end(); ++it)
        tree.insert("day1/" + it.key(), it.value());
    // Lies under day1 but not in served, so a download that entered gd-003 would make the key
    // comparison in wholeTreeArrives fail.
    tree.insert("day1/gd-003/sum/sum.c", "hidden\n");
    QVERIFY(writeTree(root.path(), tree));
    // A directory the server cannot enter: it answers CWD with 550.
    QVERIFY(QFile::setPermissions(root.path() + "/day1/gd-003", QFileDevice::Permissions()));
    // The server starts only after the tree and its permissions are in place. On failure its
    // collected errors are shown.
    QVERIFY2(server.start(root.path(), kUser, kPassword), qPrintable(server.errors()));
}

// Restores owner read, write and execute on gd-003 so that QTemporaryDir can delete the tree.
void TestFtpClient::cleanupTestCase()
{
    // Removable again, also where the test does not run as root.
    QFile::setPermissions(root.path() + "/day1/gd-003", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// Each test starts in a fresh, empty target directory as the working directory, and the downloaded
// day1 tree is then looked for under it.
void TestFtpClient::init()
{
    startDir = QDir::currentPath();
    target.reset(new QTemporaryDir);
    QVERIFY(QDir::setCurrent(target->path()));
}

void TestFtpClient::cleanup()
{
    // Leaves the target before it is deleted, so the working directory never points into a removed
    // directory.
    QDir::setCurrent(startDir);
    target.reset();
}

void TestFtpClient::setUp(GetByFTP &ftp, OutputCapture &out, const QString &dir, const QString &password)
{
    ftp.setOutput(out.stream());
    ftp.setServer("127.0.0.1");
    ftp.setPort(QString::number(server.port()));
    ftp.setName(kUser);
    ftp.setPass(password);
    ftp.setDir(dir);
}

void TestFtpClient::wholeTreeArrives()
{
    // A file from an earlier download, longer than the server's: it is replaced, not overwritten in part.
    QVERIFY(writeTree(target->path(), {{"day1/gd-001/sum/sum.c", QByteArray(500, 'x')}}));
    GetByFTP ftp;
    OutputCapture out;
    setUp(ftp, out, "day1");
    QVERIFY2(ftp.getDir(), qPrintable(out.text()));
    const QString text = out.text();

    const QMap<QString, QByteArray> got = readTree(target->path() + "/day1");
    // Comparing the keys catches both missing and extra files, such as anything from gd-003. The
    // loop then checks each file's bytes, including the old 500-byte sum.c being fully replaced.
    QCOMPARE(got.keys(), served.keys());
    for (auto it = served.begin(); it != served.end(); ++it)
        QVERIFY2(got.value(it.key()) == it.value(), qPrintable(it.key()));

    // The refused directory ends only its own walk.
    QVERIFY2(text.contains("get dir gd-003 info failed\n"), qPrintable(text));
    QVERIFY(!QFile::exists(target->path() + "/day1/gd-003"));
    QVERIFY(text.contains("DIR: gd-002 \n"));
    QVERIFY(text.contains("FILE: my notes.txt \n"));
    QVERIFY(text.contains("\nserver path:/day1/gd-001/sum\nlocal path: " + target->path() + "/day1/gd-001/sum\n"));
    QVERIFY(!text.contains(kPassword));
}

void TestFtpClient::missingTopDirectory()
{
    GetByFTP ftp;
    OutputCapture out;
    // day9 does not exist under the server root, so the first CWD fails and nothing may be created
    // locally.
    setUp(ftp, out, "day9");
    QVERIFY(!ftp.getDir());
    QVERIFY2(out.text().contains("can't change to dir day9\nget dir day9 info failed\n"), qPrintable(out.text()));
    QVERIFY(QDir(target->path()).isEmpty());
}

void TestFtpClient::refusedPassword()
{
    const QString wrong = "Wrong-Secret-42";
    GetByFTP ftp;
    OutputCapture out;
    setUp(ftp, out, "day1", wrong);
    QVERIFY(!ftp.getDir());
    const QString text = out.text();
    QVERIFY2(text.contains("In function Login:Password error\n"), qPrintable(text));
    QVERIFY(text.contains("login refused for user judge\n"));
    QVERIFY(!text.contains(wrong));
    QVERIFY(!text.contains(kPassword));
    QVERIFY(QDir(target->path()).isEmpty());
}

void TestFtpClient::portTexts_data()
{
    QTest::addColumn<QString>("format");
    QTest::newRow("decimal") << "%1";
    QTest::newRow("hexadecimal") << "0x%1";
    QTest::newRow("octal") << "0%1";
}

void TestFtpClient::portTexts()
{
    QFETCH(QString, format);
    // Derives the base from the prefix. "0x" is tested first, because it also starts with "0". For
    // example, a port of 2121 becomes "0x849" in base 16 or "04111" in base 8.
    const int base = format.startsWith("0x") ? 16 : format.startsWith("0") ? 8 : 10;
    GetByFTP ftp;
    OutputCapture out;
    setUp(ftp, out, "day1");
    // Replaces the decimal port that setUp wrote.
    ftp.setPort(format.arg(server.port(), 0, base));
    QVERIFY2(ftp.getDir(), qPrintable(out.text()));
    // Counts files only; their bytes are checked in wholeTreeArrives.
    QCOMPARE(readTree(target->path() + "/day1").size(), served.size());
}

QTEST_GUILESS_MAIN(TestFtpClient)
#include "tst_ftpclient.moc"
