// The client against a scripted server for what a real server does not produce: multi-line replies,
// long listings and lines, foreign passive addresses, broken and silent connections, hostile names;
// and the address, port and passive reply texts.

#include "ftpservers.h"
#include "myftp.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <arpa/inet.h>
#include <netinet/in.h>

#include <functional>

using Behaviour = FakeFtpServer::Behaviour;
using Listings = std::map<std::string, std::string>;
using Files = std::map<std::string, std::string>;

namespace {

// Outcome of one download: getDir's result, the captured diagnostics, the commands the fake server
// received, and the milliseconds getDir took.
struct Run
{
    bool ok = false;
    QString out;
    QStringList commands;
    qint64 ms = 0;
};

// Matches by prefix, so "RETR" finds any retrieval, while "RETR late.c" finds only that file.
bool hasCommand(const QStringList &commands, const QString &prefix)
{
    for (const QString &c : commands) {
        if (c.startsWith(prefix))
            return true;
    }
    return false;
}

} // namespace

class TestFtpSession : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void addressAndPort_data();
    void addressAndPort();
    void passiveReply_data();
    void passiveReply();
    void parameterTexts();

    void multiLineReplies();
    void longListing();
    void overLongListingLine();
    void foreignPassiveAddress();
    void refusedFile();
    void controlClosedMidWalk();
    void brokenReplies_data();
    void brokenReplies();
    void silentServer_data();
    void silentServer();
    void listingBeyondBound();
    void hostileNames();
    void selfContainingDirectory();
    void localFileCannotBeCreated();
    void levelNotEnteredAgain();
    void commandLimits();

private:
    Run download(const Behaviour &behaviour, const Listings &listings, const Files &files,
                 const std::function<void(GetByFTP &)> &tweak = {});
    // players is the download target and working directory. Because it sits inside work, reading
    // work reveals files written beside it.
    QString players() const { return work->path() + "/players"; }

    QString startDir;
    QScopedPointer<QTemporaryDir> work;
};

void TestFtpSession::init()
{
    startDir = QDir::currentPath();
    work.reset(new QTemporaryDir);
    QVERIFY(QDir().mkpath(players()));
    QVERIFY(QDir::setCurrent(players()));
}

void TestFtpSession::cleanup()
{
    QDir::setCurrent(startDir);
    work.reset();
}

// Each call starts a new FakeFtpServer, serving one session, before the client connects. The 2000
// ms timeout keeps a hung session from blocking the test. tweak runs after all the defaults, so it
// can override the timeout, directory or password.
Run TestFtpSession::download(const Behaviour &behaviour, const Listings &listings, const Files &files,
                             const std::function<void(GetByFTP &)> &tweak)
{
    FakeFtpServer server;
    server.serve(behaviour, listings, files);
    GetByFTP ftp;
    OutputCapture out;
    ftp.setOutput(out.stream());
    ftp.setServer("127.0.0.1");
    ftp.setPort(QString::number(server.port()));
    ftp.setName("judge");
    ftp.setPass("Sesame-7391");
    ftp.setDir("day1");
    ftp.setTimeout(2000);
    if (tweak)
        tweak(ftp);
    Run run;
    QElapsedTimer clock;
    clock.start();
    // Only getDir is timed, which is what silentServer bounds.
    run.ok = ftp.getDir();
    run.ms = clock.elapsed();
    // Resets the working directory to players, whatever getDir left it as.
    QDir::setCurrent(players());
    // finish waits for the session to end, so the command list is complete before it is read.
    for (const std::string &c : server.finish())
        run.commands << QString::fromStdString(c);
    run.out = out.text();
    return run;
}

