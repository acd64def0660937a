// The contest file actions: new contest with its directory tree and checker programs, open, save,
// save as, and the welcome wiring that a second contest must not repeat.

#include "modaldriver.h"
#include "testwindow.h"

#include "startup.h"

#include "model/contestpaths.h"
#include "model/setupinfo.h"
#include "stats/mystat.h"
#include "stats/teamstat.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Counts the about slot instead of showing the box, to see how often one trigger reaches it.
class CountingWindow : public TestWindow
{
public:
    // Counts calls to the overridden about slot; secondNewContestReplacesFirst expects exactly 1
    // after one trigger, so a slot wired twice would show as 2.
    int aboutCalls = 0;

private:
    // Replaces the slot so that no about box opens during the test; raising the count is its only
    // effect.
    void aboutSlot() override { ++aboutCalls; }
};

// Returns an empty string when the file cannot be opened, so a startsWith check on a missing setup
// file fails instead of erroring. Content is decoded as UTF-8 so that the Chinese names compare
// equal.
QString readFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.readAll());
}

// True only if the open succeeds and every byte is written. Truncate replaces earlier content, so
// the filter directory's "stale copy" overwrites whatever was there.
bool writeFile(const QString &path, const QByteArray &content)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(content) == content.size();
}

// Lists hidden entries too, without . and .., sorted by name, so comparisons against literal lists
// keep a stable order and a stray hidden file would show up.
QStringList entries(const QString &dir)
{
    return QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

// Runs New through the welcome button, answering the dialog and then the given further modals.
QList<SeenModal> runNew(MainWindow &w, const QString &name, const QString &path,
                            const QList<ModalDriver::Handler> &more = {})
{
    // Handlers answer modals in order: the new-contest dialog first, then the given extras, such
    // as the error box of a refused path.
    ModalDriver driver(QList<ModalDriver::Handler>{ModalDriver::newContest(name, path)} + more);
    w.findChild<QPushButton *>(QStringLiteral("newGamePB"))->click();
    // The list of seen modals lets callers check how many appeared. With no extras, a size of 1
    // means the dialog was the only modal.
    return driver.seen();
}

// Runs Open through the file menu, choosing the given file (or cancelling for an empty one).
QList<SeenModal> runOpen(MainWindow &w, const QString &file, const QList<ModalDriver::Handler> &more = {})
{
    // An empty file stands for cancelling, so the file dialog is rejected rather than answered.
    ModalDriver driver(QList<ModalDriver::Handler>{file.isEmpty() ? ModalDriver::reject() : ModalDriver::choose(file)} +
                       more);
    // Triggers the menu action, so Open goes through the file-menu path rather than the welcome
    // button.
    w.findChild<QAction *>(QStringLiteral("openGameAct"))->trigger();
    return driver.seen();
}

// A contest with one day of one task and a registry of one player, saved into home.
void writeContest(const QString &home, const QString &name)
{
    // A failed QVERIFY in this void helper records the failure and returns from the helper only;
    // the calling test goes on.
    CSetupInfo contest;
    contest.setHome(home);
    contest.setContestName(name);
    auto *day = new CDayInfo;
    day->setDayname(QStringLiteral("第一场"));
    auto *task = new CTaskInfo;
    task->setTaskname(QStringLiteral("sum"));
    day->addATask(task);
    contest.addADay(day);
    // The player registry lives on the stack and is handed over by pointer, so it is saved here
    // while still in scope.
    CPlayerInfo players;
    players.addPlayerInfo(QStringLiteral("BJ-001"), QStringLiteral("张三"));
    contest.setPlayerInfo(&players);
    QVERIFY(contest.saveSetupInfo());
}

} // namespace

