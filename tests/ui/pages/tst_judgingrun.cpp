// Judging runs started from the evaluation page, with the real compiler, checkers and worker: the
// start messages and the task choice, the status cells, counters and progress bar during a run,
// the page locked until the last player, and the scores re-read after every task.

#include "judgefixture.h"

#include "startup.h"

#include "engine/mythread.h"
#include "stats/mystat.h"

#include <QProgressBar>
#include <QSpinBox>

#include <memory>

using namespace evalfixture;
using namespace judgefixture;
using namespace pagefixture;

namespace {

// Column indexes into manageTB. Rows read with rows() run name|region|id|status|total|task cells,
// so Status is the run state, Total the sum, and TaskA and TaskB hold the scores of the two tasks
// threePlayers sets up.
enum { Status = 3, Total = 4, TaskA = 5, TaskB = 6 };

// What the page showed whenever one of the table's cells was set.
struct Snapshot
{
    // The cell whose dataChanged produced this snapshot.
    int row;
    int column;
    QString text;
    QString status; // of the row
    // The fevalTL label, checked as the count of players already finished.
    QString done;
    // The tevalTL label, checked as the number of players in the run.
    QString players;
    // The value of evalB, the progress bar.
    int progress;
    // True if any of four of the locked controls was on, so false means all four were off at that
    // moment.
    bool controlsEnabled;
    // True if either tab other than the evaluation page could be chosen.
    bool otherTabsEnabled;
    bool sorting;
};

// Takes a Snapshot on every dataChanged of the table's model, so a test can check afterwards, in
// write order, what the page showed each time a cell was set.
class Recorder
{
public:
    explicit Recorder(TestWindow &w) : w(w)
    {
        // The context object is the receiver, so the connection goes away with the Recorder. Only
        // the index passed first (top-left) is kept, so a multi-cell change counts as one snapshot
        // of that cell.
        QObject::connect(w.ui->manageTB->model(), &QAbstractItemModel::dataChanged, &context,
                         [this](const QModelIndex &index) { record(index); });
    }

    // Public so tests can read it and clear it between runs.
    QList<Snapshot> snapshots;

private:
    // Runs inside the emitting call, so the labels, bar and enabled states are those of the moment
    // the cell was set, not later.
    void record(const QModelIndex &index)
    {
        const QTableWidget *table = w.ui->manageTB;
        snapshots.append({index.row(), index.column(), cell(table, index.row(), index.column()),
                          cell(table, index.row(), Status), w.ui->fevalTL->text(), w.ui->tevalTL->text(),
                          w.ui->evalB->value(),
                          w.ui->addplayerPB->isEnabled() || w.ui->evaldaySB->isEnabled() ||
                              w.ui->evalselectedPB->isEnabled() || w.ui->downdirPB->isEnabled(),
                          w.ui->tabWidget->isTabEnabled(0) || w.ui->tabWidget->isTabEnabled(2),
                          table->isSortingEnabled()});
    }

    // Held by reference: the window must outlive the Recorder.
    TestWindow &w;
    QObject context;
};

// The ten widgets a run must lock on the evaluation page.
const QList<QWidget *> controlsOf(TestWindow &w)
{
    return {w.ui->evaldaySB,    w.ui->findPB,         w.ui->showallPB,      w.ui->mselectallPB,
            w.ui->addplayerPB,  w.ui->delplayerPB,    w.ui->downdirPB,      w.ui->importplayerPB,
            w.ui->exportplayerPB, w.ui->evalselectedPB};
}

// True only if all ten controls and tabs 0 and 2 are on.
bool pageEnabled(TestWindow &w)
{
    for (QWidget *control : controlsOf(w))
        if (!control->isEnabled())
            return false;
    return w.ui->tabWidget->isTabEnabled(0) && w.ui->tabWidget->isTabEnabled(2);
}

// Not the negation of pageEnabled: a half-locked page fails both checks.
bool pageDisabled(TestWindow &w)
{
    for (QWidget *control : controlsOf(w))
        if (control->isEnabled())
            return false;
    return !w.ui->tabWidget->isTabEnabled(0) && !w.ui->tabWidget->isTabEnabled(2);
}

} // namespace

