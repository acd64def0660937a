// The statistics tab of the main window's form as setupUi builds it: its widgets in their order with
// classes, texts, headers, ranges and initial states, and the region table's preset rows.

#include "formwalk.h"
#include "pages/statfixture.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QtTest>

#include <algorithm>

using statfixture::regionNamesDescending;

using formwalk::collectNamed;
using formwalk::headerTexts;

namespace {

// Checks the statistics tab of the main window's form: the named widgets in tree order, the four
// pages on the West side and which frame holds which widget, sizes, texts, table headers and
// flags, the region table's 34 preset rows and its sorting after a header click, initial values,
// and palettes and style sheets. members lists the expected object names in the order collectNamed
// yields them under the tab, with scoresta itself first. The read-only data rows share one
// RowsWindow through shared.get(), while the tests that click or check their own window build a
// fresh TestWindow. init calls dropUnlessStillItsFunction before every test, and initTestCase
// aborts the whole run when statfixture::chineseCollation() reports false.
const char *const members[] = {
    "scoresta",       "statWS",       "totalpage",    "printfinal_sPB", "fram3",          "textLabel2",
    "textLabel3_3",   "textLabel4_3", "rangedelPB",   "rangeaddPB",     "rangefromLE",    "rangetoLE",
    "textLabel1_7",   "rangeLV",      "printselectedPB", "exportResultPB", "label",       "playersinfoTB",
    "teampage",       "textLabel6",   "textLabel7",   "textLabel1",     "teamSP",         "teamstatPB",
    "exportteamPB",   "printteamPB",  "teamTB",       "taskpage",       "textLabel1_9_2", "stattaskCB",
    "textLabel1_9",   "taskmaxTL",    "textLabel1_9_3", "taskminTL",    "textLabel2_8",   "taskequalTL",
    "sampleTB",       "levelpage",    "frame5",       "gradestatPB",    "textLabel7_2",   "level3TL",
    "textLabel6_2",   "level2TL",     "level1TL",     "textLabel3_2",   "textLabel4",     "level3PL",
    "level2PL",       "level1PL",     "textLabel5",   "textLabel1_4",   "textLabel5_2",   "level1LE",
    "level2LE",       "level3LE",     "gradetotalTL", "levelTB",
};

// Reads one column from top to bottom in the table's current row order; a cell with no item yields
// (none), so a missing item shows up in the comparison rather than as a null dereference.
QStringList columnTexts(const QTableWidget *table, int column)
{
    QStringList texts;
    for (int row = 0; row < table->rowCount(); ++row)
        texts << (table->item(row, column) ? table->item(row, column)->text() : QStringLiteral("(none)"));
    return texts;
}

// Decimal texts from from to to inclusive, e.g. numbers(1, 3) gives 1, 2, 3; empty when from
// exceeds to.
QStringList numbers(int from, int to)
{
    QStringList texts;
    for (int i = from; i <= to; ++i)
        texts << QString::number(i);
    return texts;
}

} // namespace

class StatTabTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void membersInOrder();
    void pages();
    void sizes_data();
    void sizes();
    void texts_data();
    void texts();
    void tables_data();
    void tables();
    void regionRows();
    void regionTableSortsByHeaderClick();
    void initialStates();
    void appearance();

private:
    // One window reused by every row of sizes, texts and tables, which only read it, so the form
    // is not rebuilt for each row.
    RowsWindow shared;
};

void StatTabTest::initTestCase()
{
    QVERIFY2(statfixture::chineseCollation(), statfixture::chineseCollationNeeded);
}

void StatTabTest::init()
{
    shared.dropUnlessStillItsFunction();
}