// Each function builds its own TestWindow, so page state never carries from one function to the
// next.
class ContestFilesTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void newContest_data();
    void newContest();
    void newContestWithRelativePath();
    void newContestRefused_data();
    void newContestRefused();
    void newContestCancelled();
    void checkerCopyRules();
    void programDirectoryWithoutFilter();
    void secondNewContestReplacesFirst();
    void openContest();
    void openCancelled();
    void openWhileOpen_data();
    void openWhileOpen();
    void saveWithoutContestDoesNothing();
    void save();
    void saveAs();
    void saveAsCancelled();

private:
    // One temporary directory is shared by every function and row for the object's lifetime, so
    // each function uses its own subdirectory name, such as first, second or save.
    QTemporaryDir scratch;
};

// Runs before every function and every data row. It resets the program directory because
// checkerCopyRules and programDirectoryWithoutFilter point it at directories without the shipped
// checkers.
void ContestFilesTest::init()
{
    g_directory = QStringLiteral(QUARVEL_PROGRAM_DIR "/");
    QVERIFY(scratch.isValid());
}

// Three starting states of the target: absent, present but empty, and holding an earlier contest.
void ContestFilesTest::newContest_data()
{
    QTest::addColumn<QString>("state");
    QTest::newRow("new directory") << "missing";
    QTest::newRow("existing empty directory") << "empty";
    QTest::newRow("directory holding a contest") << "contest";
}

void ContestFilesTest::newContest()
{
    QFETCH(QString, state);

    // One home per row, for example new-missing, new-empty and new-contest, so rows never see each
    // other's files.
    const QString home = scratch.filePath(QStringLiteral("new-") + state);
    const QString handedIn = contestpaths::playerTaskDir(home, 1, QStringLiteral("BJ-001"), QStringLiteral("sum"));
    if (state != QLatin1String("missing"))
        QVERIFY(QDir().mkpath(home));
    // Builds an earlier contest: a saved setup, one handed-in source, a checker under a shipped
    // name with stale content, and an extra checker of the operator's own.
    if (state == QLatin1String("contest")) {
        writeContest(home, QStringLiteral("旧比赛"));
        QVERIFY(QDir().mkpath(handedIn));
        QVERIFY(writeFile(handedIn + "/sum.c", "int main(void) { return 0; }\n"));
        QVERIFY(QDir().mkpath(contestpaths::filterDir(home)));
        QVERIFY(writeFile(contestpaths::filterDir(home) + "/plenwick", "stale copy"));
        QVERIFY(writeFile(contestpaths::filterDir(home) + "/custom", "the operator's own checker"));
    }

    TestWindow w;
    // No extra handlers are passed, so any further modal makes the size differ from 1.
    const QList<SeenModal> seen = runNew(w, QStringLiteral("省赛"), home);
    QCOMPARE(seen.size(), 1);
    QCOMPARE(seen.first().className, QStringLiteral("NewGameDlg"));

    QVERIFY(w.setupInfo);
    QCOMPARE(w.setupInfo->getHome(), home);
    QCOMPARE(w.setupInfo->getContestName(), QStringLiteral("省赛"));
    QVERIFY(readFile(contestpaths::setupFile(home)).startsWith(QStringLiteral("NAME=省赛\n")));
    QCOMPARE(w.windowTitle(), QStringLiteral("单机版"));
    QCOMPARE(w.ui->stackedWidget->currentWidget(), w.ui->mainPage);

    // Each standard subdirectory must exist afterwards, while the ps directory must not be
    // created.
    for (const QString &dir : contestpaths::subdirectories())
        QVERIFY2(QFileInfo(home + "/" + dir).isDir(), qPrintable(dir));
    QVERIFY(!QFileInfo::exists(contestpaths::psDir(home)));

    // Every checker program beside the program, copied with its execute bits.
    const QString source = QStringLiteral(QUARVEL_FILTER_DIR);
    // QDir::Files leaves out subdirectories. The count of 8 pins the shipped checker set, so
    // adding or removing one must update this number.
    const QStringList checkers = QDir(source).entryList(QDir::Files);
    QCOMPARE(checkers.size(), 8);
    for (const QString &checker : checkers) {
        const QFileInfo copy(contestpaths::filterDir(home) + "/" + checker);
        QVERIFY2(copy.isFile(), qPrintable(checker));
        QVERIFY(copy.isExecutable());
        // The permissions and size of each copy must match the source, so execute bits survive the
        // copy.
        QCOMPARE(copy.permissions(), QFileInfo(source + "/" + checker).permissions());
        QCOMPARE(copy.size(), QFileInfo(source + "/" + checker).size());
    }

    // New over an existing contest keeps the old files and the custom checker, overwrites the
    // shipped checker name, and starts with zero days even though a day file is on disk.
    if (state == QLatin1String("contest")) {
        // The old contest's other files and directories stay; only the setup file is new.
        QVERIFY(QFileInfo::exists(handedIn + "/sum.c"));
        QVERIFY(QFileInfo::exists(contestpaths::dayFile(home, 1)));
        QCOMPARE(readFile(contestpaths::filterDir(home) + "/custom"), QStringLiteral("the operator's own checker"));
        QVERIFY(readFile(contestpaths::filterDir(home) + "/plenwick") != QStringLiteral("stale copy"));
        QCOMPARE(w.setupInfo->getDayNum(), 0);
    }
}