// Each test builds its contest in a fresh folder made by init, and cleanup waits out any run left
// going.
class JudgingRunTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void startMessages();
    void runOverAllTasksThenTheSecond();
    void workerThatCannotEnterItsDirectory();
    void viewerButNoDownloadDuringARun();
    void newContestGivenPlayersAndJudged();
    void exampleContestEndToEnd();

private:
    // A day of the tasks A (two test points of 30) and B (one of 40), three players: p1 right on
    // both, p2 wrong on B, p3 too slow on A.
    void threePlayers(TestWindow &w);

    // One temporary directory for the whole test object; each test works in a subfolder of it.
    QTemporaryDir scratch;
    // Root of the current test's contest tree.
    QString home;
};

void JudgingRunTest::init()
{
    QVERIFY(scratch.isValid());
    // The millisecond time plus the test function name gives each test its own folder, so no test
    // reads another's files.
    home = reachableDir(scratch, QString::number(QDateTime::currentMSecsSinceEpoch()) + QTest::currentTestFunction());
    QVERIFY(installTree(home));
}

// QTest calls this after every test function, failed ones included, so a run a failed check left
// going still ends before the window goes.
void JudgingRunTest::cleanup()
{
    // No window may go while its worker runs.
    QVERIFY(waitForRunEnd());
}

// Scores follow from the tests: A expects a+b (3, 42) and B expects a product (6 7 gives 42). So
// p1 gets 60+40=100, p2's a-b gives -1 on B for 60+0, and p3 gets 0+40.
void JudgingRunTest::threePlayers(TestWindow &w)
{
    const Players players{{"p1", "甲"}, {"p2", "乙"}, {"p3", "丙"}};
    // A list of one day, chosen below as day 1; in startMessages the first of two days is empty,
    // so day N is entry N-1.
    CSetupInfo *contest = makeContest(home, {{{"A", SOURCE, {30, 30}}, {"B", SOURCE, {40}}}}, &players);
    putTest(home, "A", 1, "1 2\n", "3\n");
    putTest(home, "A", 2, "20 22\n", "42\n");
    putTest(home, "B", 1, "6 7\n", "42\n");
    putSource(home, 1, "p1", "A", program("A", "a+b"));
    putSource(home, 1, "p1", "B", program("B", "a*b"));
    putSource(home, 1, "p2", "A", program("A", "a+b"));
    putSource(home, 1, "p2", "B", program("B", "a-b"));
    putSource(home, 1, "p3", "A", program("A", nullptr));
    putSource(home, 1, "p3", "B", program("B", "a*b"));
    showContest(w, contest);
    // Tab 1 is the evaluation page.
    w.ui->tabWidget->setCurrentIndex(1);
    w.ui->evaldaySB->setValue(1);
}

