// The download dialog under the offscreen platform: its form, a download from a real server into the
// contest's players directory with the current directory restored, and the failure box.

#include "ftpservers.h"
#include "getfile.h"
#include "modaldriver.h"
#include "setupinfo.h"

#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

// Each test builds its own GetFile over one CSetupInfo whose home init points at a fresh temporary
// directory holding an empty players directory; cleanup then puts back the working directory and
// removes that home.
class TestGetFile : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void form();
    void failsAtOnceWithoutServer();
    void downloadsIntoPlayers();
    void noPlayersDirectory();
    void exitCloses();

private:
    // Finds a child of the dialog by object name and type; a missing widget or one of another type
    // stops the run with qFatal instead of returning null, so callers use the result directly.
    template <class T> T *widget(GetFile &dialog, const char *name)
    {
        T *w = dialog.findChild<T *>(QString::fromLatin1(name));
        if (!w)
            qFatal("no widget %s", name);
        return w;
    }
    // Presses the download button; the boxes it opened, each answered with OK.
    QList<SeenModal> download(GetFile &dialog);

    QScopedPointer<QTemporaryDir> home;
    CSetupInfo contest;
    QString startDir;
};

void TestGetFile::init()
{
    // Taken before anything else so that cleanup can restore it even after a test that failed
    // before its own check of the directory.
    startDir = QDir::currentPath();
    home.reset(new QTemporaryDir);
    // The dialog downloads into home/players; noPlayersDirectory removes it again to see what
    // happens without it.
    QVERIFY(QDir().mkpath(home->path() + "/players"));
    contest.setHome(home->path());
}

void TestGetFile::cleanup()
{
    QDir::setCurrent(startDir);
    home.reset();
}

QList<SeenModal> TestGetFile::download(GetFile &dialog)
{
    // Up to two boxes are answered; allowing a second lets a test see one that follows the first,
    // since seen() then holds two entries and the size checks fail.
    ModalDriver driver({ModalDriver::click(QMessageBox::Ok), ModalDriver::click(QMessageBox::Ok)});
    widget<QPushButton>(dialog, "getPB")->click();
    QTest::qWait(50); // lets the driver see a box that is still to come
    return driver.seen();
}

void TestGetFile::form()
{
    GetFile dialog(&contest, nullptr);
    QCOMPARE(dialog.windowTitle(), QString("下载目录"));
    QCOMPARE(dialog.size(), QSize(404, 230));
    QCOMPARE(widget<QLabel>(dialog, "textLabel1")->text(), QString("从指定的FTP服务器上,下载指定目录到players目录下"));
    const QList<QPair<const char *, QString>> labels = {
        {"textLabel2", "服务器IP地址"}, {"textLabel3", "端口号"}, {"textLabel4", "用户名"},
        {"textLabel5", "密码"}, {"textLabel6", "目录名"}};
    for (const auto &label : labels)
        QCOMPARE(widget<QLabel>(dialog, label.first)->text(), label.second);
    QCOMPARE(widget<QPushButton>(dialog, "getPB")->text(), QString("下载"));
    QCOMPARE(widget<QPushButton>(dialog, "cancelPB")->text(), QString("退出"));

    // Preset and bounds of the edits: the client's byte limits.
    const QList<std::tuple<const char *, QString, int>> edits = {
        {"serverLE", "", 99}, {"portLE", "21", 19}, {"nameLE", "", 49}, {"passwdLE", "", 99}, {"dirLE", "", 511}};
    // Only portLE starts filled, with 21, the standard FTP port.
    for (const auto &[name, text, limit] : edits) {
        QCOMPARE(widget<QLineEdit>(dialog, name)->text(), text);
        QCOMPARE(widget<QLineEdit>(dialog, name)->maxLength(), limit);
    }
    QLineEdit *password = widget<QLineEdit>(dialog, "passwdLE");
    QCOMPARE(password->echoMode(), QLineEdit::Password);
    dialog.show();
    QTest::keyClicks(password, "Sesame");
    QCOMPARE(password->text(), QString("Sesame"));
    // The password shows one mask character per typed character, six for "Sesame", and none of
    // them is the text itself.
    QVERIFY(!password->displayText().contains("Sesame"));
    QCOMPARE(password->displayText().size(), 6);
}