void ContestFilesTest::newContestWithRelativePath()
{
    // A relative path counts from the current directory at the time of New, and stays meaning that
    // place when the current directory changes later (as a judging run changes it).
    const QString before = QDir::currentPath();
    // Changing the process's current directory affects later functions, so it is restored before
    // any assertion can return early.
    QVERIFY(QDir::setCurrent(scratch.path()));
    TestWindow w;
    runNew(w, QStringLiteral("相对"), QStringLiteral("relative-home"));
    QVERIFY(QDir::setCurrent(before));

    QVERIFY(w.setupInfo);
    // The stored home must be absolute, resolved against the directory that was current at the
    // time of New.
    QCOMPARE(w.setupInfo->getHome(), scratch.filePath(QStringLiteral("relative-home")));
    QVERIFY(QFileInfo::exists(contestpaths::setupFile(scratch.filePath(QStringLiteral("relative-home")))));
}

// Three paths times two states give six rows. The suffix keeps row names unique, for example
// "parent missing (no contest)" and "parent missing (contest open)".
void ContestFilesTest::newContestRefused_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("contestOpen");

    for (const bool open : {false, true}) {
        const QByteArray suffix = open ? " (contest open)" : " (no contest)";
        QTest::newRow("parent missing" + suffix) << "no-such-parent/home" << open;
        // Textually this path cleans to scratch/home, but the row still expects refusal because it
        // passes through a directory that does not exist.
        QTest::newRow("through a missing directory" + suffix) << "no-such-parent/../home" << open;
        QTest::newRow("a file of that name" + suffix) << "plain-file" << open;
    }
}