void JudgingRunTest::startMessages()
{
    const Players players{{"p1", "甲"}};
    TestWindow w;
    showContest(w, makeContest(home, {{}, {{"A"}, {"B"}}}, &players));
    {
        // Day 0, a day without tasks, nobody ticked.
        ModalDriver driver({ModalDriver::click(QMessageBox::Ok), ModalDriver::click(QMessageBox::Ok),
                            ModalDriver::click(QMessageBox::Ok)});
        // The day spin box starts at 0, giving the first message.
        QTest::mouseClick(w.ui->evalselectedPB, Qt::LeftButton);
        // Day 1 is the empty first entry, giving "no exam to judge".
        w.ui->evaldaySB->setValue(1);
        QTest::mouseClick(w.ui->evalselectedPB, Qt::LeftButton);
        // Day 2 has A and B but no row is ticked yet.
        w.ui->evaldaySB->setValue(2);
        QTest::mouseClick(w.ui->evalselectedPB, Qt::LeftButton);
        QCOMPARE(driver.seen().size(), 3);
        const QList<QPair<QString, QString>> messages{
            {"Error", "请选择评测场次!"}, {"Error", "该场次无考试可评测!"}, {"Error", "请选择评测选手!"}};
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(driver.seen()[i].className, QStringLiteral("QMessageBox"));
            QCOMPARE(driver.seen()[i].title, messages[i].first);
            QCOMPARE(driver.seen()[i].text, messages[i].second);
        }
        QCOMPARE(driver.unexpected(), 0);
    }

    // The task choice offers every task of the day; cancelling it starts nothing.
    QStringList offered;
    QPoint at;
    // Reads the dialog's title, label and every combo item, keeps its centre, then rejects it as a
    // cancel.
    ModalDriver cancel({[&offered, &at](QWidget *dialog) {
        offered << dialog->windowTitle() << dialog->findChild<QLabel *>(QStringLiteral("textL"))->text();
        const auto *list = dialog->findChild<QComboBox *>(QStringLiteral("selectCB"));
        for (int i = 0; i < list->count(); ++i)
            offered << list->itemText(i);
        at = dialog->geometry().center();
        static_cast<QDialog *>(dialog)->reject();
    }});
    // Ticks every player so the task choice is reached.
    w.ui->mselectallPB->click();
    QTest::mouseClick(w.ui->evalselectedPB, Qt::LeftButton);
    QCOMPARE(cancel.seen().size(), 1);
    QCOMPARE(cancel.seen()[0].className, QStringLiteral("SelectDlg"));
    // Combo index 0 is all tasks, then A at 1 and B at 2, the indexes chooseTasks is given in the
    // later tests.
    QCOMPARE(offered, (QStringList{"指定评测范围", "需要评测的题", "所有试题", "A", "B"}));
    // The dialog must sit within 40 pixels (Manhattan) of the main window's centre.
    QVERIFY((at - w.geometry().center()).manhattanLength() < 40);
    QVERIFY(!judgingRunActive());
    QVERIFY(pageEnabled(w));
    // Cancelling leaves even the player total at 0.
    QCOMPARE(w.ui->tevalTL->text(), QStringLiteral("0"));
    QCOMPARE(cancel.unexpected(), 0);
}

