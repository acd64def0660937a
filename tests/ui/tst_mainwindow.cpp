// The main window as it starts: the form's frame, welcome page, menus and actions, the centring, the
// close confirmation, the embedded pictures and the start-up values.

#include "logins.h"
#include "modaldriver.h"
#include "testwindow.h"

#include "startup.h"

#include "model/setupinfo.h"

#include <QDir>
#include <QIcon>
#include <QImageReader>
#include <QMenuBar>
#include <QScreen>
#include <QTemporaryDir>
#include <QtTest>

#include <pwd.h>
#include <unistd.h>

// Checks the main window as it is built and shown: the form's page stack and tabs, the fixed and
// centred geometry, the menus and actions, the welcome buttons, the close confirmation and about
// box, the embedded pictures, and the start-up helpers for the program directory, the login name
// and the dialogs' start directory. The tests that need a window each build their own TestWindow,
// so no window state carries from one test to the next, and data-driven tests take their cases
// from the matching _data function through QFETCH. Geometry and visibility are only settled once
// the window is shown, so those tests wait for it to be exposed or active before checking. Modal
// boxes are answered by a ModalDriver created before the call that opens them, and its record of
// the boxes it saw is checked afterwards.
class MainWindowTest : public QObject
{
    Q_OBJECT

private slots:
    void welcomePageFirst();
    void fixedSizeAndCentred();
    void frameFillsTheWindow();
    void actions_data();
    void actions();
    void menus();
    void altKeysOpenMenus_data();
    void altKeysOpenMenus();
    void welcomeButtons();
    void closeConfirmation_data();
    void closeConfirmation();
    void aboutBox();
    void pictures_data();
    void pictures();
    void statusIconsWithoutSuffix_data();
    void statusIconsWithoutSuffix();
    void windowIcon();
    void programDirectory_data();
    void programDirectory();
    void loginNameOfTheRealUser();
    void dialogsStartInTheUsersHome_data();
    void dialogsStartInTheUsersHome();
    void dialogsStartInTheProcessHome_data();
    void dialogsStartInTheProcessHome();
};

void MainWindowTest::welcomePageFirst()
{
    TestWindow w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QCOMPARE(w.windowTitle(), QStringLiteral("考试评测系统 Zentrik"));
    QCOMPARE(w.objectName(), QStringLiteral("MainWindow"));
    // Index 0 of the stack holds the main page, yet the welcome page is the current one, so the
    // window opens on a page that is not the stack's first; a null setupInfo means no contest is
    // open yet.
    QCOMPARE(w.ui->stackedWidget->currentWidget(), w.ui->welcomePage);
    QCOMPARE(w.ui->stackedWidget->widget(0), w.ui->mainPage);
    QVERIFY(w.ui->welcomePage->isVisible());
    QVERIFY(!w.ui->tabWidget->isVisible());
    QVERIFY(w.ui->menuBar->isVisible());
    QCOMPARE(w.ui->welcomePage->styleSheet(), QStringLiteral("background-image:url(:/welcome.png)"));
    QCOMPARE(w.setupInfo, nullptr);

    // The main page's tabs, waiting behind the welcome page.
    QCOMPARE(w.ui->tabWidget->count(), 3);
    // Each tab widget is paired with its expected title in tab order; the loop compares index i
    // against entry i, so a reordered tab fails even when all the titles exist.
    const QList<QPair<QWidget *, QString>> tabs = {{w.ui->submanage, QStringLiteral("试题管理")},
                                                   {w.ui->playermanage, QStringLiteral("试题评测")},
                                                   {w.ui->scoresta, QStringLiteral("成绩统计")}};
    for (int i = 0; i < tabs.size(); ++i) {
        QCOMPARE(w.ui->tabWidget->widget(i), tabs[i].first);
        QCOMPARE(w.ui->tabWidget->tabText(i), tabs[i].second);
        QVERIFY(w.ui->tabWidget->tabIcon(i).isNull());
    }
    QCOMPARE(w.ui->tabWidget->currentIndex(), 0);
    QCOMPARE(w.ui->tabWidget->tabPosition(), QTabWidget::North);
}