void TestFtpSession::addressAndPort_data()
{
    QTest::addColumn<QString>("host");
    QTest::addColumn<QString>("port");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("diagnostic");
    QTest::newRow("decimal") << "127.0.0.1" << "21" << true << 21 << "";
    QTest::newRow("service name") << "127.0.0.1" << "ftp" << true << 21 << "";
    // A leading zero means octal: 021 is 2*8 + 1 = 17.
    QTest::newRow("octal") << "127.0.0.1" << "021" << true << 17 << "";
    QTest::newRow("hexadecimal") << "127.0.0.1" << "0x15" << true << 21 << "";
    // 65557 is 65536 + 21, and only the low 16 bits are kept.
    QTest::newRow("low 16 bits") << "127.0.0.1" << "65557" << true << 21 << "";
    QTest::newRow("host name") << "localhost" << "2121" << true << 2121 << "";
    // Has a leading zero, but 8 is no octal digit, so the text fails as a port.
    QTest::newRow("not octal") << "127.0.0.1" << "08" << false << 0 << "unknown service: 08\n";
    QTest::newRow("prefix only") << "127.0.0.1" << "0x" << false << 0 << "unknown service: 0x\n";
    QTest::newRow("unknown service") << "127.0.0.1" << "no-such-service" << false << 0
                                     << "unknown service: no-such-service\n";
    QTest::newRow("no port") << "127.0.0.1" << "" << false << 0 << "unknown service: \n";
    QTest::newRow("no host") << "" << "21" << false << 0 << "unknown host: \n";
}

void TestFtpSession::addressAndPort()
{
    QFETCH(QString, host);
    QFETCH(QString, port);
    QFETCH(bool, ok);
    QFETCH(int, number);
    QFETCH(QString, diagnostic);
    GetByFTP ftp;
    OutputCapture out;
    ftp.setOutput(out.stream());
    // Zeroed, so fields that SetAddress leaves untouched compare predictably.
    sockaddr_in addr{};
    QCOMPARE(ftp.SetAddress(host.toStdString(), port.toStdString(), &addr), ok);
    QCOMPARE(out.text(), diagnostic);
    if (ok) {
        QCOMPARE(addr.sin_family, sa_family_t(AF_INET));
        QCOMPARE(int(ntohs(addr.sin_port)), number);
        QCOMPARE(ntohl(addr.sin_addr.s_addr), quint32(INADDR_LOOPBACK));
    }
}

void TestFtpSession::passiveReply_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("port");
    // The port is the last two numbers as high and low byte: 19*256 + 137 = 5001.
    QTest::newRow("usual") << "227 Entering Passive Mode (192,168,1,2,19,137)\r\n" << true << "192.168.1.2" << "5001";
    // No usual wording, only a parenthesised group: 0*256 + 21 = 21.
    QTest::newRow("no text after") << "227 =(10,0,0,1,0,21)" << true << "10.0.0.1" << "21";
    QTest::newRow("other code") << "226 Entering Passive Mode (192,168,1,2,19,137)\r\n" << false << "" << "";
    QTest::newRow("no parenthesis") << "227 Entering Passive Mode 192,168,1,2,19,137\r\n" << false << "" << "";
    QTest::newRow("five numbers") << "227 Entering Passive Mode (192,168,1,2,19)\r\n" << false << "" << "";
    QTest::newRow("not a byte") << "227 Entering Passive Mode (192,168,1,256,19,137)\r\n" << false << "" << "";
    QTest::newRow("not a number") << "227 Entering Passive Mode (192,168,x,2,19,137)\r\n" << false << "" << "";
}

void TestFtpSession::passiveReply()
{
    QFETCH(QString, text);
    QFETCH(bool, ok);
    GetByFTP ftp;
    OutputCapture out;
    ftp.setOutput(out.stream());
    std::string address, port;
    QCOMPARE(ftp.ParsePasvReply(text.toStdString(), address, port), ok);
    if (ok) {
        QTEST(QString::fromStdString(address), "address");
        QTEST(QString::fromStdString(port), "port");
    } else {
        // Every rejected reply gives the same single diagnostic.
        QCOMPARE(out.text(), QString("enter passive mode error!\n"));
    }
}

void TestFtpSession::parameterTexts()
{
    GetByFTP ftp;
    // Defaults: port "21", and server, name and directory empty.
    QCOMPARE(ftp.getPort(), std::string("21"));
    QVERIFY(ftp.getServer().empty() && ftp.getName().empty() && ftp.getDirName().empty());
    ftp.setName(QString::fromUtf8("张三é"));
    // Characters outside Latin-1 become '?', while é stays as the single byte 0xe9.
    QCOMPARE(ftp.getName(), std::string("??\xe9"));
    // Over-long texts are cut to the Max constants instead of being refused.
    ftp.setServer(QString(150, 'a'));
    QCOMPARE(ftp.getServer().size(), size_t(GetByFTP::MaxServer));
    ftp.setPort(QString(30, '1'));
    QCOMPARE(ftp.getPort().size(), size_t(GetByFTP::MaxPort));
    ftp.setName(QString(60, 'n'));
    QCOMPARE(ftp.getName().size(), size_t(GetByFTP::MaxName));
    ftp.setDir(QString(600, 'd'));
    QCOMPARE(ftp.getDirName().size(), size_t(GetByFTP::MaxDir));
    // A shorter directory fully replaces the truncated one.
    ftp.setDir("day2");
    QCOMPARE(ftp.getDirName(), std::string("day2"));
}

