// The statistics page's tables on contests with result files: the players table, the score bands,
// the region table with its best-n column, task and test-point statistics and the award levels, and
// when they are filled: on entering the tab only.

#include "statfixture.h"

#include "stats/teamstat.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

#include <algorithm>

using namespace pagefixture;
using namespace statfixture;

namespace {

// Clicks a table's column header, as the operator re-sorts it.
void clickHeader(QTableWidget *table, int column)
{
    QHeaderView *header = table->horizontalHeader();
    QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::NoModifier,
                      QPoint(header->sectionViewportPosition(column) + 5, header->height() / 2));
}

QStringList columnOf(const QTableWidget *table, int column)
{
    QStringList texts;
    for (int row = 0; row < table->rowCount(); ++row)
        texts << (table->item(row, column) ? table->item(row, column)->text() : QStringLiteral("(none)"));
    return texts;
}

} // namespace

class StatTablesTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void playersTable();
    void refreshOnEnteringTheTabOnly();
    void nothingWithoutStatistics();
    void scoreBands();
    void rejectedBands_data();
    void rejectedBands();
    void regionTable();
    void taskNobodyHandedIn();
    void testPointFigures();
    void testPointRowsCapped();
    void contestWithoutTasks();
    void awardLevels_data();
    void awardLevels();
    void awardPlacesBeyondTheRanking();
    void integerCellsSortAsNumbers();
    void textCellsSortByCollation();

private:
    // Opens a contest in a shown window and reads its statistics.
    void open(const QList<QList<FixtureTask>> &days, const QList<PlayerInfo> &players, bool withList = true);

    std::unique_ptr<QTemporaryDir> home;
    std::unique_ptr<TestWindow> w;
};

void StatTablesTest::initTestCase()
{
    QVERIFY2(chineseCollation(), chineseCollationNeeded);
}

void StatTablesTest::init()
{
    home = std::make_unique<QTemporaryDir>();
    QVERIFY(home->isValid());
    w = std::make_unique<TestWindow>();
}

void StatTablesTest::cleanup()
{
    w.reset(); // deletes mystat and teamstat with the window
    home.reset();
}

void StatTablesTest::open(const QList<QList<FixtureTask>> &days, const QList<PlayerInfo> &players, bool withList)
{
    showContest(*w, buildContest(home->path(), days, players, withList));
    readStats(*w);
}

void StatTablesTest::playersTable()
{
    const QString h = home->path();
    QVERIFY(writeResult(h, 1, "BJ01", recordOf("A", {10, 10})));
    QVERIFY(writeResult(h, 2, "BJ01", recordOf("B", {10, 0}) + recordOf("C", {10})));
    QVERIFY(writeResult(h, 3, "BJ01", recordOf("D", {0, 10})));
    QVERIFY(writeResult(h, 1, "SH02", recordOf("A", {0, 10})));
    QVERIFY(writeResult(h, 3, "TJ03", recordOf("D", {10, 10})));
    open({{task("A", 2)}, {task("B", 2), task("C", 1)}, {task("D", 2)}},
         {{"BJ01", "甲"}, {"SH02", "乙"}, {"TJ03", "丙"}, {"ZJ04", "丁"}});
    mystat->players["BJ01"].setWritten(7);
    enterStatTab(*w);

    QTableWidget *table = w->ui->playersinfoTB;
    QCOMPARE(table->columnCount(), 8);
    QStringList headers;
    for (int c = 0; c < table->columnCount(); ++c)
        headers << table->horizontalHeaderItem(c)->text();
    QCOMPARE(headers, (QStringList{"编号", "姓名", "基本分", "笔试分", "总分", "第1场", "第2场", "第3场"}));
    // Sorted by the id, descending, as the header's indicator shows.
    QCOMPARE(rowsOf(table), (QList<QStringList>{{"ZJ04", "丁", "", "0", "0", "0", "0", "0"},
                                                {"TJ03", "丙", "", "0", "20", "0", "0", "20"},
                                                {"SH02", "乙", "", "0", "10", "10", "0", "0"},
                                                {"BJ01", "甲", "", "7", "50", "20", "20", "10"}}));
    QCOMPARE(table->item(3, 4)->data(Qt::DisplayRole).type(), QVariant::Int);
    QCOMPARE(table->item(3, 1)->data(Qt::DisplayRole).type(), QVariant::String);

    // A second refresh of a contest with fewer days drops the extra columns.
    w->setupInfo->delADay(2);
    enterStatTab(*w);
    QCOMPARE(table->columnCount(), 7);
    QCOMPARE(table->rowCount(), 4);
}

