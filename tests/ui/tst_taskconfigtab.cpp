// The task configuration tab of the main window's form as setupUi builds it: its widgets in their
// order with classes, texts, items, ranges and initial states, their arrangement, appearance and
// the form's own connections.

#include "formwalk.h"
#include "testwindow.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTreeWidget>
#include <QtTest>

using formwalk::collectNamed;
using formwalk::headerTexts;

namespace {

// The tab's members in their order, with their classes.
const QList<QPair<const char *, const char *>> members = {
    {"submanage", "QWidget"},
    {"groupBox2", "QGroupBox"},
    {"infoWS", "QStackedWidget"},
    {"WStackPage1", "QWidget"},
    {"scplusCB", "QCheckBox"},
    {"spascalCB", "QCheckBox"},
    {"textLabel3_4_2", "QLabel"},
    {"spascalLE", "QLineEdit"},
    {"scplusLE", "QLineEdit"},
    {"scLE", "QLineEdit"},
    {"scCB", "QCheckBox"},
    {"textLabel1_7_2", "QLabel"},
    {"textLabel2_4", "QLabel"},
    {"textLabel5_2_3", "QLabel"},
    {"basenameLE", "QLineEdit"},
    {"textLabel5_2_2_3_2_2", "QLabel"},
    {"submitCB", "QComboBox"},
    {"textLabel1_6", "QLabel"},
    {"textLabel9", "QLabel"},
    {"line2_2_2", "QFrame"},
    {"textLabel1_2", "QLabel"},
    {"textLabel5_2_2_3_2_2_2_2_2", "QLabel"},
    {"textLabel1_2_3_2", "QLabel"},
    {"methodCB", "QComboBox"},
    {"textLabel3", "QLabel"},
    {"line2", "QFrame"},
    {"textLabel6_2_2", "QLabel"},
    {"testpointnumSB", "QSpinBox"},
    {"spTB", "QTableWidget"},
    {"floatF", "QFrame"},
    {"textLabel1_5_3", "QLabel"},
    {"preciseSB", "QSpinBox"},
    {"textLabel2_2_2", "QLabel"},
    {"customF", "QFrame"},
    {"methodPB", "QPushButton"},
    {"methodLE", "QLineEdit"},
    {"lineEdit12", "QLineEdit"},
    {"line2_2_3", "QFrame"},
    {"textLabel15_4", "QLabel"},
    {"textLabel18_3", "QLabel"},
    {"line2_2", "QFrame"},
    {"textLabel1_8", "QLabel"},
    {"textLabel2_2", "QLabel"},
    {"memlimitSB", "QSpinBox"},
    {"timelimitSB", "QSpinBox"},
    {"radioButton1_2", "QRadioButton"},
    {"radioButton2_2", "QRadioButton"},
    {"stringCB", "QComboBox"},
    {"numCB", "QComboBox"},
    {"tscSB", "QSpinBox"},
    {"aveCB", "QCheckBox"},
    {"blank", "QWidget"},
    {"WStackPage", "QWidget"},
    {"dayTB", "QTableWidget"},
    {"proLV", "QTreeWidget"},
};

// Gathers a combo box's item texts in index order, so a box with no items gives an empty list and
// an empty entry at index 0 stays in the list as "". comboItems compares these lists whole, which
// pins each box's order and count as well as its texts.
QStringList itemsOf(const QComboBox *box)
{
    QStringList items;
    for (int i = 0; i < box->count(); ++i)
        items << box->itemText(i);
    return items;
}

} // namespace

// Most test functions build their own TestWindow, so each starts from the window exactly as
// setupUi left it. Only the data-driven sizes and texts take theirs from shared, because their
// rows only read. The _data slots supply rows that QtTest feeds one at a time to the slot of the
// same name.
class TaskConfigTabTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void membersInOrder();
    void containers();
    void sizes_data();
    void sizes();
    void texts_data();
    void texts();
    void comboItems();
    void initialStates();
    void spinBoxRanges_data();
    void spinBoxRanges();
    void rows();
    void marksTable();
    void marksTableEditsOnDoubleClickOnly();
    void dayTable();
    void tree();
    void appearance();
    void formConnections();