void TestFtpSession::multiLineReplies()
{
    Behaviour how;
    // Continuation lines start "220-" or carry no code at all; only "220 " ends the reply.
    how.greeting = "220-Welcome to the contest\r\n   rules follow\r\n220 ready\r\n";
    how.loginReply = "230-Welcome\r\na line of text\r\n230 Logged in\r\n";
    const Run run = download(how, {{"/day1", fileLine("a.c", 2)}}, {{"/day1/a.c", "a\n"}});
    QVERIFY2(run.ok, qPrintable(run.out));
    // Each reply was taken whole: every command got its own answer.
    QCOMPARE(run.commands, QStringList({"USER judge", "PASS Sesame-7391", "TYPE I", "CWD day1", "PWD", "PASV",
                                        "LIST ", "PASV", "RETR a.c", "QUIT"}));
    QCOMPARE(readTree(players()), (QMap<QString, QByteArray>{{"day1/a.c", "a\n"}}));
}

void TestFtpSession::longListing()
{
    // 120 lines of the long form. The check below ensures the listing really passes 4095 bytes,
    // the most a control reply may hold in brokenReplies.
    std::string listing = "total 480\r\n";
    Files files;
    QMap<QString, QByteArray> expected;
    for (int i = 0; i < 120; ++i) {
        const std::string name = "player-" + std::to_string(i) + ".c";
        listing += fileLine(name, 3);
        files["/day1/" + name] = std::to_string(i);
        expected.insert(QString::fromStdString("day1/" + name), QByteArray::fromStdString(std::to_string(i)));
    }
    QVERIFY(listing.size() > 4095);
    const Run run = download({}, {{"/day1", listing}}, files);
    // Only the tail of the output is shown, to keep a failure readable.
    QVERIFY2(run.ok, qPrintable(run.out.right(2000)));
    QCOMPARE(readTree(players()), expected);
}

void TestFtpSession::overLongListingLine()
{
    // A 250-byte name pushes its listing line past 199 bytes, so that line is skipped while a.c
    // and b.c are still fetched.
    const std::string longName(250, 'q');
    const Run run = download({}, {{"/day1", fileLine("a.c") + fileLine(longName) + fileLine("b.c")}},
                             {{"/day1/a.c", "A"}, {"/day1/b.c", "B"}, {"/day1/" + longName, "Q"}});
    QVERIFY2(run.ok, qPrintable(run.out));
    QVERIFY(run.out.contains("listing line longer than 199 bytes skipped\n"));
    QCOMPARE(readTree(players()), (QMap<QString, QByteArray>{{"day1/a.c", "A"}, {"day1/b.c", "B"}}));
}

void TestFtpSession::foreignPassiveAddress()
{
    Behaviour how;
    how.pasvAddress = "10,9,8,7";
    const Run run = download(how, {{"/day1", fileLine("a.c")}}, {{"/day1/a.c", "A"}});
    QVERIFY2(run.ok, qPrintable(run.out));
    QVERIFY(run.out.contains("passive address 10.9.8.7 replaced by the server's address 127.0.0.1\n"));
    QCOMPARE(readTree(players()), (QMap<QString, QByteArray>{{"day1/a.c", "A"}}));
}

void TestFtpSession::refusedFile()
{
    // ghost.c is listed but has no content, so its RETR gets 550 and the walk goes on to b.c.
    const Run run = download({}, {{"/day1", fileLine("ghost.c") + fileLine("b.c")}}, {{"/day1/b.c", "B"}});
    QVERIFY2(run.ok, qPrintable(run.out));
    QVERIFY(run.out.contains("550 Not found\r\nNo such file :ghost.c\n"));
    QCOMPARE(readTree(players()), (QMap<QString, QByteArray>{{"day1/b.c", "B"}}));
}