void StatTablesTest::refreshOnEnteringTheTabOnly()
{
    const QString h = home->path();
    QVERIFY(writeResult(h, 1, "BJ01", recordOf("A", {10, 0})));
    open({{task("A", 2)}}, {{"BJ01", "甲"}});
    w->ui->tabWidget->setCurrentIndex(2);
    QTableWidget *table = w->ui->playersinfoTB;
    QCOMPARE(rowOf(table, 0), (QStringList{"BJ01", "甲", "", "0", "10", "10"}));

    // A later run judges the player again; the evaluation page reads the new record.
    QVERIFY(writeResult(h, 1, "BJ01", recordOf("A", {10, 10})));
    QVERIFY(mystat->importResult("BJ01"));
    for (int page : {1, 2, 3, 0})
        w->ui->statWS->setCurrentIndex(page);
    QCOMPARE(rowOf(table, 0), (QStringList{"BJ01", "甲", "", "0", "10", "10"}));
    QCOMPARE(w->ui->taskmaxTL->text(), QStringLiteral("10"));
    // Leaving for another tab and coming back shows the new totals everywhere.
    w->ui->tabWidget->setCurrentIndex(1);
    QCOMPARE(rowOf(table, 0), (QStringList{"BJ01", "甲", "", "0", "10", "10"}));
    w->ui->tabWidget->setCurrentIndex(2);
    QCOMPARE(rowOf(table, 0), (QStringList{"BJ01", "甲", "", "0", "20", "20"}));
    QCOMPARE(w->ui->taskmaxTL->text(), QStringLiteral("20"));
    QCOMPARE(w->ui->teamTB->item(rowNamed(w->ui->teamTB, "北京"), 1)->text(), QStringLiteral("20"));
}

void StatTablesTest::nothingWithoutStatistics()
{
    showContest(*w, buildContest(home->path(), {{task("A", 2)}}, {{"BJ01", "甲"}}));
    // Statistics not made (yet): the page must stand on the contest alone.
    delete mystat;
    mystat = nullptr;
    enterStatTab(*w);
    QCOMPARE(w->ui->playersinfoTB->columnCount(), 5);
    QCOMPARE(w->ui->playersinfoTB->rowCount(), 0);
    QVERIFY(!teamstat);
    QCOMPARE(columnOf(w->ui->teamTB, 1), QVector<QString>(34, QStringLiteral("0")).toList());
    QCOMPARE(w->ui->stattaskCB->count(), 1); // the task names come from the contest alone
    QCOMPARE(w->ui->taskmaxTL->text(), QStringLiteral("0"));
    QCOMPARE(w->ui->sampleTB->rowCount(), 0);
    QCOMPARE(w->ui->gradetotalTL->text(), QStringLiteral("1"));
    w->ui->rangefromLE->setText("100");
    w->ui->rangetoLE->setText("0");
    w->ui->level1LE->setText("1");
    w->ui->level2LE->setText("0");
    w->ui->level3LE->setText("0");
    w->ui->teamSP->setValue(1);
    for (QPushButton *button : {w->ui->rangeaddPB, w->ui->gradestatPB, w->ui->teamstatPB})
        button->click();
    QCOMPARE(w->ui->rangeLV->rowCount(), 0);
    QCOMPARE(w->ui->levelTB->rowCount(), 0);
    QCOMPARE(columnOf(w->ui->teamTB, 5), QVector<QString>(34, QStringLiteral("0")).toList());

    // Without a player list: the day columns, no rows, no total of players.
    TestWindow other;
    QTemporaryDir otherHome;
    showContest(other, buildContest(otherHome.path(), {{task("A", 2)}, {task("B", 1)}}, {}, false));
    readStats(other);
    enterStatTab(other);
    QCOMPARE(other.ui->playersinfoTB->columnCount(), 7);
    QCOMPARE(other.ui->playersinfoTB->rowCount(), 0);
    QCOMPARE(other.ui->gradetotalTL->text(), QStringLiteral("0"));
}