void ContestFilesTest::newContestRefused()
{
    QFETCH(QString, path);
    QFETCH(bool, contestOpen);

    // Rewritten on every row before the snapshot, so the file is part of the "before" listing.
    QVERIFY(writeFile(scratch.filePath(QStringLiteral("plain-file")), "not a directory"));
    const QString openHome = scratch.filePath(QStringLiteral("open-contest"));
    TestWindow w;
    CSetupInfo *open = nullptr;
    if (contestOpen) {
        // With a contest open, its name is changed in memory only. Later the name is read back,
        // and the setup file on disk is checked to still carry the first name, proving no save
        // happened.
        runNew(w, QStringLiteral("原来的"), openHome);
        open = w.setupInfo;
        QVERIFY(open);
        open->setContestName(QStringLiteral("未保存的名字"));
    }
    const QString title = w.windowTitle();
    // The snapshot is taken after the first New, so only the refused attempt is checked for
    // leftovers.
    const QStringList before = entries(scratch.path());

    // The extra handler dismisses the error box; its title and text are checked as the second seen
    // modal.
    const QList<SeenModal> seen =
        runNew(w, QStringLiteral("新的"), scratch.filePath(path), {ModalDriver::click(QMessageBox::Ok)});
    QCOMPARE(seen.size(), 2);
    QCOMPARE(seen[1].className, QStringLiteral("QMessageBox"));
    QCOMPARE(seen[1].title, QStringLiteral("Error!"));
    QCOMPARE(seen[1].text, QStringLiteral("Can not make the directory you specific!"));

    // Nothing changed: the open contest stays open and unsaved, and no directory was made.
    QCOMPARE(w.setupInfo, open);
    QCOMPARE(w.windowTitle(), title);
    QCOMPARE(entries(scratch.path()), before);
    QVERIFY(QFileInfo(scratch.filePath(QStringLiteral("plain-file"))).isFile());
    if (contestOpen) {
        QCOMPARE(open->getContestName(), QStringLiteral("未保存的名字"));
        QVERIFY(readFile(contestpaths::setupFile(openHome)).startsWith(QStringLiteral("NAME=原来的\n")));
    } else {
        // Without a contest, the window stays on the welcome page.
        QCOMPARE(w.ui->stackedWidget->currentWidget(), w.ui->welcomePage);
    }
}

void ContestFilesTest::newContestCancelled()
{
    TestWindow w;
    ModalDriver driver({ModalDriver::reject()});
    // Uses the menu action, whereas runNew uses the welcome button, so both entries to New are
    // covered.
    w.ui->newGameAct->trigger();
    QCOMPARE(driver.seen().size(), 1);
    QCOMPARE(driver.unexpected(), 0);
    QCOMPARE(w.setupInfo, nullptr);
    QCOMPARE(w.ui->stackedWidget->currentWidget(), w.ui->welcomePage);
    // The welcome title shows that the cancel left the window untouched.
    QCOMPARE(w.windowTitle(), QStringLiteral("考试评测系统 Zentrik"));
}

void ContestFilesTest::checkerCopyRules()
{
    // Regular files only, with their own permission bits; no hidden files, no subdirectories.
    const QString program = scratch.filePath(QStringLiteral("program"));
    // A fake program directory whose filter holds a script, a data file, a hidden file and a
    // nested directory.
    const QString filter = program + "/filter";
    QVERIFY(QDir().mkpath(filter + "/nested"));
    QVERIFY(writeFile(filter + "/alpha", "#!/bin/sh\n"));
    QVERIFY(writeFile(filter + "/beta", "data\n"));
    QVERIFY(writeFile(filter + "/.hidden", "x"));
    QVERIFY(writeFile(filter + "/nested/inner", "x"));
    // Distinct bit sets for the two files, so any copy that normalises permissions would fail the
    // comparison.
    const QFile::Permissions alpha = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup |
                                     QFile::ExeGroup;
    const QFile::Permissions beta = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther;
    QVERIFY(QFile::setPermissions(filter + "/alpha", alpha));
    QVERIFY(QFile::setPermissions(filter + "/beta", beta));
    // Points New at the fake program directory; init restores it for the next function.
    g_directory = program + "/";

    const QString home = scratch.filePath(QStringLiteral("copy-rules"));
    TestWindow w;
    runNew(w, QStringLiteral("复制"), home);
    const QString target = contestpaths::filterDir(home);
    QCOMPARE(entries(target), (QStringList{QStringLiteral("alpha"), QStringLiteral("beta")}));
    // QFileInfo reports the owner's bits also as the user's; compare the stored mode bits.
    const QFile::Permissions mask = ~(QFile::ReadUser | QFile::WriteUser | QFile::ExeUser);
    // With the user bits masked away, each comparison reads the stored owner, group and other
    // bits. For example, alpha must come back as owner rwx plus group r-x.
    QCOMPARE(QFile::permissions(target + "/alpha") & mask, alpha);
    QCOMPARE(QFile::permissions(target + "/beta") & mask, beta);
    QCOMPARE(readFile(target + "/alpha"), QStringLiteral("#!/bin/sh\n"));
}