private:
    // Source of the TestWindow that sizes and texts obtain through get(); no other test function
    // touches it.
    RowsWindow shared;
};

// QtTest calls init before each test function, so shared is handled here before every test,
// including those that never use it.
void TaskConfigTabTest::init()
{
    shared.dropUnlessStillItsFunction();
}

// Pins the tab's widget tree: each named widget under submanage, as "name:Class", in the order the
// members table gives.
void TaskConfigTabTest::membersInOrder()
{
    TestWindow w;
    QStringList expected;
    for (const auto &member : members)
        expected << QString::fromLatin1(member.first) + ':' + member.second;
    // The table begins with submanage itself, so the found list is seeded with its entry before
    // collectNamed appends what it gathers below it.
    QStringList found{QStringLiteral("submanage:QWidget")};
    collectNamed(w.ui->submanage, found);
    QCOMPARE(found, expected);
    // 55 is the length of members, so adding or dropping a row of the table without matching the
    // form fails here as well.
    QCOMPARE(found.size(), 55);
    QCOMPARE(w.ui->tabWidget->widget(0), w.ui->submanage);
    QCOMPARE(w.ui->tabWidget->tabText(0), QStringLiteral("试题管理"));
}

void TaskConfigTabTest::containers()
{
    TestWindow w;
    QCOMPARE(w.ui->proLV->parentWidget(), w.ui->submanage);
    QCOMPARE(w.ui->groupBox2->parentWidget(), w.ui->submanage);
    QCOMPARE(w.ui->infoWS->parentWidget(), w.ui->groupBox2);
    // Three pages: WStackPage1 holds the task form, blank holds nothing and WStackPage holds only
    // dayTB.
    QCOMPARE(w.ui->infoWS->count(), 3);
    QCOMPARE(w.ui->infoWS->widget(0), w.ui->WStackPage1);
    QCOMPARE(w.ui->infoWS->widget(1), w.ui->blank);
    QCOMPARE(w.ui->infoWS->widget(2), w.ui->WStackPage);
    // At construction the stack shows page 1, the empty one; tests that click into the task form
    // switch to page 0 first.
    QCOMPARE(w.ui->infoWS->currentIndex(), 1);
    QVERIFY(w.ui->blank->children().isEmpty());
    QCOMPARE(w.ui->WStackPage->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly),
             QList<QWidget *>{w.ui->dayTB});
    for (QWidget *child : {static_cast<QWidget *>(w.ui->textLabel1_5_3), static_cast<QWidget *>(w.ui->preciseSB),
                           static_cast<QWidget *>(w.ui->textLabel2_2_2)})
        QCOMPARE(child->parentWidget(), w.ui->floatF);
    QCOMPARE(w.ui->methodPB->parentWidget(), w.ui->customF);
    QCOMPARE(w.ui->methodLE->parentWidget(), w.ui->customF);
    // Every other widget of the task form stands on the form's page itself.
    for (const auto &member : members.mid(4, 47)) { // scplusCB to aveCB
        auto *widget = w.findChild<QWidget *>(member.first);
        // Children of floatF and customF were checked just above, so only the remaining widgets,
        // floatF and customF among them, must sit directly on WStackPage1.
        if (widget->parentWidget() != w.ui->floatF && widget->parentWidget() != w.ui->customF)
            QVERIFY2(widget->parentWidget() == w.ui->WStackPage1, member.first);
    }
}