void StatTablesTest::scoreBands()
{
    const QString h = home->path();
    const QList<QPair<QString, QList<int>>> judged = {
        {"BJ01", {10, 10, 10, 10, 10, 10, 10, 10, 10, 10}}, // 100
        {"BJ02", {10, 10, 10, 10, 10, 10, 10, 10, 10, 0}},  // 90
        {"BJ03", {10, 10, 10, 10, 10, 10, 10, 10, 0, 0}},   // 80
        {"BJ04", {0}}};
    for (const auto &[id, scores] : judged)
        QVERIFY(writeResult(h, 1, id, recordOf("A", scores)));
    open({{task("A", 10, {10, 10, 10, 10, 10, 10, 10, 10, 10, 20})}},
         {{"BJ01", "a"}, {"BJ02", "b"}, {"BJ03", "c"}, {"BJ04", "d"}, {"BJ05", "e"}});
    // The mark of 20 on the last point makes BJ01 score 110, outside both bands.
    enterStatTab(*w);
    QTableWidget *bands = w->ui->rangeLV;
    auto add = [this](const QString &high, const QString &low) {
        type(w->ui->rangefromLE, high);
        type(w->ui->rangetoLE, low);
        QTest::mouseClick(w->ui->rangeaddPB, Qt::LeftButton);
    };
    add("100", "90");
    add("89", "0");
    QCOMPARE(rowsOf(bands), (QList<QStringList>{{"100--90", "1"}, {"89--0", "3"}}));
    QCOMPARE(bands->item(0, 0)->textAlignment(), int(Qt::AlignCenter));
    QCOMPARE(bands->item(1, 1)->textAlignment(), int(Qt::AlignCenter));
    add("110", "110");
    QCOMPARE(rowOf(bands, 2), (QStringList{"110--110", "1"}));

    // Bands are counted when added: a later judging changes them only when added again.
    QVERIFY(writeResult(h, 1, "BJ05", recordOf("A", {10, 10, 10, 10, 10, 10, 10, 10, 10, 0})));
    QVERIFY(mystat->importResult("BJ05"));
    enterStatTab(*w);
    QCOMPARE(rowOf(bands, 0), (QStringList{"100--90", "1"}));

    // Deleting with no current row does nothing; then the current row goes.
    bands->setCurrentCell(-1, -1);
    QTest::mouseClick(w->ui->rangedelPB, Qt::LeftButton);
    QCOMPARE(bands->rowCount(), 3);
    QTest::mouseClick(bands->viewport(), Qt::LeftButton, Qt::NoModifier, bands->visualItemRect(bands->item(1, 0)).center());
    QTest::mouseClick(w->ui->rangedelPB, Qt::LeftButton);
    QCOMPARE(rowsOf(bands), (QList<QStringList>{{"100--90", "1"}, {"110--110", "1"}}));
}

void StatTablesTest::rejectedBands_data()
{
    QTest::addColumn<QString>("high");
    QTest::addColumn<QString>("low");
    QTest::newRow("wrong order") << "80" << "90";
    QTest::newRow("negative low") << "10" << "-1";
    QTest::newRow("negative both") << "-1" << "-5";
    QTest::newRow("not a number") << "abc" << "0";
    QTest::newRow("fraction") << "90.5" << "0";
    QTest::newRow("empty") << "" << "0";
    QTest::newRow("beyond int") << "99999999999" << "0";
}

void StatTablesTest::rejectedBands()
{
    QFETCH(QString, high);
    QFETCH(QString, low);
    QVERIFY(writeResult(home->path(), 1, "BJ01", recordOf("A", {10})));
    open({{task("A", 1)}}, {{"BJ01", "a"}});
    enterStatTab(*w);
    w->ui->rangefromLE->setText(high);
    w->ui->rangetoLE->setText(low);
    QTest::mouseClick(w->ui->rangeaddPB, Qt::LeftButton);
    QCOMPARE(w->ui->rangeLV->rowCount(), 0);
}