void ContestFilesTest::programDirectoryWithoutFilter()
{
    // The scratch root has no filter directory, so New must still succeed and create an empty one.
    g_directory = scratch.path() + "/";
    const QString home = scratch.filePath(QStringLiteral("no-checkers"));
    TestWindow w;
    const QList<SeenModal> seen = runNew(w, QStringLiteral("空"), home);
    QCOMPARE(seen.size(), 1);
    QVERIFY(w.setupInfo);
    QVERIFY(QFileInfo(contestpaths::filterDir(home)).isDir());
    QCOMPARE(entries(contestpaths::filterDir(home)), QStringList());
}

void ContestFilesTest::secondNewContestReplacesFirst()
{
    const QString first = scratch.filePath(QStringLiteral("first"));
    const QString second = scratch.filePath(QStringLiteral("second"));
    // The counting window lets this test check, after two New runs, that signals were connected
    // only once.
    CountingWindow w;
    runNew(w, QStringLiteral("第一个"), first);
    QVERIFY(w.setupInfo);
    // Renamed without saving, so the setup file checked later proves the first contest was saved
    // on replacement.
    w.setupInfo->setContestName(QStringLiteral("第一个（改）"));
    // The evaluation page binds the statistics to every contest it shows.
    QVERIFY(mystat);
    QCOMPARE(mystat->setup, w.setupInfo);
    // A team statistic bound to the first contest; after the second New it is expected to be null.
    teamstat = new TeamStat(w.setupInfo);

    runNew(w, QStringLiteral("第二个"), second);

    // The first contest was saved before it was freed, with everything that pointed into it.
    QVERIFY(readFile(contestpaths::setupFile(first)).startsWith(QStringLiteral("NAME=第一个（改）\n")));
    QCOMPARE(teamstat, nullptr);
    QVERIFY(mystat);
    QCOMPARE(mystat->setup, w.setupInfo);
    QCOMPARE(w.setupInfo->getHome(), second);
    QCOMPARE(w.setupInfo->getContestName(), QStringLiteral("第二个"));

    // The region map after two switches: each of the 34 codes in both cases, nothing else.
    QCOMPARE(w.tmap.size(), 68);
    QCOMPARE(w.tmap.value(QStringLiteral("bj")), QStringLiteral("北京"));
    QCOMPARE(w.tmap.value(QStringLiteral("BJ")), QStringLiteral("北京"));
    QCOMPARE(w.tmap.value(QStringLiteral("TW")), QStringLiteral("台湾"));
    QVERIFY(!w.tmap.contains(QStringLiteral("Bj")));

    // One connection per signal: one trigger runs its slot once, one click opens one dialog.
    w.ui->aboutAct->trigger();
    QCOMPARE(w.aboutCalls, 1);
    ModalDriver driver({ModalDriver::reject()});
    // Rejecting the dialog keeps the second contest open. One seen modal means one click opened
    // one dialog.
    w.ui->newGamePB->click();
    QCOMPARE(driver.seen().size(), 1);
    QCOMPARE(driver.unexpected(), 0);
}