void JudgingRunTest::runOverAllTasksThenTheSecond()
{
    TestWindow w;
    threePlayers(w);
    QTableWidget *table = w.ui->manageTB;
    w.ui->mselectallPB->click();
    // Taken before the run, to show later that no row moved while sorting was off.
    const QStringList order = ids(table);
    // Made after the ticking, so only the run's cell writes are recorded.
    Recorder recorder(w);

    // Held by pointer so it can be destroyed before the second run; the three Ok handlers answer
    // the refusals below.
    auto first = std::make_unique<ModalDriver>(QList<ModalDriver::Handler>{
        chooseTasks(0), ModalDriver::click(QMessageBox::Ok), ModalDriver::click(QMessageBox::Ok),
        ModalDriver::click(QMessageBox::Ok)});
    // Valid only until first.reset().
    const ModalDriver &driver = *first;
    QTest::mouseClick(w.ui->evalselectedPB, Qt::LeftButton);
    QVERIFY(judgingRunActive());
    // Keeps the value of t, so the second start can be shown to leave it unchanged.
    MyThread *worker = t;
    // Locked at once, before the worker's first signal.
    QVERIFY(pageDisabled(w));
    QVERIFY(!table->isSortingEnabled());

    // A second start does nothing; closing, New and Save as are refused.
    QMetaObject::invokeMethod(&w, "evalSelectPlayersSlot");
    QCOMPARE(t, worker);
    QCOMPARE(driver.seen().size(), 1);
    // Closing is refused, so the window stays visible.
    w.close();
    QVERIFY(w.isVisible());
    QMetaObject::invokeMethod(&w, "newGameSlot");
    QMetaObject::invokeMethod(&w, "anotherSaveSlot");
    // Waits until the three refusal boxes have been handled.
    QTRY_COMPARE(driver.seen().size(), 4);
    for (int i = 1; i < 4; ++i) {
        QCOMPARE(driver.seen()[i].className, QStringLiteral("QMessageBox"));
        QCOMPARE(driver.seen()[i].text, QStringLiteral("正在评测，请等待评测结束!"));
    }
    QVERIFY(waitForRunEnd());
    QCOMPARE(driver.unexpected(), 0);

    // Each player: judging, a task cell and the total filled after each task, then the end; the
    // counter counts the players before, and nothing is unlocked before the last one ends.
    int snapshotAt = 0;
    // Row k must hold player order[k], and players are judged in row order, so k players are done
    // before row k starts.
    for (int k = 0; k < 3; ++k) {
        const int row = k;
        QCOMPARE(ids(table)[row], order[k]);
        QList<Snapshot> mine;
        for (const Snapshot &s : recorder.snapshots)
            if (s.row == row)
                mine << s;
        QVERIFY(!mine.isEmpty());
        QCOMPARE(mine.first().column, int(Status));
        QCOMPARE(mine.first().text, QStringLiteral("正在测评"));
        QCOMPARE(mine.first().done, QString::number(k));
        QCOMPARE(mine.first().progress, k);
        QCOMPARE(mine.first().players, QStringLiteral("3"));
        QCOMPARE(mine.last().column, int(Status));
        QCOMPARE(mine.last().text, QStringLiteral("测评成功"));
        // Total is written once per task while the row still says judging, giving 2 for the two
        // tasks.
        int totalsWhileJudging = 0, firstTaskCellAt = -1, secondTaskCellAt = -1;
        for (int i = 0; i < mine.size(); ++i) {
            const Snapshot &s = mine[i];
            if (s.status == QStringLiteral("正在测评") && s.column == Total)
                ++totalsWhileJudging;
            if (s.column == TaskA && firstTaskCellAt < 0)
                firstTaskCellAt = i;
            if (s.column == TaskB && secondTaskCellAt < 0 && s.status == QStringLiteral("正在测评"))
                secondTaskCellAt = i;
        }
        QCOMPARE(totalsWhileJudging, 2);
        // A's cell comes after the opening status write and before the closing one.
        QVERIFY(firstTaskCellAt > 0 && firstTaskCellAt < mine.size() - 1);
        QVERIFY(secondTaskCellAt > firstTaskCellAt);
        snapshotAt += mine.size();
    }
    // Every snapshot belongs to one of the three rows, so the per-row counts sum to the total.
    QCOMPARE(snapshotAt, recorder.snapshots.size());
    // This includes each row's final status write, so nothing was unlocked before the last
    // player's end was shown.
    for (const Snapshot &s : recorder.snapshots) {
        QVERIFY(!s.controlsEnabled);
        QVERIFY(!s.otherTabsEnabled);
        QVERIFY(!s.sorting);
    }
    QVERIFY(pageEnabled(w));
    QVERIFY(table->isSortingEnabled());
    QVERIFY(!t);
    QCOMPARE(w.ui->fevalTL->text(), QStringLiteral("3"));
    QCOMPARE(w.ui->evalB->value(), 3);
    // The bar's maximum is the player count.
    QCOMPARE(w.ui->evalB->maximum(), 3);
    for (int r = 0; r < 3; ++r)
        QVERIFY(showsPicture(table->item(r, Status), ":/succeed.png"));
    // section('|', 3) drops name, region and id, leaving status|total|A|B.
    QCOMPARE(rows(table)[rowOf(table, "p1")].section('|', 3), QStringLiteral("测评成功|100|60|40"));
    QCOMPARE(rows(table)[rowOf(table, "p2")].section('|', 3), QStringLiteral("测评成功|60|60|0"));
    QCOMPARE(rows(table)[rowOf(table, "p3")].section('|', 3), QStringLiteral("测评成功|40|0|40"));
    // p3's record carries -103, the same code counted as a time-out in exampleContestEndToEnd.
    QVERIFY(readFile(contestpaths::resultFile(home, 1, "p3")).contains("-103 0 "));

    // Only the second task: the first keeps the results read before.
    putSource(home, 1, "p2", "B", program("B", "a*b"));
    // p3's A source now passes, but only B is judged in this run.
    putSource(home, 1, "p3", "A", program("A", "a+b")); // not judged again: stays 0
    recorder.snapshots.clear();
    // Its handlers are spent; destroying it leaves only second to answer this run's dialogs.
    first.reset();
    // Index 2 picks B alone.
    ModalDriver second({chooseTasks(2)});
    QTest::mouseClick(w.ui->evalselectedPB, Qt::LeftButton);
    QVERIFY(waitForRunEnd());
    // Each player's record now has three headers, and p2's last one is for B, judged in this run.
    for (const char *id : {"p1", "p2", "p3"})
        QCOMPARE(recordHeaders(home, 1, id).size(), 3);
    QVERIFY(recordHeaders(home, 1, "p2").last().startsWith("{B "));
    // p2 now scores 60+40=100.
    QCOMPARE(rows(table)[rowOf(table, "p2")].section('|', 3), QStringLiteral("测评成功|100|60|40"));
    // The first task's cells are written again with what the earlier records give.
    for (const Snapshot &s : recorder.snapshots)
        if (s.column == TaskA)
            QCOMPARE(s.text, ids(table)[s.row] == QLatin1String("p3") ? QStringLiteral("0") : QStringLiteral("60"));
    QCOMPARE(w.ui->fevalTL->text(), QStringLiteral("3"));

    // Rows rebuilt show no status of the run.
    w.ui->showallPB->click();
    for (int r = 0; r < 3; ++r)
        QCOMPARE(cell(table, r, Status), QStringLiteral("未测评"));
    QCOMPARE(second.unexpected(), 0);
}