// One row per widget, named after it, so a failing size names its widget; the expected sizes are
// the geometry the form gives each widget.
void TaskConfigTabTest::sizes_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QSize>("size");
    const QList<QPair<const char *, QSize>> sizes = {
        {"proLV", {171, 501}},      {"groupBox2", {600, 510}},  {"infoWS", {580, 480}},    {"basenameLE", {153, 22}},
        {"submitCB", {86, 27}},     {"tscSB", {61, 22}},        {"aveCB", {86, 20}},       {"testpointnumSB", {47, 22}},
        {"spTB", {500, 72}},        {"lineEdit12", {108, 22}},  {"radioButton1_2", {95, 20}},
        {"radioButton2_2", {95, 20}}, {"timelimitSB", {50, 23}}, {"memlimitSB", {55, 20}}, {"methodCB", {150, 27}},
        {"stringCB", {210, 27}},    {"numCB", {210, 27}},       {"floatF", {220, 30}},     {"preciseSB", {52, 23}},
        {"customF", {230, 40}},     {"methodLE", {160, 30}},    {"methodPB", {51, 30}},    {"scCB", {86, 20}},
        {"scplusCB", {86, 20}},     {"spascalCB", {86, 20}},    {"scLE", {221, 22}},       {"scplusLE", {221, 22}},
        {"spascalLE", {221, 22}},   {"dayTB", {541, 211}},      {"line2", {540, 16}},      {"line2_2", {540, 16}},
        {"line2_2_2", {540, 16}},   {"line2_2_3", {540, 16}}};
    for (const auto &[name, size] : sizes)
        QTest::newRow(name) << name << size;
}

// Shows the window and waits for exposure before measuring, so each size is read only once the
// window is on screen.
void TaskConfigTabTest::sizes()
{
    QFETCH(QString, name);
    QFETCH(QSize, size);
    TestWindow &w = shared.get(); // the rows only read
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    auto *widget = w.findChild<QWidget *>(name);
    // A name the form lacks fails here instead of dereferencing null below.
    QVERIFY(widget);
    // Line frames are sized by their length; their thickness is the style's.
    if (name.startsWith(QLatin1String("line")))
        QCOMPARE(widget->width(), size.width());
    else
        QCOMPARE(widget->size(), size);
}

// Labels, check boxes, radio buttons and the push button share one table, since all of them expose
// a "text" property.
void TaskConfigTabTest::texts_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");
    const QList<QPair<const char *, const char *>> texts = {
        {"textLabel5_2_3", "试题名称"},
        {"textLabel5_2_2_3_2_2", "提交方式"},
        {"textLabel1_6", "题目分值"},
        {"textLabel6_2_2", "测试点数量"},
        {"textLabel3", "运行参数"},
        {"textLabel15_4", "时间限制"},
        {"textLabel18_3", "sec"},
        {"textLabel1_8", "内存限制"},
        {"textLabel2_2", "MB"},
        {"textLabel9", "比较方式"},
        {"textLabel1_5_3", "精确到小数点后"},
        {"textLabel2_2_2", "位"},
        {"textLabel1_2", "允许使用语言"},
        {"textLabel5_2_2_3_2_2_2_2_2", "编译命令"},
        {"textLabel1_2_3_2", "编译选项"},
        {"textLabel1_7_2", "gcc -o outfile infile"},
        {"textLabel2_4", "g++ -o outfile infile"},
        {"textLabel3_4_2", "fpc infile"},
        {"aveCB", "均等分值"},
        {"radioButton1_2", "标准输入"},
        {"radioButton2_2", "文件输入"},
        {"methodPB", "浏览"},
        {"scCB", "C"},
        {"scplusCB", "C++"},
        {"spascalCB", "PASCAL"},
    };
    for (const auto &[name, text] : texts)
        QTest::newRow(name) << name << QString::fromUtf8(text);
}

// Reads the generic "text" property, so one row layout serves QLabel and every button class
// without a cast; no show is needed because text does not depend on layout.
void TaskConfigTabTest::texts()
{
    QFETCH(QString, name);
    QFETCH(QString, text);
    TestWindow &w = shared.get(); // the rows only read
    QObject *widget = w.findChild<QWidget *>(name);
    QVERIFY(widget);
    QCOMPARE(widget->property("text").toString(), text);
}