void MainWindowTest::fixedSizeAndCentred()
{
    TestWindow w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QCOMPARE(w.size(), QSize(760, 578));
    // Minimum and maximum equal the size, which pins the window, so the resize to 900x700 below is
    // ignored and the size stays 760x578.
    QCOMPARE(w.minimumSize(), QSize(760, 578));
    QCOMPARE(w.maximumSize(), QSize(760, 578));
    w.resize(900, 700);
    QCOMPARE(w.size(), QSize(760, 578));
    // The stack is 28 pixels shorter than the window's 578, the height the menu bar takes above
    // it.
    QCOMPARE(w.ui->stackedWidget->geometry(), QRect(0, 0, 760, 550));

    // Centring uses integer division on the primary screen's size: on a 1920x1080 screen the
    // window sits at ((1920-760)/2, (1080-578)/2) = (580, 251).
    const QSize screen = QGuiApplication::primaryScreen()->geometry().size();
    QCOMPARE(w.pos(), QPoint((screen.width() - 760) / 2, (screen.height() - 578) / 2));
}

void MainWindowTest::frameFillsTheWindow()
{
    TestWindow w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // The menu bar's 28 pixels and the pages' 550 make up the window's height, with no strip left
    // below the pages, whatever height the style would give the menu bar by itself.
    QCOMPARE(w.ui->menuBar->geometry(), QRect(0, 0, 760, 28));
    // The stack's own geometry is in its parent's coordinates, so mapTo converts its top-left into
    // window coordinates before position and size are compared as one rectangle.
    QCOMPARE(QRect(w.ui->stackedWidget->mapTo(&w, QPoint(0, 0)), w.ui->stackedWidget->size()),
             QRect(0, 28, 760, 550));
    // The tab widget fills its page of the stack exactly, at the stack's 760x550, relative to its
    // parent.
    QCOMPARE(w.ui->tabWidget->geometry(), QRect(0, 0, 760, 550));
}

// One row per action: object name, text, shortcut as a key-sequence string, icon file under :/ and
// the object name of the menu that holds it; an empty icon means no icon, and an empty menu means
// the action sits in no menu, as for the last three rows.
void MainWindowTest::actions_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shortcut");
    QTest::addColumn<QString>("icon");
    QTest::addColumn<QString>("menu");

    QTest::newRow("newGameAct") << "newGameAct" << "(N)新建比赛" << "Ctrl+N" << "addexam.png" << "fileMenu";
    QTest::newRow("openGameAct") << "openGameAct" << "(O)打开比赛" << "" << "bt2.png" << "fileMenu";
    QTest::newRow("saveGameAct") << "saveGameAct" << "(S)保存" << "Ctrl+S" << "treeico1.png" << "fileMenu";
    QTest::newRow("anotherSaveAct") << "anotherSaveAct" << "(A)另存为" << "" << "treeico4.png" << "fileMenu";
    QTest::newRow("exitAct") << "exitAct" << "(Q)退出" << "" << "bt3.png" << "fileMenu";
    QTest::newRow("aboutAct") << "aboutAct" << "&About" << "" << "" << "helpMenu";
    QTest::newRow("addDayAct") << "addDayAct" << "添加考试" << "" << "" << "";
    QTest::newRow("addTaskAct") << "addTaskAct" << "添加试题" << "" << "" << "";
    QTest::newRow("deleteAct") << "deleteAct" << "删除" << "" << "" << "";
}