// With a plain file where the worker's directory should be, the run ends with nothing changed and
// the page unlocked; once the directory exists again, the next start judges normally.
void JudgingRunTest::workerThatCannotEnterItsDirectory()
{
    TestWindow w;
    threePlayers(w);
    // Replaces the temporary directory with a file of the same path.
    QVERIFY(QDir(contestpaths::tmpDir(home)).removeRecursively());
    QVERIFY(writeFile(contestpaths::tmpDir(home), "not a directory"));
    w.ui->mselectallPB->click();
    const QStringList before = rows(w.ui->manageTB);
    // One task choice for each of the two starts.
    ModalDriver driver({chooseTasks(0), chooseTasks(0)});
    QTest::mouseClick(w.ui->evalselectedPB, Qt::LeftButton);
    QVERIFY(waitForRunEnd());
    QVERIFY(!t);
    QVERIFY(pageEnabled(w));
    QVERIFY(w.ui->manageTB->isSortingEnabled());
    QCOMPARE(rows(w.ui->manageTB), before);
    QCOMPARE(w.ui->fevalTL->text(), QStringLiteral("0"));
    QCOMPARE(w.ui->tevalTL->text(), QStringLiteral("0"));
    // The page works as before.
    QVERIFY(QFile::remove(contestpaths::tmpDir(home)));
    QVERIFY(QDir().mkdir(contestpaths::tmpDir(home)));
    QTest::mouseClick(w.ui->evalselectedPB, Qt::LeftButton);
    QVERIFY(waitForRunEnd());
    QCOMPARE(w.ui->fevalTL->text(), QStringLiteral("3"));
    QCOMPARE(driver.unexpected(), 0);
}