// Also checks the group box title, then the full item list of each of the four combo boxes.
void TaskConfigTabTest::comboItems()
{
    TestWindow w;
    QCOMPARE(w.ui->groupBox2->title(), QStringLiteral("试题配置"));
    QCOMPARE(itemsOf(w.ui->submitCB), (QStringList{"源文件", "答案文件"}));
    // methodCB, stringCB and numCB open with an empty entry, so at index 0 they show nothing
    // chosen; submitCB has no empty entry and starts on its first real choice.
    QCOMPARE(itemsOf(w.ui->methodCB), (QStringList{"", "字符串比较", "整数比较", "浮点数比较", "自定义方式比较"}));
    QCOMPARE(itemsOf(w.ui->stringCB), (QStringList{"", "全文完全直接比较（不过滤）", "多行单字符串（过滤行内空格）",
                                                   "单行单字符串（过滤行内空格）"}));
    QCOMPARE(itemsOf(w.ui->numCB), (QStringList{"", "单行单个数字比较", "单行多个数字比较", "多行单个数字比较",
                                                "多行多个数字比较"}));
    // All four start at index 0 and none is editable, so only the listed entries can be picked.
    for (QComboBox *box : {w.ui->submitCB, w.ui->methodCB, w.ui->stringCB, w.ui->numCB}) {
        QCOMPARE(box->currentIndex(), 0);
        QVERIFY(!box->isEditable());
    }
}

// Pins the state each task-form widget has straight after setupUi, before any task is shown.
void TaskConfigTabTest::initialStates()
{
    TestWindow w;
    QCOMPARE(w.ui->basenameLE->text(), QString());
    QVERIFY(w.ui->aveCB->isChecked());
    // lineEdit12 and radioButton1_2 start disabled, while radioButton2_2 starts checked and
    // methodLE disabled but its browse button enabled.
    QVERIFY(!w.ui->lineEdit12->isEnabled());
    QCOMPARE(w.ui->lineEdit12->text(), QString());
    QVERIFY(!w.ui->radioButton1_2->isEnabled());
    QVERIFY(!w.ui->radioButton1_2->isChecked());
    QVERIFY(w.ui->radioButton2_2->isChecked());
    QVERIFY(!w.ui->methodLE->isEnabled());
    QCOMPARE(w.ui->methodLE->text(), QString());
    QVERIFY(w.ui->methodPB->isEnabled());
    for (QCheckBox *box : {w.ui->scCB, w.ui->scplusCB, w.ui->spascalCB})
        QVERIFY(!box->isChecked());
    // The form leaves these enabled; the page sets them whenever it shows a task.
    for (QWidget *widget : {static_cast<QWidget *>(w.ui->scLE), static_cast<QWidget *>(w.ui->scplusLE),
                            static_cast<QWidget *>(w.ui->spascalLE), static_cast<QWidget *>(w.ui->tscSB),
                            static_cast<QWidget *>(w.ui->spTB)})
        QVERIFY2(widget->isEnabled(), qPrintable(widget->objectName()));
    // And the checker part visible: the page hides it when it is set up.
    for (QWidget *widget : {static_cast<QWidget *>(w.ui->stringCB), static_cast<QWidget *>(w.ui->numCB),
                            static_cast<QWidget *>(w.ui->floatF), static_cast<QWidget *>(w.ui->customF)})
        QVERIFY2(!widget->isHidden(), qPrintable(widget->objectName()));
    // The spin boxes show bare numbers.
    for (QSpinBox *box : w.ui->submanage->findChildren<QSpinBox *>()) {
        QCOMPARE(box->prefix(), QString());
        QCOMPARE(box->suffix(), QString());
        QCOMPARE(box->displayIntegerBase(), 10);
    }
}

// Each row gives a spin box's range, single step and initial value. memlimitSB's range starts at
// -1, the only one below zero; preciseSB runs from 1 to 5.
void TaskConfigTabTest::spinBoxRanges_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("minimum");
    QTest::addColumn<int>("maximum");
    QTest::addColumn<int>("step");
    QTest::addColumn<int>("value");

    QTest::newRow("tscSB") << "tscSB" << 0 << 500 << 10 << 100;
    QTest::newRow("testpointnumSB") << "testpointnumSB" << 0 << 80 << 1 << 10;
    QTest::newRow("timelimitSB") << "timelimitSB" << 0 << 999 << 1 << 1;
    QTest::newRow("memlimitSB") << "memlimitSB" << -1 << 2048 << 1 << 32;
    QTest::newRow("preciseSB") << "preciseSB" << 1 << 5 << 1 << 1;
}