void StatTabTest::membersInOrder()
{
    TestWindow w;
    QStringList expected;
    for (const char *member : members)
        expected << QLatin1String(member);
    // The list starts with scoresta by hand because it is the root handed to collectNamed, which
    // only adds what lies under it.
    QStringList found{QStringLiteral("scoresta")};
    QStringList named;
    collectNamed(w.ui->scoresta, named);
    // Only the text before the first colon of each collected entry is kept, so the comparison is
    // by object name alone.
    for (const QString &member : named)
        found << member.section(':', 0, 0);
    QCOMPARE(found, expected);
    // 58 names: scoresta plus the 57 found under it.
    QCOMPARE(found.size(), 58);
    QCOMPARE(w.ui->tabWidget->widget(2), w.ui->scoresta);
    QCOMPARE(w.ui->tabWidget->tabText(2), QStringLiteral("成绩统计"));
}

void StatTabTest::pages()
{
    TestWindow w;
    QTabWidget *pages = w.ui->statWS;
    QCOMPARE(pages->parentWidget(), w.ui->scoresta);
    // West places the four page tabs down the left side, and page 0 is current at start.
    QCOMPARE(pages->tabPosition(), QTabWidget::West);
    QCOMPARE(pages->count(), 4);
    const QList<QPair<QWidget *, QString>> expected = {{w.ui->totalpage, QStringLiteral("总体统计")},
                                                      {w.ui->teampage, QStringLiteral("分组统计")},
                                                      {w.ui->taskpage, QStringLiteral("试题统计")},
                                                      {w.ui->levelpage, QStringLiteral("等级统计")}};
    for (int i = 0; i < expected.size(); ++i) {
        QCOMPARE(pages->widget(i), expected.at(i).first);
        QCOMPARE(pages->tabText(i), expected.at(i).second);
        QVERIFY(pages->tabIcon(i).isNull());
    }
    QCOMPARE(pages->currentIndex(), 0);
    // The band widgets stand in fram3, the award grid in frame5.
    for (QWidget *band : {static_cast<QWidget *>(w.ui->rangeLV), static_cast<QWidget *>(w.ui->rangefromLE),
                          static_cast<QWidget *>(w.ui->rangetoLE), static_cast<QWidget *>(w.ui->rangeaddPB),
                          static_cast<QWidget *>(w.ui->rangedelPB), static_cast<QWidget *>(w.ui->textLabel1_7)})
        QCOMPARE(band->parentWidget(), w.ui->fram3);
    for (QWidget *award : {static_cast<QWidget *>(w.ui->level1LE), static_cast<QWidget *>(w.ui->level3TL),
                           static_cast<QWidget *>(w.ui->gradetotalTL), static_cast<QWidget *>(w.ui->gradestatPB),
                           static_cast<QWidget *>(w.ui->level2PL)})
        QCOMPARE(award->parentWidget(), w.ui->frame5);
    // Both frames are drawn without a frame shape, so they only group their widgets.
    QCOMPARE(w.ui->fram3->frameShape(), QFrame::NoFrame);
    QCOMPARE(w.ui->frame5->frameShape(), QFrame::NoFrame);
    // The band row reads from left to right.
    const QList<QWidget *> row = {w.ui->textLabel2, w.ui->rangefromLE, w.ui->textLabel3_3, w.ui->rangetoLE,
                                  w.ui->textLabel4_3};
    // Each widget's right edge must lie left of the next one's x, so neighbours neither overlap
    // nor swap places.
    for (int i = 1; i < row.size(); ++i)
        QVERIFY(row.at(i - 1)->geometry().right() < row.at(i)->x());
    QVERIFY(w.ui->rangeaddPB->geometry().right() < w.ui->rangedelPB->x());
}