void MainWindowTest::actions()
{
    QFETCH(QString, name);
    QFETCH(QString, text);
    QFETCH(QString, shortcut);
    QFETCH(QString, icon);
    QFETCH(QString, menu);

    TestWindow w;
    auto *action = w.findChild<QAction *>(name);
    QVERIFY(action);
    QCOMPARE(action->parent(), &w);
    QCOMPARE(action->text(), text);
    // An empty shortcut string makes an empty QKeySequence, so rows without a shortcut require
    // that none is set.
    QCOMPARE(action->shortcut(), QKeySequence(shortcut));
    if (icon.isEmpty()) {
        QVERIFY(action->icon().isNull());
    } else {
        // Pixmaps hold premultiplied pixels; unpremultiplying rounds differently on other CPUs.
        const QImage expected = QImage(QStringLiteral(":/") + icon).convertToFormat(QImage::Format_ARGB32_Premultiplied);
        // The icon is asked for at the stored picture's own size, so it renders unscaled and can
        // match pixel for pixel.
        const QSize size = expected.size();
        QCOMPARE(action->icon().pixmap(size).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied), expected);
    }

    // The menus of the menu bar that hold the action: one named menu or none at all.
    QStringList menus;
    // associatedWidgets can list widgets other than menus; only QMenu holders are collected, so
    // other holders do not change the comparison.
    for (QWidget *holder : action->associatedWidgets()) {
        if (qobject_cast<QMenu *>(holder))
            menus << holder->objectName();
    }
    // An action placed in two menus would give two names and fail, so each action must sit in
    // exactly the named menu or in none.
    QCOMPARE(menus, menu.isEmpty() ? QStringList() : QStringList{menu});
}

void MainWindowTest::menus()
{
    TestWindow w;
    QCOMPARE(w.menuBar(), w.ui->menuBar);
    // The bar's maximum of 780x30 is wider than the window's fixed 760, so its width is not held
    // below the window's.
    QCOMPARE(w.ui->menuBar->maximumSize(), QSize(780, 30));
    const QList<QAction *> bar = w.ui->menuBar->actions();
    QCOMPARE(bar.size(), 2);
    QCOMPARE(bar[0]->menu(), w.ui->fileMenu);
    QCOMPARE(bar[1]->menu(), w.ui->helpMenu);
    QCOMPARE(w.ui->fileMenu->title(), QStringLiteral("文件(&F)"));
    QCOMPARE(w.ui->helpMenu->title(), QStringLiteral("帮助(&H)"));

    const QList<QAction *> file = w.ui->fileMenu->actions();
    // Six entries: the four actions checked in order by the loop, a separator at index 4, then
    // exitAct at index 5.
    QCOMPARE(file.size(), 6);
    const QList<QAction *> entries = {w.ui->newGameAct, w.ui->openGameAct, w.ui->saveGameAct, w.ui->anotherSaveAct};
    for (int i = 0; i < entries.size(); ++i)
        QCOMPARE(file[i], entries[i]);
    QVERIFY(file[4]->isSeparator());
    QCOMPARE(file[5], w.ui->exitAct);
    QCOMPARE(w.ui->helpMenu->actions(), QList<QAction *>{w.ui->aboutAct});
}

void MainWindowTest::altKeysOpenMenus_data()
{
    // The & in the menu titles makes F and H their mnemonics, so Alt with that letter must pop the
    // menu up.
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("menu");
    QTest::newRow("Alt+F") << int(Qt::Key_F) << "fileMenu";
    QTest::newRow("Alt+H") << int(Qt::Key_H) << "helpMenu";
}

void MainWindowTest::altKeysOpenMenus()
{
    QFETCH(int, key);
    QFETCH(QString, menu);

    TestWindow w;
    w.show();
    w.activateWindow();
    // Key presses only reach the menu bar of an active window, so the test waits for activation,
    // not just exposure.
    QVERIFY(QTest::qWaitForWindowActive(&w));
    auto *opened = w.findChild<QMenu *>(menu);
    QTest::keyClick(&w, Qt::Key(key), Qt::AltModifier);
    // QTRY_VERIFY polls while running the event loop, since the popup does not open synchronously
    // with the key click.
    QTRY_VERIFY(opened->isVisible());
    // The popup is closed before the row ends, so no open menu outlives the window.
    opened->close();
}