// Checks the start value, one step up and clamping at both ends.
void TaskConfigTabTest::spinBoxRanges()
{
    QFETCH(QString, name);
    QFETCH(int, minimum);
    QFETCH(int, maximum);
    QFETCH(int, step);
    QFETCH(int, value);

    TestWindow w;
    auto *box = w.findChild<QSpinBox *>(name);
    QVERIFY(box);
    QCOMPARE(box->value(), value);
    QCOMPARE(box->text(), QString::number(value));
    box->stepUp();
    // A step up adds the single step unless that passes the maximum: tscSB goes 100 to 110,
    // timelimitSB 1 to 2; std::min keeps the expectation right for a start value near the top.
    QCOMPARE(box->value(), std::min(value + step, maximum));
    // An out-of-range value is clamped, not refused: memlimitSB set to 2049 reads 2048, set to -2
    // reads -1.
    box->setValue(maximum + 1);
    QCOMPARE(box->value(), maximum);
    box->setValue(minimum - 1);
    QCOMPARE(box->value(), minimum);
    // Stepping down at the minimum stays at the minimum, so the boxes do not wrap around to the
    // maximum.
    box->stepDown();
    QCOMPARE(box->value(), minimum);
}

// Checks the layout as relations between geometries, not exact positions, so small moves of a
// widget pass as long as order and alignment hold.
void TaskConfigTabTest::rows()
{
    TestWindow w;
    const auto top = [](const QWidget *widget) { return widget->geometry().top(); };
    const auto middle = [](const QWidget *widget) { return widget->geometry().center().y(); };

    // The rows from top to bottom, the four lines between their groups.
    const QList<QWidget *> column = {w.ui->basenameLE, w.ui->line2,    w.ui->tscSB,     w.ui->spTB,
                                     w.ui->line2_2,    w.ui->lineEdit12, w.ui->timelimitSB, w.ui->line2_2_2,
                                     w.ui->methodCB,   w.ui->line2_2_3, w.ui->textLabel1_2, w.ui->scCB,
                                     w.ui->scplusCB,   w.ui->spascalCB};
    // Each listed widget starts below the previous one's bottom, with 3 px of overlap tolerated: a
    // bottom at 50 lets the next top be 47 but not 46.
    for (int i = 1; i < column.size(); ++i)
        QVERIFY2(top(column[i]) > column[i - 1]->geometry().bottom() - 4, qPrintable(column[i]->objectName()));
    // The four separators are horizontal sunken lines.
    for (QFrame *line : {w.ui->line2, w.ui->line2_2, w.ui->line2_2_2, w.ui->line2_2_3}) {
        QCOMPARE(line->frameShape(), QFrame::HLine);
        QCOMPARE(line->frameShadow(), QFrame::Sunken);
    }

    // Captions stand left of the widget they name, on its row; further right the second pair.
    const QList<QPair<QWidget *, QWidget *>> pairs = {
        {w.ui->textLabel5_2_3, w.ui->basenameLE},   {w.ui->basenameLE, w.ui->textLabel5_2_2_3_2_2},
        {w.ui->textLabel5_2_2_3_2_2, w.ui->submitCB}, {w.ui->textLabel1_6, w.ui->tscSB},
        {w.ui->tscSB, w.ui->aveCB},                 {w.ui->aveCB, w.ui->textLabel6_2_2},
        {w.ui->textLabel6_2_2, w.ui->testpointnumSB}, {w.ui->textLabel3, w.ui->lineEdit12},
        {w.ui->lineEdit12, w.ui->radioButton1_2},   {w.ui->textLabel15_4, w.ui->timelimitSB},
        {w.ui->timelimitSB, w.ui->textLabel18_3},   {w.ui->textLabel18_3, w.ui->textLabel1_8},
        {w.ui->textLabel1_8, w.ui->memlimitSB},     {w.ui->memlimitSB, w.ui->textLabel2_2},
        {w.ui->textLabel2_2, w.ui->radioButton2_2}, {w.ui->textLabel9, w.ui->methodCB},
        {w.ui->methodCB, w.ui->stringCB},           {w.ui->textLabel1_2, w.ui->textLabel5_2_2_3_2_2_2_2_2},
        {w.ui->textLabel5_2_2_3_2_2_2_2_2, w.ui->textLabel1_2_3_2},
        {w.ui->scCB, w.ui->textLabel1_7_2},         {w.ui->textLabel1_7_2, w.ui->scLE},
        {w.ui->scplusCB, w.ui->textLabel2_4},       {w.ui->textLabel2_4, w.ui->scplusLE},
        {w.ui->spascalCB, w.ui->textLabel3_4_2},    {w.ui->textLabel3_4_2, w.ui->spascalLE}};
    // For each pair the left widget ends strictly before the right one begins, and their vertical
    // centres differ by at most 4 px, so they read as one row.
    for (const auto &[left, right] : pairs) {
        const QString what = left->objectName() + " | " + right->objectName();
        QVERIFY2(left->geometry().right() < right->geometry().left(), qPrintable(what));
        QVERIFY2(qAbs(middle(left) - middle(right)) <= 4, qPrintable(what));
    }
    // The two input radio buttons form one column, radioButton1_2 above radioButton2_2.
    QCOMPARE(w.ui->radioButton2_2->x(), w.ui->radioButton1_2->x());
    QVERIFY(top(w.ui->radioButton2_2) > w.ui->radioButton1_2->geometry().bottom());

    // The sub-choices and the custom frame share one place; the precision frame lies just below.
    QCOMPARE(w.ui->numCB->pos(), w.ui->stringCB->pos());
    // stringCB, numCB and customF all occupy the same spot, so which one is visible decides what
    // the user sees there.
    QCOMPARE(w.ui->customF->pos(), w.ui->stringCB->pos());
    QCOMPARE(w.ui->floatF->x(), w.ui->stringCB->x());
    // floatF must fit between stringCB and the last separator line.
    QVERIFY(top(w.ui->floatF) > w.ui->stringCB->geometry().bottom());
    QVERIFY(top(w.ui->floatF) < w.ui->line2_2_3->geometry().top());
    QVERIFY(w.ui->textLabel1_5_3->geometry().right() < w.ui->preciseSB->x());
    QVERIFY(w.ui->preciseSB->geometry().right() < w.ui->textLabel2_2_2->x());
    // methodLE may touch methodPB by one pixel: a line edit at x 0 with width 160 has right 159,
    // so methodPB may start at 159.
    QVERIFY(w.ui->methodLE->geometry().right() < w.ui->methodPB->x() + 1);

    // Nothing is cut off: every widget lies inside its parent.
    for (QWidget *widget : w.ui->infoWS->findChildren<QWidget *>()) {
        // Skips unnamed widgets, Qt's internal "qt_" children such as a spin box's own line edit,
        // and the stack's pages, whose geometry the stack itself sets.
        if (widget->objectName().isEmpty() || widget->objectName().startsWith(QLatin1String("qt_")) ||
            widget->parentWidget() == w.ui->infoWS)
            continue;
        // Each widget's geometry must lie within its parent's rect, so no part of it is clipped.
        QVERIFY2(widget->parentWidget()->rect().contains(widget->geometry()), qPrintable(widget->objectName()));
    }
    QVERIFY(w.ui->groupBox2->rect().contains(w.ui->infoWS->geometry()));
    // The task list sits at the tab's left edge, wholly left of the group box.
    QVERIFY(w.ui->proLV->geometry().right() < w.ui->groupBox2->x());
    QCOMPARE(w.ui->proLV->x(), 0);
}