void StatTabTest::sizes_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QSize>("size");
    const QList<QPair<const char *, QSize>> sizes = {
        {"statWS", {781, 490}},         {"fram3", {300, 470}},          {"frame5", {310, 470}},
        {"playersinfoTB", {436, 401}},  {"rangeLV", {242, 321}},        {"rangefromLE", {60, 22}},
        {"rangetoLE", {60, 22}},        {"rangeaddPB", {83, 29}},       {"rangedelPB", {83, 29}},
        {"printselectedPB", {121, 30}}, {"exportResultPB", {90, 29}},   {"printfinal_sPB", {90, 30}},
        {"teamTB", {692, 400}},         {"teamSP", {52, 30}},           {"teamstatPB", {71, 30}},
        {"printteamPB", {101, 30}},     {"exportteamPB", {101, 30}},    {"stattaskCB", {130, 30}},
        {"taskmaxTL", {80, 27}},        {"taskminTL", {80, 27}},        {"taskequalTL", {80, 27}},
        {"textLabel1_9_2", {20, 121}},  {"sampleTB", {678, 391}},       {"levelTB", {441, 441}},
        {"level1PL", {22, 22}},         {"level2PL", {22, 22}},         {"level3PL", {22, 22}},
        {"level1LE", {70, 22}},         {"level2LE", {70, 22}},         {"level3LE", {70, 22}},
        {"level1TL", {85, 20}},         {"level2TL", {85, 20}},         {"level3TL", {85, 20}},
        {"gradetotalTL", {60, 20}},     {"gradestatPB", {83, 29}}};
    for (const auto &[name, size] : sizes)
        QTest::newRow(name) << name << size;
}

void StatTabTest::sizes()
{
    QFETCH(QString, name);
    QFETCH(QSize, size);
    TestWindow &w = shared.get(); // the rows only read
    // findChild takes the first widget with that name anywhere under the window.
    auto *widget = w.findChild<QWidget *>(name);
    QVERIFY(widget);
    QCOMPARE(widget->size(), size);
}

void StatTabTest::texts_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");
    const QList<QPair<const char *, const char *>> texts = {
        {"label", "选手成绩"},          {"textLabel1_7", "设定分数段( 高分 --> 低分 )"},
        {"textLabel2", "从"},           {"textLabel3_3", "分  至"},
        {"textLabel4_3", "分"},         {"rangeaddPB", "添加"},
        {"rangedelPB", "删除"},         {"printselectedPB", "打印选手成绩"},
        {"exportResultPB", "导出成绩"}, {"printfinal_sPB", "打印总成绩"},
        {"textLabel1", "统计结果"},     {"textLabel6", "每队取得分最高的"},
        {"textLabel7", "人"},           {"teamstatPB", "统计"},
        {"printteamPB", "打印成绩表"},  {"exportteamPB", "导出成绩表"},
        {"textLabel1_9", "最高得分"},   {"textLabel1_9_3", "最低得分"},
        {"textLabel2_8", "平均得分"},   {"textLabel1_9_2", "测\n试\n点\n统\n计"},
        {"taskmaxTL", "0"},             {"taskminTL", "0"},
        {"taskequalTL", "0"},           {"textLabel1_4", "奖项"},
        {"textLabel3_2", "人数/比例"},  {"textLabel4", "实际得奖人数"},
        {"textLabel5", "一等奖"},       {"textLabel6_2", "二等奖"},
        {"textLabel7_2", "三等奖"},     {"textLabel5_2", "总人数"},
        {"level1TL", "0"},              {"level2TL", "0"},
        {"level3TL", "0"},              {"gradetotalTL", "0"},
        {"gradestatPB", "统计"},        {"level1PL", ""},
        {"rangefromLE", ""},            {"level1LE", ""}};
    // The literals are UTF-8 and decoded as such; the last three rows require an empty text.
    for (const auto &[name, text] : texts)
        QTest::newRow(name) << name << QString::fromUtf8(text);
}

void StatTabTest::texts()
{
    QFETCH(QString, name);
    QFETCH(QString, text);
    TestWindow &w = shared.get(); // the rows only read
    QObject *widget = w.findChild<QObject *>(name);
    QVERIFY(widget);
    // Reading the text property checks labels, buttons and line edits alike; an object without
    // that property gives an empty string.
    QCOMPARE(widget->property("text").toString(), text);
}