void MainWindowTest::welcomeButtons()
{
    TestWindow w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // The three welcome buttons are image-only; newGamePB's style sheet ends with a semicolon and
    // the others do not, so each string is compared exactly as set.
    const QList<QPair<QPushButton *, QString>> buttons = {
        {w.ui->newGamePB, QStringLiteral("background-image:url(:/bt1.png);")},
        {w.ui->openGamePB, QStringLiteral("background-image:url(:/bt2.png)")},
        {w.ui->exitPB, QStringLiteral("background-image:url(:/bt3.png)")}};
    // Starts at -1 so the first button's x, 0 or more, passes the left-to-right check; after each
    // button it holds that button's right edge.
    int previousRight = -1;
    for (const auto &[button, style] : buttons) {
        QCOMPARE(button->parentWidget(), w.ui->welcomePage);
        QCOMPARE(button->size(), QSize(52, 50));
        QCOMPARE(button->minimumSize(), QSize(52, 50));
        QCOMPARE(button->maximumSize(), QSize(52, 50));
        QCOMPARE(button->sizePolicy().horizontalPolicy(), QSizePolicy::Fixed);
        QCOMPARE(button->sizePolicy().verticalPolicy(), QSizePolicy::Fixed);
        QCOMPARE(button->text(), QString());
        QCOMPARE(button->styleSheet(), style);
        // One row from left to right in the lower half of the page.
        QCOMPARE(button->y(), buttons.first().first->y());
        QVERIFY(button->y() > w.ui->welcomePage->height() / 2);
        QVERIFY(button->x() > previousRight);
        previousRight = button->geometry().right();
    }
    // Roughly centred: the row's middle lies near the page's middle.
    const int middle = (w.ui->newGamePB->geometry().left() + w.ui->exitPB->geometry().right()) / 2;
    // For example, newGamePB at left 300 and exitPB ending at right 460 give a middle of 380, half
    // of a 760-wide page, a difference of 0, inside the 40-pixel tolerance.
    QVERIFY(qAbs(middle - w.ui->welcomePage->width() / 2) < 40);
}

void MainWindowTest::closeConfirmation_data()
{
    QTest::addColumn<QString>("via");
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("closes");

    // Crosses the three ways of closing, by the window, the exit action and the exit button, with
    // both answers, giving six rows such as "exitPB, Yes"; only Yes is expected to close.
    for (const char *via : {"window", "exitAct", "exitPB"}) {
        QTest::newRow(QByteArray(via) + ", No") << via << int(QMessageBox::No) << false;
        QTest::newRow(QByteArray(via) + ", Yes") << via << int(QMessageBox::Yes) << true;
    }
}