// Ten mark cells of 10 each give tscSB's total of 100, and the ten columns match testpointnumSB's
// initial 10.
void TaskConfigTabTest::marksTable()
{
    TestWindow w;
    QTableWidget *table = w.ui->spTB;
    QCOMPARE(table->rowCount(), 1);
    QCOMPARE(table->columnCount(), 10);
    QCOMPARE(headerTexts(table, Qt::Horizontal), (QStringList{"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"}));
    QCOMPARE(headerTexts(table, Qt::Vertical), QStringList{"分值"});
    for (int column = 0; column < 10; ++column) {
        QCOMPARE(table->item(0, column)->text(), QStringLiteral("10"));
        QCOMPARE(table->horizontalHeaderItem(column)->font().pointSize(), 10);
    }
    QCOMPARE(w.ui->tscSB->value(), 100);
    QCOMPARE(w.ui->testpointnumSB->value(), 10);
    QCOMPARE(table->font().pointSize(), 10);
    // Only a double click opens an editor; typing and F2 must not, which the next test checks with
    // real input.
    QCOMPARE(table->editTriggers(), QAbstractItemView::DoubleClicked);
    QCOMPARE(table->selectionMode(), QAbstractItemView::NoSelection);
    QVERIFY(!table->isSortingEnabled());
    QCOMPARE(table->layoutDirection(), Qt::LeftToRight);
    QCOMPARE(table->horizontalHeader()->defaultSectionSize(), 25);
    QCOMPARE(table->horizontalHeader()->minimumSectionSize(), 10);
    QCOMPARE(table->verticalHeader()->defaultSectionSize(), 35);
    QCOMPARE(table->verticalHeader()->minimumSectionSize(), 20);
}