void StatTabTest::tables_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("columns");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("minimum"); // -1: the style's
    QTest::addColumn<bool>("sorting");
    QTest::addColumn<bool>("verticalHeader");
    QTest::newRow("players") << "playersinfoTB" << QStringList{"编号", "姓名", "基本分", "笔试分", "总分"} << 60 << 30
                             << true << true;
    QTest::newRow("bands") << "rangeLV" << QStringList{"分数段", "人数"} << 120 << -1 << false << false;
    QTest::newRow("regions") << "teamTB" << QStringList{"队名", "总分", "平均分", "最高分", "最低分", "自定义统计"}
                             << 109 << -1 << true << true;
    QTest::newRow("test points") << "sampleTB"
                                 << QStringList{"最高分", "平均分", "平均用时", "解答最短用时", "解答平均用时"} << 128
                                 << 50 << true << true;
    QTest::newRow("awards") << "levelTB" << QStringList{"等级", "姓名", "编号", "所属", "总分"} << 80 << -1 << true
                            << true;
}

void StatTabTest::tables()
{
    QFETCH(QString, name);
    QFETCH(QStringList, columns);
    QFETCH(int, width);
    QFETCH(int, minimum);
    QFETCH(bool, sorting);
    QFETCH(bool, verticalHeader);
    TestWindow &w = shared.get(); // the rows only read
    auto *table = w.findChild<QTableWidget *>(name);
    QVERIFY(table);
    QCOMPARE(headerTexts(table, Qt::Horizontal), columns);
    // teamTB is the only table with preset rows, 34 of them; all the others start empty.
    QCOMPARE(table->rowCount(), name == QLatin1String("teamTB") ? 34 : 0);
    QCOMPARE(table->horizontalHeader()->defaultSectionSize(), width);
    if (minimum >= 0)
        QCOMPARE(table->horizontalHeader()->minimumSectionSize(), minimum);
    QCOMPARE(table->editTriggers(), QAbstractItemView::NoEditTriggers);
    QCOMPARE(table->selectionBehavior(), QAbstractItemView::SelectRows);
    QCOMPARE(table->isSortingEnabled(), sorting);
    // isHidden is negated so that a row's true means the vertical header is shown.
    QCOMPARE(!table->verticalHeader()->isHidden(), verticalHeader);
    // Sortable tables must start with the indicator on column 0, descending.
    if (sorting) {
        QCOMPARE(table->horizontalHeader()->sortIndicatorSection(), 0);
        QCOMPARE(table->horizontalHeader()->sortIndicatorOrder(), Qt::DescendingOrder);
    }
}

void StatTabTest::regionRows()
{
    TestWindow w;
    const QTableWidget *table = w.ui->teamTB;
    QCOMPARE(table->rowCount(), 34);
    // The vertical headers number the rows 1 to 34 whatever the names' order.
    QCOMPARE(headerTexts(table, Qt::Vertical), numbers(1, 34));
    QCOMPARE(columnTexts(table, 0), regionNamesDescending());
    // Columns 1 to 5 hold the text 0 in all 34 rows.
    for (int column = 1; column < 6; ++column)
        QCOMPARE(columnTexts(table, column), QVector<QString>(34, QStringLiteral("0")).toList());
}