void MainWindowTest::closeConfirmation()
{
    QFETCH(QString, via);
    QFETCH(int, answer);
    QFETCH(bool, closes);

    // A fresh temporary directory serves as the contest home, so an empty listing at the end shows
    // that closing wrote nothing there.
    QTemporaryDir home;
    QVERIFY(home.isValid());
    TestWindow w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // An open contest with unsaved changes: closing never writes it.
    w.setupInfo = new CSetupInfo;
    // setHome points the contest at the temporary directory that the final listing checks.
    w.setupInfo->setHome(home.path());
    w.setupInfo->setContestName(QStringLiteral("未保存"));

    bool defaultIsNo = false;
    // The handler records whether No is the box's default button before clicking the row's answer;
    // the cast is checked, so a modal that is not a QMessageBox leaves defaultIsNo false and fails
    // the later check.
    ModalDriver driver({[answer, &defaultIsNo](QWidget *modal) {
        auto *box = qobject_cast<QMessageBox *>(modal);
        defaultIsNo = box && box->defaultButton() == box->button(QMessageBox::No);
        ModalDriver::click(QMessageBox::StandardButton(answer))(modal);
    }});
    // Each route must lead to the same single confirmation box, checked below through the driver's
    // record.
    if (via == QLatin1String("window"))
        w.close();
    else if (via == QLatin1String("exitAct"))
        w.ui->exitAct->trigger();
    else
        w.ui->exitPB->click();

    QCOMPARE(driver.seen().size(), 1);
    QCOMPARE(driver.seen().first().className, QStringLiteral("QMessageBox"));
    QCOMPARE(driver.seen().first().title, QStringLiteral("Close Window"));
    QCOMPARE(driver.seen().first().text, QStringLiteral("确定关闭?"));
    QVERIFY(defaultIsNo);
    // Answering No keeps the window visible, answering Yes hides it.
    QCOMPARE(w.isVisible(), !closes);
    // The open contest's setupInfo stays set whichever answer was given.
    QVERIFY(w.setupInfo);
    QCOMPARE(QDir(home.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
}

void MainWindowTest::aboutBox()
{
    TestWindow w;
    // The about box is clicked Ok as soon as it appears, so trigger returns; the window is never
    // shown, and only the title and the start of the text are checked.
    ModalDriver driver({ModalDriver::click(QMessageBox::Ok)});
    w.ui->aboutAct->trigger();
    QCOMPARE(driver.seen().size(), 1);
    QCOMPARE(driver.seen().first().className, QStringLiteral("QMessageBox"));
    QCOMPARE(driver.seen().first().title, QStringLiteral("关于"));
    QVERIFY(driver.seen().first().text.startsWith(QStringLiteral("考试评测系统 Zentrik")));
}

void MainWindowTest::pictures_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QSize>("size");

    // The pictures the program shows, at the sizes its widgets are laid out for.
    const QList<QPair<const char *, QSize>> shown = {
        {"welcome.png", {805, 599}}, {"bt1.png", {48, 46}},      {"bt2.png", {48, 46}},     {"bt3.png", {48, 46}},
        {"addexam.png", {32, 32}},   {"treeico1.png", {24, 24}}, {"treeico4.png", {24, 24}}, {"find.png", {35, 35}},
        {"gold2.png", {24, 24}},     {"silver2.png", {24, 24}},  {"brown2.png", {24, 24}},   {"succeed.png", {16, 16}},
        {"failed.png", {16, 16}},    {"middle.png", {15, 15}},   {"uncheck.png", {15, 15}},  {"player.png", {36, 36}},
        {"icon.ico", {256, 256}}};
    // Each row is named after its file, so a failing picture is reported by name.
    for (const auto &[name, size] : shown)
        QTest::newRow(name) << name << size;
}

void MainWindowTest::pictures()
{
    QFETCH(QString, name);
    QFETCH(QSize, size);

    TestWindow w; // registers the pictures
    QImageReader reader(QStringLiteral(":/") + name);
    const QImage image = reader.read();
    // QVERIFY2 prints the reader's error text when the picture is missing or cannot be decoded.
    QVERIFY2(!image.isNull(), qPrintable(reader.errorString()));
    QCOMPARE(image.size(), size);
    QVERIFY(image.hasAlphaChannel());

    // The set itself: 41 pictures directly under the root, every one readable.
    const QStringList all = QDir(QStringLiteral(":/")).entryList(QDir::Files);
    // The whole resource root is listed again in every row, so a picture added or removed changes
    // the count of 41 and fails each row.
    QCOMPARE(all.size(), 41);
    for (const QString &file : all) {
        // Files with no dot in the name are read with the format forced to png; files with a
        // suffix pass an empty format and let the reader choose.
        QImageReader any(QStringLiteral(":/") + file, file.contains(QLatin1Char('.')) ? QByteArray() : "png");
        QVERIFY2(any.canRead(), qPrintable(file));
    }
}

void MainWindowTest::statusIconsWithoutSuffix_data()
{
    QTest::addColumn<QString>("name");
    // The four status pictures must also load by their bare name, without .png.
    for (const char *name : {"succeed", "failed", "middle", "uncheck"})
        QTest::newRow(name) << name;
}

void MainWindowTest::statusIconsWithoutSuffix()
{
    QFETCH(QString, name);

    TestWindow w;
    // Both sides are converted to the same premultiplied format, so the comparison sees only pixel
    // values and not the storage format.
    const QImage stored = QImage(QStringLiteral(":/%1.png").arg(name)).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QVERIFY(!stored.isNull());
    const QIcon icon(QStringLiteral(":/") + name);
    QVERIFY(!icon.isNull());
    // The icon made from the bare path must render exactly like the stored png at that png's size.
    QCOMPARE(icon.pixmap(stored.size()).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied), stored);
}

void MainWindowTest::windowIcon()
{
    TestWindow w;
    QImageReader reader(QStringLiteral(":/icon.ico"));
    // The .ico must hold exactly one 32-bit image with alpha at 256x256, and the window icon must
    // offer that size.
    QCOMPARE(reader.format(), QByteArray("ico"));
    QCOMPARE(reader.imageCount(), 1);
    const QImage image = reader.read();
    QCOMPARE(image.size(), QSize(256, 256));
    QCOMPARE(image.depth(), 32);
    QVERIFY(image.hasAlphaChannel());
    QVERIFY(w.windowIcon().availableSizes().contains(QSize(256, 256)));
}