// Drives the marks table with real mouse and key events to show that only a double click edits a
// cell.
void TaskConfigTabTest::marksTableEditsOnDoubleClickOnly()
{
    TestWindow w;
    // The main stack goes to page 0 and infoWS from its blank page to the form, so spTB is visible
    // and can receive clicks.
    w.ui->stackedWidget->setCurrentIndex(0);
    w.ui->infoWS->setCurrentIndex(0);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QTableWidget *table = w.ui->spTB;
    // Centre of the fourth cell in viewport coordinates, the coordinates the mouse events use.
    const QPoint cell = table->visualRect(table->model()->index(0, 3)).center();
    // A click, a typed key and F2 each would open an editor under other triggers; here none may,
    // and the cell must keep 10.
    QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, cell);
    QTest::keyClicks(table, "5");
    QTest::keyClick(table, Qt::Key_F2);
    // An open cell editor shows up as a QLineEdit child of the viewport, so finding none means no
    // edit started.
    QVERIFY(!table->viewport()->findChild<QLineEdit *>());
    QCOMPARE(table->item(0, 3)->text(), QStringLiteral("10"));
    QTest::mouseDClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, cell);
    auto *editor = table->viewport()->findChild<QLineEdit *>();
    QVERIFY(editor);
    QVERIFY(editor->isVisible());
}

// The day table starts empty and read-only, with seven column headers and its row header hidden.
void TaskConfigTabTest::dayTable()
{
    TestWindow w;
    QTableWidget *table = w.ui->dayTB;
    QCOMPARE(headerTexts(table, Qt::Horizontal),
             (QStringList{"程序名", "运行参数", "提交方式", "分值", "测试点", "时限", "插件类型"}));
    QCOMPARE(table->rowCount(), 0);
    QCOMPARE(table->editTriggers(), QAbstractItemView::NoEditTriggers);
    QCOMPARE(table->selectionMode(), QAbstractItemView::NoSelection);
    QVERIFY(table->alternatingRowColors());
    QVERIFY(table->showGrid());
    QVERIFY(table->hasAutoScroll());
    QCOMPARE(table->horizontalHeader()->defaultSectionSize(), 75);
    QCOMPARE(table->horizontalHeader()->minimumSectionSize(), 45);
    QVERIFY(table->verticalHeader()->isHidden());
    QCOMPARE(table->verticalHeader()->defaultSectionSize(), 30);
    QCOMPARE(table->verticalHeader()->minimumSectionSize(), 20);
}

// With a custom context menu policy, a right click emits customContextMenuRequested instead of
// showing a default menu.
void TaskConfigTabTest::tree()
{
    TestWindow w;
    QTreeWidget *tree = w.ui->proLV;
    QCOMPARE(tree->columnCount(), 1);
    QCOMPARE(tree->headerItem()->text(0), QStringLiteral("试题列表"));
    QCOMPARE(tree->headerItem()->font(0).pointSize(), 10);
    QCOMPARE(tree->contextMenuPolicy(), Qt::CustomContextMenu);
    QVERIFY(tree->alternatingRowColors());
    QVERIFY(tree->itemsExpandable());
    QCOMPARE(tree->topLevelItemCount(), 0);
}