void StatTabTest::regionTableSortsByHeaderClick()
{
    TestWindow w;
    // Stack page 0, main tab 2 and statistics page 1 bring the region table to the front, so the
    // header can be clicked once the window is shown.
    w.ui->stackedWidget->setCurrentIndex(0);
    w.ui->tabWidget->setCurrentIndex(2);
    w.ui->statWS->setCurrentIndex(1);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QTableWidget *table = w.ui->teamTB;
    // The click lands 5 pixels inside section 0 at half the header's height, in the header
    // viewport's coordinates.
    QHeaderView *header = table->horizontalHeader();
    // A click on the name header turns its order round: the names ascend, the row headers stay.
    QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::NoModifier,
                      QPoint(header->sectionViewportPosition(0) + 5, header->height() / 2));
    // Reversing the descending list gives the order expected after the click.
    QStringList ascending = regionNamesDescending();
    std::reverse(ascending.begin(), ascending.end());
    QCOMPARE(columnTexts(table, 0), ascending);
    QCOMPARE(headerTexts(table, Qt::Vertical), numbers(1, 34));
    QCOMPARE(header->sortIndicatorSection(), 0);
    QCOMPARE(header->sortIndicatorOrder(), Qt::AscendingOrder);
    // No cell opens for editing.
    const QRect cell = table->visualRect(table->model()->index(0, 1));
    // A double click on row 0, column 1 would open an editor under the default triggers; finding
    // no QLineEdit child of the viewport shows that none was made.
    QTest::mouseDClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
    QVERIFY(!table->viewport()->findChild<QLineEdit *>());
}

void StatTabTest::initialStates()
{
    TestWindow w;
    QCOMPARE(w.ui->teamSP->minimum(), 0);
    // The spin box runs from 0 to 99 and starts at 0, and the task combo box starts with no
    // entries.
    QCOMPARE(w.ui->teamSP->maximum(), 99);
    QCOMPARE(w.ui->teamSP->value(), 0);
    QCOMPARE(w.ui->stattaskCB->count(), 0);
    QCOMPARE(w.ui->rangeLV->layoutDirection(), Qt::LeftToRight);
    QCOMPARE(w.ui->taskmaxTL->alignment(), Qt::AlignCenter);
    QCOMPARE(w.ui->level2TL->alignment(), Qt::AlignCenter);
    QVERIFY(w.ui->label->font().bold());
    QVERIFY(w.ui->textLabel1->font().bold());
    QCOMPARE(w.ui->textLabel1_9_2->font().pointSize(), 9);
}

// teamTB is checked in the active colour group and sampleTB in the inactive one, both against the
// same grey. The final loop relies on WA_SetPalette being set only when a palette was assigned to
// the widget itself, which tells an own palette from an inherited one.
void StatTabTest::appearance()
{
    TestWindow w;
    const QColor grey(239, 235, 231);
    QCOMPARE(w.ui->teamTB->palette().color(QPalette::Active, QPalette::Window), grey);
    QCOMPARE(w.ui->sampleTB->palette().color(QPalette::Inactive, QPalette::Window), grey);
    QCOMPARE(w.ui->printfinal_sPB->palette().color(QPalette::Active, QPalette::ButtonText), QColor(0, 0, 255));
    QCOMPARE(w.ui->textLabel1_9_2->styleSheet(), QStringLiteral("color:rgb(20, 99, 232)"));
    QCOMPARE(w.ui->level1PL->styleSheet(), QStringLiteral("border-image:url(:/gold2.png);"));
    QCOMPARE(w.ui->level2PL->styleSheet(), QStringLiteral("border-image:url(:/silver2.png)"));
    QCOMPARE(w.ui->level3PL->styleSheet(), QStringLiteral("border-image:url(:/brown2.png)"));
    // The bronze picture is scaled to the label's size rather than shown at its own.
    QVERIFY(w.ui->level3PL->hasScaledContents());
    // The other tables and widgets carry no palette of their own.
    for (QWidget *plain : {static_cast<QWidget *>(w.ui->playersinfoTB), static_cast<QWidget *>(w.ui->levelTB),
                           static_cast<QWidget *>(w.ui->rangeLV), static_cast<QWidget *>(w.ui->teamstatPB)})
        QVERIFY2(!plain->testAttribute(Qt::WA_SetPalette), qPrintable(plain->objectName()));
}

QTEST_MAIN(StatTabTest)
#include "tst_stattab.moc"