// With the server field left empty the download must fail at once: one failure box in well under
// five seconds, the working directory unchanged and the dialog still open.
void TestGetFile::failsAtOnceWithoutServer()
{
    GetFile dialog(&contest, nullptr);
    dialog.show();
    QElapsedTimer clock;
    clock.start();
    const QList<SeenModal> seen = download(dialog);
    QVERIFY(clock.elapsed() < 5000);
    QCOMPARE(seen.size(), 1);
    QCOMPARE(seen[0].title, QString("失败"));
    QCOMPARE(seen[0].text, QString("下载失败,请检查配置信息"));
    QCOMPARE(QDir::currentPath(), startDir);
    QVERIFY(dialog.isVisible());
}

void TestGetFile::downloadsIntoPlayers()
{
    QTemporaryDir root;
    openToServer(root.path());
    // The second file is binary with an embedded NUL, built with an explicit length of 3 so the
    // NUL is part of it; the download must keep these bytes exactly.
    const QMap<QString, QByteArray> tree = {{"day1/gd-001/sum/sum.c", "int main(void) { return 0; }\n"},
                                            {"day1/gd-002/sum/sum.pas", QByteArray("\xff\x00\xff", 3)}};
    QVERIFY(writeTree(root.path(), tree));
    PyFtpServer server;
    QVERIFY2(server.start(root.path(), "judge", "Sesame-7391"), qPrintable(server.errors()));

    GetFile dialog(&contest, nullptr);
    dialog.show();
    QTest::keyClicks(widget<QLineEdit>(dialog, "serverLE"), "127.0.0.1");
    QLineEdit *port = widget<QLineEdit>(dialog, "portLE");
    // The port field starts as 21, so it is emptied before the server's port is typed.
    port->clear();
    QTest::keyClicks(port, QString::number(server.port()));
    QTest::keyClicks(widget<QLineEdit>(dialog, "nameLE"), "judge");
    QTest::keyClicks(widget<QLineEdit>(dialog, "passwdLE"), "Sesame-7391");
    QTest::keyClicks(widget<QLineEdit>(dialog, "dirLE"), "day1");

    QList<SeenModal> seen = download(dialog);
    QCOMPARE(seen.size(), 1);
    QCOMPARE(seen[0].title, QString("成功"));
    QCOMPARE(seen[0].text, QString("下载成功"));
    // Downloading "day1" recreates day1 itself under players, so the paths and bytes there equal
    // the server's tree.
    QCOMPARE(readTree(home->path() + "/players"), tree);
    QCOMPARE(QDir::currentPath(), startDir);

    // The dialog stays for further downloads; a directory the server lacks fails.
    widget<QLineEdit>(dialog, "dirLE")->setText("day2");
    // The server has no day2, so this second download ends in a failure box.
    seen = download(dialog);
    QCOMPARE(seen.size(), 1);
    QCOMPARE(seen[0].title, QString("失败"));
    QCOMPARE(QDir::currentPath(), startDir);
}

void TestGetFile::noPlayersDirectory()
{
    // Without players the download opens no box at all, yet the working directory still comes
    // back.
    QVERIFY(QDir(home->path() + "/players").removeRecursively());
    GetFile dialog(&contest, nullptr);
    dialog.show();
    QVERIFY(download(dialog).isEmpty());
    QCOMPARE(QDir::currentPath(), startDir);
}

void TestGetFile::exitCloses()
{
    GetFile dialog(&contest, nullptr);
    dialog.show();
    QVERIFY(dialog.isVisible());
    widget<QPushButton>(dialog, "cancelPB")->click();
    QVERIFY(!dialog.isVisible());
    // Exit closes the dialog without downloading anything into players.
    QVERIFY(QDir(home->path() + "/players").isEmpty());
}

QTEST_MAIN(TestGetFile)
#include "tst_getfile.moc"