void StatTablesTest::regionTable()
{
    const QString h = home->path();
    const QList<QPair<QString, int>> totals = {{"BJ01", 30}, {"bj02", 10}, {"BJ03", 0}, {"SH01", 20}, {"ZZ01", 40}};
    for (const auto &[id, total] : totals)
        QVERIFY(writeResult(h, 1, id, recordOf("A", scoresOf(total / 10, 10) << 0)));
    open({{task("A", 5)}}, {{"BJ01", "a"}, {"bj02", "b"}, {"BJ03", "c"}, {"SH01", "d"}, {"ZZ01", "no region"}});
    QTableWidget *table = w->ui->teamTB;
    w->ui->tabWidget->setCurrentIndex(2);
    w->ui->statWS->setCurrentIndex(1);
    // The operator sorts by the total (ascending, then descending), then the figures arrive by
    // name, whatever the order.
    clickHeader(table, 1);
    clickHeader(table, 1);
    enterStatTab(*w);
    QCOMPARE(table->rowCount(), 34);
    const TeamStat *first = teamstat;
    QVERIFY(first);
    QCOMPARE(rowOf(table, rowNamed(table, "北京")), (QStringList{"北京", "40", "13.3333", "30", "0", "0"}));
    QCOMPARE(rowOf(table, rowNamed(table, "上海")), (QStringList{"上海", "20", "20", "20", "20", "0"}));
    QCOMPARE(rowOf(table, rowNamed(table, "天津")), (QStringList{"天津", "0", "0", "0", "0", "0"}));
    // The table is sorted by the total as the header shows (numbers, descending); the id without a
    // region code counts nowhere.
    QCOMPARE(table->horizontalHeader()->sortIndicatorSection(), 1);
    QStringList totalsShown = columnOf(table, 1);
    QCOMPARE(totalsShown.mid(0, 3), (QStringList{"40", "20", "0"}));
    int sum = 0;
    for (const QString &total : totalsShown)
        sum += total.toInt();
    QCOMPARE(sum, 60);

    // Best n: the two best of Beijing, the one of Shanghai.
    w->ui->teamSP->setValue(2);
    QTest::mouseClick(w->ui->teamstatPB, Qt::LeftButton);
    QCOMPARE(table->item(rowNamed(table, "北京"), 5)->text(), QStringLiteral("40"));
    QCOMPARE(table->item(rowNamed(table, "上海"), 5)->text(), QStringLiteral("20"));
    QCOMPARE(table->item(rowNamed(table, "北京"), 5)->data(Qt::DisplayRole).type(), QVariant::Int);

    // A refresh makes a new region statistics and leaves column 5 as the last press put it.
    QVERIFY(writeResult(h, 1, "BJ03", recordOf("A", {10, 10, 10, 10, 10})));
    QVERIFY(mystat->importResult("BJ03"));
    enterStatTab(*w);
    QVERIFY(teamstat);
    QCOMPARE(rowOf(table, rowNamed(table, "北京")), (QStringList{"北京", "90", "30", "50", "10", "40"}));
    QTest::mouseClick(w->ui->teamstatPB, Qt::LeftButton);
    QCOMPARE(table->item(rowNamed(table, "北京"), 5)->text(), QStringLiteral("80"));

    // n = 0 gives 0 everywhere.
    w->ui->teamSP->setValue(0);
    QTest::mouseClick(w->ui->teamstatPB, Qt::LeftButton);
    QCOMPARE(columnOf(table, 5), QVector<QString>(34, QStringLiteral("0")).toList());
    QCOMPARE(table->rowCount(), 34);
}

void StatTablesTest::taskNobodyHandedIn()
{
    QVERIFY(writeResult(home->path(), 1, "BJ01", recordOf("A", {10, 10})));
    open({{task("A", 2), task("B", 3)}}, {{"BJ01", "a"}, {"BJ02", "b"}});
    enterStatTab(*w);
    QCOMPARE(w->ui->stattaskCB->count(), 2);
    QCOMPARE(w->ui->stattaskCB->currentText(), QStringLiteral("A"));
    QCOMPARE(w->ui->taskmaxTL->text(), QStringLiteral("20"));
    QCOMPARE(w->ui->taskminTL->text(), QStringLiteral("20"));
    QCOMPARE(w->ui->taskequalTL->text(), QStringLiteral("10"));
    w->ui->stattaskCB->setCurrentIndex(1);
    QCOMPARE(w->ui->taskmaxTL->text(), QStringLiteral("0"));
    QCOMPARE(w->ui->taskminTL->text(), QStringLiteral("110"));
    QCOMPARE(w->ui->taskequalTL->text(), QStringLiteral("0"));
    QCOMPARE(rowsOf(w->ui->sampleTB), QVector<QStringList>(3, QStringList{"0", "0", "0", "INFINIT", "INFINIT"}).toList());
    QCOMPARE(w->ui->sampleTB->verticalHeaderItem(0), nullptr);
}