void ContestFilesTest::openContest()
{
    const QString home = scratch.filePath(QStringLiteral("to-open"));
    QVERIFY(QDir().mkpath(home));
    writeContest(home, QStringLiteral("测试赛"));

    TestWindow w;
    QStringList filters;
    // Records the name filters when the modal is a file dialog, then delegates to the usual choose
    // handler with the setup file path.
    ModalDriver driver({[&filters, file = contestpaths::setupFile(home)](QWidget *modal) {
        if (auto *dialog = qobject_cast<QFileDialog *>(modal))
            filters = dialog->nameFilters();
        ModalDriver::choose(file)(modal);
    }});
    w.ui->openGamePB->click();
    QCOMPARE(driver.seen().size(), 1);
    QCOMPARE(driver.seen().first().title, QStringLiteral("Choose a file"));
    QCOMPARE(filters, QStringList{QStringLiteral("Setup File ( *.cfg)")});

    QVERIFY(w.setupInfo);
    QCOMPARE(w.setupInfo->getHome(), home);
    QCOMPARE(w.setupInfo->getContestName(), QStringLiteral("测试赛"));
    QCOMPARE(w.setupInfo->getDayNum(), 1);
    QCOMPARE(w.setupInfo->getDayInfo(0)->getTaskNum(), 1);
    QVERIFY(w.setupInfo->getPlayerInfo());
    QCOMPARE(w.windowTitle(), QStringLiteral("单机版"));
    QCOMPARE(w.ui->stackedWidget->currentWidget(), w.ui->mainPage);
    // The region map is also filled on Open: 34 codes, each in two cases.
    QCOMPARE(w.tmap.size(), 68);
}

void ContestFilesTest::openCancelled()
{
    const QString home = scratch.filePath(QStringLiteral("cancel-open"));
    TestWindow w;
    // With no contest open, a cancelled Open stays on the welcome page.
    QCOMPARE(runOpen(w, QString()).size(), 1);
    QCOMPARE(w.setupInfo, nullptr);
    QCOMPARE(w.ui->stackedWidget->currentWidget(), w.ui->welcomePage);

    // With a contest open, a cancelled dialog neither saves nor warns.
    runNew(w, QStringLiteral("开着的"), home);
    // Deleting the setup file lets the test see whether the cancel wrote it again.
    QVERIFY(QFile::remove(contestpaths::setupFile(home)));
    QCOMPARE(runOpen(w, QString()).size(), 1);
    QVERIFY(!QFileInfo::exists(contestpaths::setupFile(home)));
}

void ContestFilesTest::openWhileOpen_data()
{
    QTest::addColumn<bool>("ownFile");
    QTest::newRow("another contest's setup file") << false;
    QTest::newRow("the open contest's own setup file") << true;
}

void ContestFilesTest::openWhileOpen()
{
    QFETCH(bool, ownFile);

    const QString home = scratch.filePath(QStringLiteral("already-open"));
    const QString other = scratch.filePath(QStringLiteral("other"));
    QVERIFY(QDir().mkpath(other));
    writeContest(other, QStringLiteral("另一个"));

    TestWindow w;
    runNew(w, QStringLiteral("开着的"), home);
    CSetupInfo *open = w.setupInfo;
    open->setContestName(QStringLiteral("改过的名字"));

    // Both rows expect the "close the current contest" error, including when the open contest's
    // own file is chosen.
    const QList<SeenModal> seen = runOpen(w, contestpaths::setupFile(ownFile ? home : other),
                                              {ModalDriver::click(QMessageBox::Ok)});
    QCOMPARE(seen.size(), 2);
    QCOMPARE(seen[1].title, QStringLiteral("Error"));
    QCOMPARE(seen[1].text, QStringLiteral("请关闭当前比赛!"));

    // The open contest was saved, and nothing was opened.
    QVERIFY(readFile(contestpaths::setupFile(home)).startsWith(QStringLiteral("NAME=改过的名字\n")));
    QCOMPARE(w.setupInfo, open);
    QCOMPARE(open->getHome(), home);
    // Zero days shows that the other contest's one-day setup was not loaded into the open one.
    QCOMPARE(open->getDayNum(), 0);
}

void ContestFilesTest::saveWithoutContestDoesNothing()
{
    TestWindow w;
    // A driver with no handlers only counts; any modal would appear in seen().
    ModalDriver driver({});
    w.ui->saveGameAct->trigger();
    w.ui->anotherSaveAct->trigger();
    // Lets queued events run, so a modal posted late would still be counted.
    QTest::qWait(50);
    QCOMPARE(driver.seen().size(), 0);
    QCOMPARE(w.setupInfo, nullptr);
}