void JudgingRunTest::viewerButNoDownloadDuringARun()
{
    TestWindow w;
    threePlayers(w);
    QTableWidget *table = w.ui->manageTB;
    // Ticks only p3, whose A program is slow, so the run is still going during the clicks below.
    clickCell(table, rowOf(table, "p3"), 0); // the slow one: the run lasts a few seconds
    QStringList viewed;
    // Index 1 picks A alone; the second handler records the viewer's class, the player id it shows
    // and whether the run was still going, then rejects it.
    ModalDriver driver({chooseTasks(1), [&viewed](QWidget *dialog) {
                            viewed << QString::fromLatin1(dialog->metaObject()->className())
                                   << dialog->findChild<QLineEdit *>(QStringLiteral("idTL"))->text()
                                   << QString::number(judgingRunActive());
                            static_cast<QDialog *>(dialog)->reject();
                        }});
    QTest::mouseClick(w.ui->evalselectedPB, Qt::LeftButton);
    QVERIFY(judgingRunActive());
    QVERIFY(!w.ui->downdirPB->isEnabled());
    QTest::mouseClick(w.ui->downdirPB, Qt::LeftButton);
    // invokeMethod returns true because the call was made, but no dialog appears: seen() ends at
    // 2.
    QVERIFY(QMetaObject::invokeMethod(&w, "downDirSlot")); // refused while the run goes on
    QVERIFY(table->isEnabled());
    // Column 2 of p3's row, the id column.
    const QRect cellRect = table->visualRect(table->model()->index(rowOf(table, "p3"), 2));
    QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, cellRect.center());
    QTest::mouseDClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, cellRect.center());
    // Gives the viewer's dialog time to open and be handled.
    QTest::qWait(50);
    QCOMPARE(viewed, (QStringList{"ViewResultDialog", "p3", "1"}));
    QVERIFY(waitForRunEnd());
    QVERIFY(w.ui->downdirPB->isEnabled());
    QCOMPARE(driver.seen().size(), 2);
    QCOMPARE(driver.unexpected(), 0);
}

void JudgingRunTest::newContestGivenPlayersAndJudged()
{
    // Points g_directory at the build's program folder before the contest is made.
    g_directory = QStringLiteral(QUARVEL_PROGRAM_DIR "/");
    const QString fresh = reachableDir(scratch, QStringLiteral("fresh"));
    TestWindow w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // Handlers in order: the new contest dialog, the player form, the task choice.
    ModalDriver driver({ModalDriver::newContest("新赛", fresh),
                        ModalDriver::fillAndConfirm({{"nameLE", "甲"}, {"idLE", "gd-1"}}), chooseTasks(0)});
    QMetaObject::invokeMethod(&w, "newGameSlot");
    QVERIFY(w.setupInfo);
    QVERIFY(mystat);
    QVERIFY(QFile::exists(contestpaths::filterDir(fresh) + "/plenwick"));
    // Day 1: A with one point of 70, B with two of 40 and 60.
    addDay(*w.setupInfo, {{"A", SOURCE, {70}}, {"B", SOURCE, {40, 60}}});
    w.ui->tabWidget->setCurrentIndex(1);
    w.ui->evaldaySB->setValue(1);
    // Opens the player form the second handler fills in.
    QTest::mouseClick(w.ui->addplayerPB, Qt::LeftButton);
    QCOMPARE(ids(w.ui->manageTB), QStringList{"gd-1"});

    putTest(fresh, "A", 1, "1 2\n", "3\n");
    putTest(fresh, "B", 1, "2 2\n", "4\n");
    putTest(fresh, "B", 2, "3 3\n", "9\n");
    putSource(fresh, 1, "gd-1", "A", program("A", "a+b"));
    // 2+2=4 passes and 3+3=6 fails 9, so B gives 40 of 100 and the total is 70+40=110.
    putSource(fresh, 1, "gd-1", "B", program("B", "a+b")); // right only where a+b is a*b
    // Column 0 ticks the row, as in viewerButNoDownloadDuringARun.
    clickCell(w.ui->manageTB, 0, 0);
    QTest::mouseClick(w.ui->evalselectedPB, Qt::LeftButton);
    QVERIFY(waitForRunEnd());
    QCOMPARE(rows(w.ui->manageTB), QStringList{"甲|广东|gd-1|测评成功|110|70|40"});
    QCOMPARE(driver.unexpected(), 0);
}