void StatTablesTest::testPointFigures()
{
    const QString h = home->path();
    // Point 1: solved in 99 and 100 s; point 2: in 0.2 and 0.4 s; point 3: solved by nobody.
    QVERIFY(writeResult(h, 1, "BJ01", timedRecord("A", {{10, "99.000"}, {10, "0.200"}, {0, "0.300"}})));
    QVERIFY(writeResult(h, 1, "BJ02", timedRecord("A", {{10, "100.000"}, {10, "0.400"}, {0, "0.500"}})));
    QVERIFY(writeResult(h, 1, "BJ03", timedRecord("A", {{0, "0.000"}, {0, "0.100"}, {0, "0.100"}})));
    open({{task("A", 3)}, {task("A", 1)}}, {{"BJ01", "a"}, {"BJ02", "b"}, {"BJ03", "c"}});
    w->ui->sampleTB->setSortingEnabled(false); // rows in test point order for the comparison
    enterStatTab(*w);
    // A name used on two days is listed twice; the first task of that name counts.
    QCOMPARE(w->ui->stattaskCB->count(), 2);
    QCOMPARE(w->ui->taskequalTL->text(), QStringLiteral("13.3333"));
    QCOMPARE(rowsOf(w->ui->sampleTB), (QList<QStringList>{{"10", "6.66667", "66.3333", "99", "INFINIT"},
                                                          {"10", "6.66667", "0.233333", "0.2", "0.3"},
                                                          {"0", "0", "0.3", "INFINIT", "INFINIT"}}));
    w->ui->stattaskCB->setCurrentIndex(1);
    QCOMPARE(w->ui->sampleTB->rowCount(), 3);

    // Only the players who handed it in: point 1 averages 99.5 s, within a second of the no-time
    // mark, and reads "INFINIT"; its shortest time 99 s does not.
    readStats(*w, {"BJ03"});
    enterStatTab(*w);
    QCOMPARE(rowOf(w->ui->sampleTB, 0), (QStringList{"10", "10", "INFINIT", "99", "INFINIT"}));
}

void StatTablesTest::testPointRowsCapped()
{
    open({{task("A", 150), task("B", -3)}}, {{"BJ01", "a"}});
    enterStatTab(*w);
    QCOMPARE(w->ui->sampleTB->rowCount(), 99);
    w->ui->stattaskCB->setCurrentIndex(1);
    QCOMPARE(w->ui->sampleTB->rowCount(), 0);
}

void StatTablesTest::contestWithoutTasks()
{
    QVERIFY(writeResult(home->path(), 1, "BJ01", recordOf("A", {10})));
    open({{task("A", 1)}}, {{"BJ01", "a"}});
    enterStatTab(*w);
    QCOMPARE(w->ui->sampleTB->rowCount(), 1);
    // The day and its task go; the labels and the test point table stay as they were.
    w->setupInfo->delADay(0);
    enterStatTab(*w);
    QCOMPARE(w->ui->stattaskCB->count(), 0);
    QCOMPARE(w->ui->taskmaxTL->text(), QStringLiteral("10"));
    QCOMPARE(w->ui->sampleTB->rowCount(), 1);
}

void StatTablesTest::awardLevels_data()
{
    QTest::addColumn<int>("players");
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QList<int>>("places"); // empty: nothing happens
    QTest::newRow("10%, 3, 25% of 20") << 20 << QStringList{"10%", "3", "25%"} << QList<int>{2, 3, 5};
    QTest::newRow("33.3% of 10") << 10 << QStringList{"33.3%", "0", "0"} << QList<int>{3, 0, 0};
    QTest::newRow("100%, 0, 0") << 5 << QStringList{"100%", "0", "0"} << QList<int>{5, 0, 0};
    QTest::newRow("all three full") << 5 << QStringList{"1", "2", "2"} << QList<int>{1, 2, 2};
    QTest::newRow("10%, 0, abc") << 5 << QStringList{"10%", "0", "abc"} << QList<int>{};
    QTest::newRow("2, 2, 2 of 5") << 5 << QStringList{"2", "2", "2"} << QList<int>{};
    QTest::newRow("200%") << 5 << QStringList{"0", "200%", "0"} << QList<int>{};
    QTest::newRow("more than listed") << 5 << QStringList{"6", "0", "0"} << QList<int>{};
    QTest::newRow("negative count") << 5 << QStringList{"-1", "0", "0"} << QList<int>{};
    QTest::newRow("negative percentage") << 5 << QStringList{"1", "-10%", "0"} << QList<int>{};
    QTest::newRow("inf%") << 5 << QStringList{"0", "0", "inf%"} << QList<int>{};
    QTest::newRow("nan%") << 5 << QStringList{"nan%", "0", "0"} << QList<int>{};
    QTest::newRow("empty") << 5 << QStringList{"1", "", "0"} << QList<int>{};
    QTest::newRow("fraction") << 5 << QStringList{"1.5", "0", "0"} << QList<int>{};
}