void TestFtpSession::controlClosedMidWalk()
{
    Behaviour how;
    how.closeAfterCommands = 9; // the first file is fetched, then the connection goes
    const Run run = download(how, {{"/day1", fileLine("a.c") + fileLine("b.c") + fileLine("c.c")}},
                             {{"/day1/a.c", "A"}, {"/day1/b.c", "B"}, {"/day1/c.c", "C"}});
    QVERIFY(!run.ok);
    QVERIFY2(run.out.contains("session ended: "), qPrintable(run.out));
    // Only the file fetched before the connection closed is on disk.
    QCOMPARE(readTree(players()), (QMap<QString, QByteArray>{{"day1/a.c", "A"}}));
    // Nothing is sent after the breakdown.
    QCOMPARE(run.commands.size(), 10);
}

void TestFtpSession::brokenReplies_data()
{
    QTest::addColumn<QString>("greeting");
    // A single line of 4 + 250 + 2 = 256 bytes.
    QTest::newRow("line over 199 bytes") << "220 " + QString(250, 'x') + "\r\n";
    QString many = "220-start\r\n";
    for (int i = 0; i < 50; ++i)
        many += "220-" + QString(94, 'y') + "\r\n";
    // 11 + 50*100 + 9 = 5020 bytes, each line short enough on its own.
    QTest::newRow("reply over 4095 bytes") << many + "220 end\r\n";
    // The connection closes with a continuation started and "more" left without a line end.
    QTest::newRow("closed within a reply") << "220-start\r\nmore";
}

void TestFtpSession::brokenReplies()
{
    QFETCH(QString, greeting);
    Behaviour how;
    how.greeting = greeting.toStdString();
    // The server closes before reading any command, so the client must fail on the greeting and
    // send nothing.
    how.closeAfterCommands = 0;
    const Run run = download(how, {{"/day1", fileLine("a.c")}}, {{"/day1/a.c", "A"}});
    QVERIFY(!run.ok);
    QVERIFY2(run.out.contains("session ended: "), qPrintable(run.out));
    QVERIFY(run.commands.isEmpty());
}

void TestFtpSession::silentServer_data()
{
    QTest::addColumn<bool>("silent");
    QTest::addColumn<bool>("stallListing");
    QTest::newRow("no greeting") << true << false;
    QTest::newRow("no listing data") << false << true;
}

void TestFtpSession::silentServer()
{
    QFETCH(bool, silent);
    QFETCH(bool, stallListing);
    Behaviour how;
    how.silent = silent;
    how.stallListing = stallListing;
    // With a 300 ms timeout, staying under 5000 ms shows the timeout ends the wait, not the
    // server.
    const Run run = download(how, {{"/day1", fileLine("a.c")}}, {{"/day1/a.c", "A"}},
                             [](GetByFTP &ftp) { ftp.setTimeout(300); });
    QVERIFY(!run.ok);
    QVERIFY2(run.out.contains("session ended: "), qPrintable(run.out));
    QVERIFY2(run.ms < 5000, qPrintable(QString::number(run.ms)));
}

void TestFtpSession::listingBeyondBound()
{
    std::string listing;
    const std::string line = fileLine(std::string(100, 'f'));
    // Adds 100-byte-name lines until the listing exceeds MaxListing by up to one line.
    while (listing.size() <= size_t(GetByFTP::MaxListing))
        listing += line;
    const Run run = download({}, {{"/day1", listing}}, {});
    QVERIFY(!run.ok);
    QVERIFY(run.out.contains("session ended: listing longer than 16 MiB\n"));
    QVERIFY(!hasCommand(run.commands, "RETR"));
}

void TestFtpSession::hostileNames()
{
    // ".." and "." entries, names with a slash and "../up" are all to be ignored. The "/" listing
    // and the "/evil" content give an escape something to fetch.
    const std::string listing = dirLine("..") + dirLine(".") + fileLine("../evil") + fileLine("a/b") + dirLine("../up")
                                + fileLine("..") + fileLine("ok.c");
    const Run run = download({}, {{"/day1", listing}, {"/", dirLine("day1")}},
                             {{"/day1/../evil", "E"}, {"/evil", "E"}, {"/day1/a/b", "E"}, {"/day1/ok.c", "OK"}});
    QVERIFY2(run.ok, qPrintable(run.out));
    // Reading work rather than players catches anything written outside the download tree.
    QCOMPARE(readTree(work->path()), (QMap<QString, QByteArray>{{"players/day1/ok.c", "OK"}}));
    QCOMPARE(run.commands.filter("RETR"), QStringList{"RETR ok.c"});
    QCOMPARE(run.commands.filter("CWD"), QStringList{"CWD day1"});
}