void JudgingRunTest::exampleContestEndToEnd()
{
    // As the README has it: a copy of the example, the checkers put into its filter folder, opened
    // with the welcome page's open button.
    const QString source = QStringLiteral(QUARVEL_SOURCE_DIR "/examples/contest");
    const QString copy = reachableDir(scratch, QStringLiteral("example"));
    // Every file, hidden ones included, in all subfolders.
    QDirIterator files(source, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString from = files.next();
        // mid(source.size()) keeps the leading slash, so the path under the copy matches the one
        // under the source.
        const QString to = copy + from.mid(source.size());
        QVERIFY(QDir().mkpath(QFileInfo(to).path()));
        QVERIFY(QFile::copy(from, to));
    }
    QVERIFY(installTree(copy));

    TestWindow w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // Handlers: the file dialog given the setup file, then the task choice.
    ModalDriver driver({ModalDriver::choose(contestpaths::setupFile(copy)), chooseTasks(0)});
    QTest::mouseClick(w.ui->openGamePB, Qt::LeftButton);
    QVERIFY(w.setupInfo);
    w.ui->tabWidget->setCurrentIndex(1);
    w.ui->evaldaySB->setValue(1);
    // The task columns start at 5: sum, max, sq.
    QCOMPARE(headers(w.ui->manageTB).mid(5), (QStringList{"sum", "max", "sq"}));
    w.ui->mselectallPB->click();
    QTest::mouseClick(w.ui->evalselectedPB, Qt::LeftButton);
    QVERIFY(waitForRunEnd());
    QCOMPARE(driver.unexpected(), 0);

    QTableWidget *table = w.ui->manageTB;
    // section('|', 1) drops only the name column.
    const auto scores = [&](const QString &id) { return rows(table)[rowOf(table, id)].section('|', 1); };
    // 40+30+30 is the total of 100.
    QCOMPARE(scores("bj-01"), QStringLiteral("北京|bj-01|测评成功|100|40|30|30"));
    QCOMPARE(scores("sh-02"), QStringLiteral("上海|sh-02|测评成功|0|0|0|0"));
    QCOMPARE(scores("gd-03"), QStringLiteral("广东|gd-03|测评成功|30|0|0|30"));
    QCOMPARE(scores("zj-04"), QStringLiteral("浙江|zj-04|测评成功|0|0|0|0"));

    // The verdicts: wrong answers, time outs, and no source found.
    const QByteArray wrong = readFile(contestpaths::resultFile(copy, 1, "sh-02"));
    // The leading newline counts only verdicts at the start of a line.
    QCOMPARE(wrong.count("\n101 0 "), 6);
    const QByteArray slow = readFile(contestpaths::resultFile(copy, 1, "gd-03"));
    QCOMPARE(slow.count("\n-103 0 "), 4);
    const QByteArray missing = readFile(contestpaths::resultFile(copy, 1, "zj-04"));
    QCOMPARE(missing.count("\n-100 0 ? Can not find source code file."), 2);
    // zj-04 still gets one header for each of the day's three tasks, though two had no source.
    QCOMPARE(recordHeaders(copy, 1, "zj-04").size(), 3);
}

QTEST_MAIN(JudgingRunTest)
#include "tst_judgingrun.moc"