void StatTablesTest::awardLevels()
{
    QFETCH(int, players);
    QFETCH(QStringList, texts);
    QFETCH(QList<int>, places);
    // Player i scores 10 * i on the one test point (mark 200), so the ranking runs from the last id
    // down; every other player comes from Shanghai.
    QList<PlayerInfo> listed;
    for (int i = 1; i <= players; ++i) {
        const QString id = QStringLiteral("%1%2").arg(i % 2 ? "BJ" : "SH").arg(i, 2, 10, QLatin1Char('0'));
        listed << PlayerInfo(id, QStringLiteral("p%1").arg(i));
        QVERIFY(writeResult(home->path(), 1, id, timedRecord("A", {{i / 2, "0.1"}})));
    }
    open({{task("A", 1, {200})}}, listed);
    enterStatTab(*w);
    QCOMPARE(w->ui->gradetotalTL->text(), QString::number(players));

    // A previous grading that a rejected one must leave alone.
    for (QLineEdit *edit : {w->ui->level1LE, w->ui->level2LE, w->ui->level3LE})
        edit->setText("1");
    QTest::mouseClick(w->ui->gradestatPB, Qt::LeftButton);
    const QList<QStringList> before = rowsOf(w->ui->levelTB);
    QCOMPARE(before.size(), 3);

    type(w->ui->level1LE, texts.at(0));
    type(w->ui->level2LE, texts.at(1));
    type(w->ui->level3LE, texts.at(2));
    QTest::mouseClick(w->ui->gradestatPB, Qt::LeftButton);
    QTableWidget *table = w->ui->levelTB;
    const QList<QLabel *> labels{w->ui->level1TL, w->ui->level2TL, w->ui->level3TL};
    if (places.isEmpty()) {
        QCOMPARE(rowsOf(table), before);
        for (QLabel *label : labels)
            QCOMPARE(label->text(), QStringLiteral("1"));
        return;
    }
    // Rows in ranking order: sort by the total, descending, as the header does on two clicks.
    table->sortByColumn(4, Qt::DescendingOrder);
    const QStringList levels{"一等奖", "二等奖", "三等奖"};
    QList<QStringList> expected;
    int rank = 0;
    for (int level = 0; level < 3; ++level) {
        QCOMPARE(labels.at(level)->text(), QString::number(places.at(level)));
        for (int k = 0; k < places.at(level); ++k, ++rank) {
            const int i = players - rank;
            const QString id = QStringLiteral("%1%2").arg(i % 2 ? "BJ" : "SH").arg(i, 2, 10, QLatin1Char('0'));
            expected << QStringList{levels.at(level), QStringLiteral("p%1").arg(i), id, i % 2 ? "北京" : "上海",
                                    QString::number(i / 2 * 20)};
        }
    }
    // Equal totals (2k and 2k+1 share a score) may stand either way round within a level.
    auto byId = [](const QStringList &a, const QStringList &b) { return a.at(2) < b.at(2); };
    QList<QStringList> shown = rowsOf(table);
    std::sort(shown.begin(), shown.end(), byId);
    std::sort(expected.begin(), expected.end(), byId);
    QCOMPARE(shown, expected);
}

void StatTablesTest::awardPlacesBeyondTheRanking()
{
    const QString h = home->path();
    QVERIFY(writeResult(h, 1, "BJ01", recordOf("A", {10})));
    QVERIFY(writeResult(h, 1, "XX02", recordOf("A", {5})));
    open({{task("A", 1)}}, {{"BJ01", "甲"}, {"XX02", "乙"}, {"SH03", "丙"}, {"SH04", "丁"}});
    // Two listed players have no statistics, so only two are ranked.
    readStats(*w, {"SH03", "SH04"});
    enterStatTab(*w);
    w->ui->level1LE->setText("1");
    w->ui->level2LE->setText("2");
    w->ui->level3LE->setText("1");
    QTest::mouseClick(w->ui->gradestatPB, Qt::LeftButton);
    QCOMPARE(w->ui->level1TL->text(), QStringLiteral("1"));
    QCOMPARE(w->ui->level2TL->text(), QStringLiteral("1"));
    QCOMPARE(w->ui->level3TL->text(), QStringLiteral("0"));
    w->ui->levelTB->sortByColumn(4, Qt::DescendingOrder);
    QCOMPARE(rowsOf(w->ui->levelTB), (QList<QStringList>{{"一等奖", "甲", "BJ01", "北京", "10"},
                                                         {"二等奖", "乙", "XX02", "", "5"}}));
}