void TestFtpSession::selfContainingDirectory()
{
    Behaviour how;
    // Every directory lists day1 again, so the walk descends until the server's path outgrows a
    // reply line.
    how.selfContaining = "day1";
    const Run run = download(how, {}, {});
    // The walk ends, at the latest when the server's path no longer fits a reply line.
    QVERIFY(!run.ok);
    QVERIFY2(run.out.contains("session ended: no complete reply line from the server\n"), qPrintable(run.out.right(500)));
    QVERIFY(!hasCommand(run.commands, "RETR"));
    int depth = 0;
    int longest = 0;
    QDirIterator it(players(), QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        // The number of "/day1" segments is how deep the local tree went.
        depth = qMax(depth, int(path.count("/day1")));
        longest = qMax(longest, int(QFile::encodeName(path).size()));
    }
    QVERIFY(depth > 10);
    // No local path grew longer than MaxPath bytes.
    QVERIFY(longest <= GetByFTP::MaxPath);
}

void TestFtpSession::localFileCannotBeCreated()
{
    // A directory stands where the first file would go.
    QVERIFY(QDir().mkpath(players() + "/day1/a.c"));
    const Run run = download({}, {{"/day1", fileLine("a.c") + fileLine("b.c")}}, {{"/day1/a.c", "A"}, {"/day1/b.c", "B"}});
    QVERIFY2(run.ok, qPrintable(run.out));
    QVERIFY(run.out.contains("can't create local file a.c: "));
    QCOMPARE(readTree(players()), (QMap<QString, QByteArray>{{"day1/b.c", "B"}}));
    // The drained transfer's completion reply was read in its turn: the session ended with QUIT.
    QCOMPARE(run.commands.last(), QString("QUIT"));
    // The completion reply of the drained transfer was read and written out.
    QVERIFY(run.out.endsWith("226 Transfer complete\r\n"));
}

void TestFtpSession::levelNotEnteredAgain()
{
    Behaviour how;
    // Once p1 is done, the server refuses CWD /day1, so the client cannot return to the level and
    // must stop before late.c.
    how.refuseAbsoluteCwd = true;
    const Run run = download(how, {{"/day1", dirLine("p1") + fileLine("late.c")}, {"/day1/p1", fileLine("x.c")}},
                             {{"/day1/p1/x.c", "X"}, {"/day1/late.c", "L"}});
    // The rest of the level is not fetched into the subdirectory, nor anywhere else.
    QVERIFY(!run.ok);
    QCOMPARE(readTree(players()), (QMap<QString, QByteArray>{{"day1/p1/x.c", "X"}}));
    QVERIFY(run.out.contains("can't change to dir /day1\n"));
    QVERIFY(!hasCommand(run.commands, "RETR late.c"));
}

void TestFtpSession::commandLimits()
{
    // A directory whose command line would pass 99 bytes is not sent.
    Run run = download({}, {{"/day1", fileLine("a.c")}}, {{"/day1/a.c", "A"}},
                       [](GetByFTP &ftp) { ftp.setDir(QString(96, 'd')); });
    // "CWD " plus 96 bytes is already 100 bytes before the line end.
    QVERIFY(!run.ok);
    QVERIFY2(run.out.contains("CWD command longer than 99 bytes\n"), qPrintable(run.out));
    QVERIFY(!hasCommand(run.commands, "CWD"));

    // A line break in a parameter cannot smuggle in a command; the password stays unwritten.
    run = download({}, {{"/day1", fileLine("a.c")}}, {{"/day1/a.c", "A"}},
                   [](GetByFTP &ftp) { ftp.setPass("precious\r\nDELE /day1/a.c"); });
    // Login stops before PASS is sent, so neither the password nor the smuggled command reaches
    // the server.
    QVERIFY(!run.ok);
    QVERIFY(!hasCommand(run.commands, "PASS") && !hasCommand(run.commands, "DELE"));
    QVERIFY(run.out.contains("PASS argument holds a line break\n"));
    QVERIFY(!run.out.contains("precious"));
}

QTEST_GUILESS_MAIN(TestFtpSession)
#include "tst_ftpsession.moc"