void MainWindowTest::programDirectory_data()
{
    // The directory is the start path up to and including its last slash, empty when there is
    // none; the absolute form resolves relative ones against the current directory, so
    // build/quarvel gives cwd/build/ while ./quarvel gives just cwd/.
    QTest::addColumn<QString>("startPath");
    QTest::addColumn<QString>("directory");
    QTest::addColumn<QString>("absolute");

    // cwd ends in a slash to match directories that keep their trailing slash.
    const QString cwd = QDir::currentPath() + QLatin1Char('/');
    QTest::newRow("absolute path") << "/opt/judge/bin/quarvel" << "/opt/judge/bin/" << "/opt/judge/bin/";
    QTest::newRow("./quarvel") << "./quarvel" << "./" << cwd;
    QTest::newRow("bare name") << "quarvel" << "" << cwd;
    QTest::newRow("relative path") << "build/quarvel" << "build/" << cwd + "build/";
    QTest::newRow("no argument") << "" << "" << cwd;
    // A leading slash and twenty components of 250 d characters, each followed by a slash: 1 + 20
    // * 251 = 5021 characters, well past 100 bytes; being absolute, it is its own absolute form.
    const QString deep = QStringLiteral("/") + QString(QStringLiteral("d")).repeated(250).append('/').repeated(20);
    QTest::newRow("start path far beyond 100 bytes") << deep + "quarvel" << deep << deep;
}

void MainWindowTest::programDirectory()
{
    QFETCH(QString, startPath);
    QFETCH(QString, directory);
    QFETCH(QString, absolute);

    // The leading :: picks the free function rather than this test's slot of the same name.
    QCOMPARE(::programDirectory(startPath), directory);
    QCOMPARE(absoluteProgramDirectory(startPath), absolute);
}

void MainWindowTest::loginNameOfTheRealUser()
{
    const passwd *entry = getpwuid(getuid());
    QVERIFY(entry);
    // The expected name is looked up by the real user id in the user database, and username must
    // equal it.
    QCOMPARE(username, QString::fromLocal8Bit(entry->pw_name));
}

void MainWindowTest::dialogsStartInTheUsersHome_data()
{
    logins::TestLogin::addRows();
}

void MainWindowTest::dialogsStartInTheUsersHome()
{
    // Root's home from the user database, as /home/root does not exist; /home/<name> where it does.
    QUARVEL_LOGIN_OF_ROW(user);
    // The start directory must match the one the row's login expects and must also exist as a
    // directory.
    QCOMPARE(dialogStartDir(), user.startDir());
    QVERIFY(QFileInfo(dialogStartDir()).isDir());
}

void MainWindowTest::dialogsStartInTheProcessHome_data()
{
    // Three cases in which no usable home is found for the login, so the dialogs must start in the
    // process's own home.
    QTest::addColumn<QString>("login");
    QTest::newRow("real user id without an entry in the user database") << QString();
    QTest::newRow("unknown login without a /home directory") << QStringLiteral("quarvel-no-such-login");
    // Debian's nobody has the home /nonexistent.
    QTest::newRow("home in the user database missing") << QStringLiteral("nobody");
}

void MainWindowTest::dialogsStartInTheProcessHome()
{
    QFETCH(QString, login);
    // A login with its own /home directory would resolve there, so the row cannot reach the
    // fallback and is skipped.
    if (!login.isEmpty() && QFileInfo::exists(QStringLiteral("/home/") + login))
        QSKIP("the login has a /home directory on this machine");
    const QString databaseHome = logins::databaseHome(login);
    // The nobody row only tests the fallback when the user database gives it a home that does not
    // exist on this machine.
    if (login == QLatin1String("nobody") && (databaseHome.isEmpty() || QFileInfo::exists(databaseHome)))
        QSKIP("no nobody with a missing home on this machine");

    // user is kept alive through the comparison below, so dialogStartDir runs while it is in
    // place.
    const logins::LoggedInAs user(login);
    QCOMPARE(dialogStartDir(), QDir::homePath());
}

QTEST_MAIN(MainWindowTest)
#include "tst_mainwindow.moc"