// Checks the colours and frame looks the form sets on the checker combos, both tables and the two
// sub-frames.
void TaskConfigTabTest::appearance()
{
    TestWindow w;
    const QColor blue(0, 0, 255);
    for (QComboBox *box : {w.ui->methodCB, w.ui->stringCB, w.ui->numCB}) {
        // All three colour groups are checked, so the blue text holds while the window is inactive
        // and while a box is disabled.
        for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
            QCOMPARE(box->palette().color(group, QPalette::ButtonText), blue);
            QCOMPARE(box->palette().color(group, QPalette::Text), blue);
        }
    }
    // submitCB keeps the default text colour, so the blue is set per box, not for the whole form.
    QVERIFY(w.ui->submitCB->palette().color(QPalette::ButtonText) != blue);
    const QColor grey(239, 235, 231);
    for (QTableWidget *table : {w.ui->spTB, w.ui->dayTB})
        for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
            QCOMPARE(table->palette().color(group, QPalette::Window), grey);

    // Each style sheet is compared character for character, its line breaks included.
    QCOMPARE(w.ui->floatF->styleSheet(), QStringLiteral("#floatF{\nborder:0px;\n}"));
    QCOMPARE(w.ui->customF->styleSheet(), QStringLiteral("#customF{\nborder:0px\n}"));
    for (QFrame *frame : {w.ui->floatF, w.ui->customF}) {
        QCOMPARE(frame->frameShape(), QFrame::StyledPanel);
        QCOMPARE(frame->frameShadow(), QFrame::Raised);
        QCOMPARE(frame->lineWidth(), 0);
    }
    QCOMPARE(w.ui->textLabel9->frameShape(), QFrame::NoFrame);
}

// Shows the page first so clicks reach the check boxes and aveCB.
void TaskConfigTabTest::formConnections()
{
    // The form's own connections follow clicks, before any page is set up.
    TestWindow w;
    w.ui->stackedWidget->setCurrentIndex(0);
    w.ui->infoWS->setCurrentIndex(0);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));

    // aveCB starts checked; unchecking disables tscSB and enables spTB, and checking again swaps
    // them back, so the two are never enabled together after a click.
    QTest::mouseClick(w.ui->aveCB, Qt::LeftButton);
    QVERIFY(!w.ui->aveCB->isChecked());
    QVERIFY(!w.ui->tscSB->isEnabled());
    QVERIFY(w.ui->spTB->isEnabled());
    QTest::mouseClick(w.ui->aveCB, Qt::LeftButton);
    QVERIFY(w.ui->tscSB->isEnabled());
    QVERIFY(!w.ui->spTB->isEnabled());

    for (const auto &[box, edit] : {qMakePair(w.ui->scCB, w.ui->scLE), qMakePair(w.ui->scplusCB, w.ui->scplusLE),
                                    qMakePair(w.ui->spascalCB, w.ui->spascalLE)}) {
        // Clicks at x 8, half-way down the box, at its left end where the indicator is drawn.
        const QPoint indicator(8, box->height() / 2);
        QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, indicator);
        QVERIFY(box->isChecked());
        QVERIFY(edit->isEnabled());
        QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, indicator);
        QVERIFY(!edit->isEnabled());
        // Code that sets the box reaches nothing.
        box->setChecked(true);
        QVERIFY(!edit->isEnabled());
        box->setChecked(false);
    }
    // The same holds for aveCB: unchecking it from code leaves tscSB enabled.
    w.ui->aveCB->setChecked(false);
    QVERIFY(w.ui->tscSB->isEnabled());
}

// QTEST_MAIN supplies main, which creates the application object and runs every slot of
// TaskConfigTabTest.
QTEST_MAIN(TaskConfigTabTest)
#include "tst_taskconfigtab.moc"