void StatTablesTest::integerCellsSortAsNumbers()
{
    const QString h = home->path();
    const QList<QPair<QString, int>> judged = {{"BJ01", 1}, {"BJ02", 2}, {"BJ03", 10}};
    for (const auto &[id, solved] : judged)
        QVERIFY(writeResult(h, 1, id, recordOf("A", scoresOf(solved, 10))));
    open({{task("A", 10)}}, {{"BJ01", "a"}, {"BJ02", "b"}, {"BJ03", "c"}});
    enterStatTab(*w);
    QTableWidget *table = w->ui->playersinfoTB;
    clickHeader(table, 4); // ascending first on a new column
    QCOMPARE(columnOf(table, 4), (QStringList{"10", "20", "100"}));
    clickHeader(table, 4);
    QCOMPARE(columnOf(table, 4), (QStringList{"100", "20", "10"}));

    // The award table's totals sort as numbers too.
    w->ui->level1LE->setText("3");
    w->ui->level2LE->setText("0");
    w->ui->level3LE->setText("0");
    QTest::mouseClick(w->ui->gradestatPB, Qt::LeftButton);
    w->ui->levelTB->sortByColumn(4, Qt::AscendingOrder);
    QCOMPARE(columnOf(w->ui->levelTB, 4), (QStringList{"10", "20", "100"}));
}

void StatTablesTest::textCellsSortByCollation()
{
    // Pinyin order, which code-point order turns about: 丙 bing, 丁 ding, 甲 jia, 乙 yi against
    // U+4E01 丁, U+4E19 丙, U+4E59 乙, U+7532 甲; 北京 bei, 上海 shang, 天津 tian against 上 U+4E0A,
    // 北 U+5317, 天 U+5929; 一 yi, 三 san, 二 er against 一 U+4E00, 三 U+4E09, 二 U+4E8C.
    const QString h = home->path();
    const QList<QPair<QString, int>> judged = {{"SH01", 3}, {"BJ02", 2}, {"TJ03", 1}, {"SH04", 0}};
    for (const auto &[id, solved] : judged)
        QVERIFY(writeResult(h, 1, id, recordOf("A", scoresOf(solved, 10) + scoresOf(3 - solved, 0))));
    open({{task("A", 3)}}, {{"SH01", "甲"}, {"BJ02", "乙"}, {"TJ03", "丙"}, {"SH04", "丁"}});
    enterStatTab(*w);
    QTableWidget *players = w->ui->playersinfoTB;
    clickHeader(players, 1); // ascending first on a new column
    QCOMPARE(columnOf(players, 1), (QStringList{"丙", "丁", "甲", "乙"}));
    clickHeader(players, 1);
    QCOMPARE(columnOf(players, 1), (QStringList{"乙", "甲", "丁", "丙"}));

    // The award table comes sorted by its level, descending as the header shows.
    w->ui->level1LE->setText("1");
    w->ui->level2LE->setText("1");
    w->ui->level3LE->setText("1");
    QTest::mouseClick(w->ui->gradestatPB, Qt::LeftButton);
    QTableWidget *awards = w->ui->levelTB;
    QCOMPARE(rowsOf(awards), (QList<QStringList>{{"一等奖", "甲", "SH01", "上海", "30"},
                                                 {"三等奖", "丙", "TJ03", "天津", "10"},
                                                 {"二等奖", "乙", "BJ02", "北京", "20"}}));
    w->ui->statWS->setCurrentIndex(3);
    clickHeader(awards, 3);
    QCOMPARE(columnOf(awards, 3), (QStringList{"北京", "上海", "天津"}));
    clickHeader(awards, 1);
    QCOMPARE(columnOf(awards, 1), (QStringList{"丙", "甲", "乙"}));
}

QTEST_MAIN(StatTablesTest)
#include "tst_stattables.moc"