void ContestFilesTest::save()
{
    const QString home = scratch.filePath(QStringLiteral("save"));
    TestWindow w;
    // Showing and activating the window is needed for the Ctrl+S shortcut to reach the action.
    w.show();
    runNew(w, QStringLiteral("保存前"), home);
    w.setupInfo->setContestName(QStringLiteral("保存后"));
    w.setupInfo->addADay(new CDayInfo);

    // Through the shortcut of the file menu's save entry.
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    QTest::keyClick(&w, Qt::Key_S, Qt::ControlModifier);
    // A day added in memory must appear in the setup file as DAYNUM=1 on its second line, with its
    // day file written too.
    QVERIFY(readFile(contestpaths::setupFile(home)).startsWith(QStringLiteral("NAME=保存后\nDAYNUM=1\n")));
    QVERIFY(QFileInfo::exists(contestpaths::dayFile(home, 1)));
}

void ContestFilesTest::saveAs()
{
    const QString home = scratch.filePath(QStringLiteral("save-as-from"));
    const QString elsewhere = scratch.filePath(QStringLiteral("save-as-to"));
    QVERIFY(QDir().mkpath(elsewhere));
    QVERIFY(QDir().mkpath(home));
    writeContest(home, QStringLiteral("搬家"));

    TestWindow w;
    // Opened from disk so that the contest has a day, a task and players to carry over.
    runOpen(w, contestpaths::setupFile(home));
    QVERIFY(w.setupInfo);
    w.setupInfo->setContestName(QStringLiteral("搬家了"));

    ModalDriver driver({ModalDriver::choose(elsewhere)});
    w.ui->anotherSaveAct->trigger();
    QCOMPARE(driver.seen().size(), 1);
    QCOMPARE(driver.seen().first().title, QStringLiteral("Choose a directory"));

    // Saved into the old home first, then the contest files alone into the new one, its new home.
    QVERIFY(readFile(contestpaths::setupFile(home)).startsWith(QStringLiteral("NAME=搬家了\n")));
    // Only the five contest files move to the new place; no subdirectories, sources or checkers.
    QCOMPARE(entries(elsewhere), (QStringList{QStringLiteral("day1.info"), QStringLiteral("player.info"),
                                              QStringLiteral("setup.cfg"), QStringLiteral("task1_1.info"),
                                              QStringLiteral("team.info")}));
    QVERIFY(readFile(contestpaths::setupFile(elsewhere)).startsWith(QStringLiteral("NAME=搬家了\n")));
    // After Save As, the new directory becomes the contest's home.
    QCOMPARE(w.setupInfo->getHome(), elsewhere);
}

void ContestFilesTest::saveAsCancelled()
{
    const QString home = scratch.filePath(QStringLiteral("save-as-cancelled"));
    // Records whether a setup file already sits at the root, so the check below holds on any
    // machine.
    const bool rootHadSetup = QFileInfo::exists(QStringLiteral("/setup.cfg"));
    TestWindow w;
    runNew(w, QStringLiteral("留下"), home);
    w.setupInfo->setContestName(QStringLiteral("留下了"));

    ModalDriver driver({ModalDriver::reject()});
    w.ui->anotherSaveAct->trigger();
    QCOMPARE(driver.seen().size(), 1);

    // The first save happened; the contest stays in its home and nothing lands in the root.
    QVERIFY(readFile(contestpaths::setupFile(home)).startsWith(QStringLiteral("NAME=留下了\n")));
    QCOMPARE(w.setupInfo->getHome(), home);
    // A cancelled directory choice must not save into the root.
    QCOMPARE(QFileInfo::exists(QStringLiteral("/setup.cfg")), rootHadSetup);
}

QTEST_MAIN(ContestFilesTest)
#include "tst_contestfiles.moc"
