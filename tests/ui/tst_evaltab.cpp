// The evaluation tab of the main window's form as setupUi builds it: its widgets in their order with
// classes, texts, sizes and initial states, the player table, the arrangement and the colours.

#include "testwindow.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QtTest>

namespace {

// Builds TestWindow instances and checks the evaluation tab page playermanage of the form. It
// covers the page's direct children by name and class in order, the fixed sizes once shown, texts,
// initial states, the player table's setup and behaviour, the relative placement of widgets, and
// palette colours. Most tests build a fresh TestWindow. sizes() reads the one held by the
// RowsWindow member across its data rows. The tests that measure geometry first select stacked
// page 0 and tab 1 and show the window, so the layouts have placed the widgets before anything is
// measured.
const QList<QPair<const char *, const char *>> members = {
    {"playermanage", "QWidget"},       {"textLabel1_6_3_2", "QLabel"},    {"textLabel1_6_4_2", "QLabel"},
    {"evalB", "QProgressBar"},         {"textLabel1_3", "QLabel"},        {"fevalTL", "QLabel"},
    {"textLabel1_6_4_2_2_2", "QLabel"}, {"tevalTL", "QLabel"},            {"mselectallPB", "QPushButton"},
    {"findCB", "QComboBox"},           {"textLabel1_5", "QLabel"},        {"findPB", "QPushButton"},
    {"findLE", "QLineEdit"},           {"pixmapLabel1", "QLabel"},        {"textLabel4_2", "QLabel"},
    {"showallPB", "QPushButton"},      {"addplayerPB", "QPushButton"},    {"importplayerPB", "QPushButton"},
    {"exportplayerPB", "QPushButton"}, {"evalselectedPB", "QPushButton"}, {"delplayerPB", "QPushButton"},
    {"downdirPB", "QPushButton"},      {"evaldaySB", "QSpinBox"},         {"manageTB", "QTableWidget"},
};

// findChild searches recursively by default, so this finds the named widget anywhere under the
// page, not only among its direct children.
QWidget *widgetOf(TestWindow &w, const char *name)
{
    return w.ui->playermanage->findChild<QWidget *>(QLatin1String(name));
}

} // namespace

class EvalTabTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void membersInOrder();
    void sizes_data();
    void sizes();
    void texts();
    void initialStates();
    void playerTable();
    void arrangement();
    void appearance();

private:
    // Holds the window that sizes() reuses across its rows.
    RowsWindow shared;
};

// QtTest calls init() before every test function and every data row, so shared is consulted here
// each time.
void EvalTabTest::init()
{
    shared.dropUnlessStillItsFunction();
}

void EvalTabTest::membersInOrder()
{
    TestWindow w;
    // found is seeded with the page itself, matching the first entry of members. Only the page's
    // direct children are appended after it.
    QStringList expected, found{QStringLiteral("playermanage:QWidget")};
    for (const auto &member : members)
        expected << QString::fromLatin1(member.first) + ':' + member.second;
    for (QWidget *child : w.ui->playermanage->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly)) {
        // Qt adds its own internal children named with a qt_ prefix; these are skipped so that
        // only the form's widgets are compared.
        if (!child->objectName().startsWith(QLatin1String("qt_")))
            found << child->objectName() + ':' + child->metaObject()->className();
    }
    QCOMPARE(found, expected);
    QCOMPARE(w.ui->tabWidget->widget(1), w.ui->playermanage);
    QCOMPARE(w.ui->tabWidget->tabText(1), QStringLiteral("试题评测"));
}

void EvalTabTest::sizes_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QSize>("size");
    const QList<QPair<const char *, QSize>> sizes = {
        {"evaldaySB", {55, 23}},      {"findCB", {85, 27}},       {"findLE", {121, 22}},       {"findPB", {40, 40}},
        {"showallPB", {81, 31}},      {"pixmapLabel1", {25, 25}}, {"manageTB", {632, 400}},    {"mselectallPB", {80, 30}},
        {"addplayerPB", {80, 30}},    {"delplayerPB", {80, 30}},  {"downdirPB", {80, 29}},     {"importplayerPB", {80, 30}},
        {"exportplayerPB", {80, 30}}, {"evalselectedPB", {101, 29}}, {"evalB", {290, 23}},     {"fevalTL", {45, 18}},
        {"tevalTL", {45, 18}}};
    for (const auto &[name, size] : sizes)
        QTest::newRow(name) << name << size;
}

void EvalTabTest::sizes()
{
    QFETCH(QString, name);
    QFETCH(QSize, size);
    TestWindow &w = shared.get(); // the rows only read
    // Page 0 and tab 1 make the evaluation tab the visible one. Without showing it, widgets would
    // keep sizes that no layout has applied.
    w.ui->stackedWidget->setCurrentIndex(0);
    w.ui->tabWidget->setCurrentIndex(1);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QWidget *widget = w.ui->playermanage->findChild<QWidget *>(name);
    QVERIFY(widget);
    QCOMPARE(widget->size(), size);
}

void EvalTabTest::texts()
{
    TestWindow w;
    const QList<QPair<const char *, const char *>> texts = {
        {"textLabel1_6_3_2", "评测第"}, {"textLabel1_6_4_2", "场"},     {"textLabel1_5", "列中含"},
        {"textLabel4_2", "选手列表:"},  {"textLabel1_3", "已评测"},    {"textLabel1_6_4_2_2_2", "/"},
        {"fevalTL", "0"},              {"tevalTL", "0"},              {"showallPB", "显示全部"},
        {"mselectallPB", "全选"},      {"addplayerPB", "添加选手"},   {"delplayerPB", "删除选手"},
        {"downdirPB", "下载目录"},     {"importplayerPB", "导入名单"}, {"exportplayerPB", "导出名单"},
        {"evalselectedPB", "评测选定选手"}, {"findPB", ""},           {"pixmapLabel1", ""}};
    // Reading through the "text" property covers labels and buttons alike. findPB and pixmapLabel1
    // are expected to have empty text.
    for (const auto &[name, text] : texts)
        QCOMPARE(widgetOf(w, name)->property("text").toString(), QString::fromUtf8(text));
    QStringList items;
    for (int i = 0; i < w.ui->findCB->count(); ++i)
        items << w.ui->findCB->itemText(i);
    QCOMPARE(items, (QStringList{"姓名", "所属", "编号"}));
    QCOMPARE(w.ui->findCB->currentIndex(), 0);
}

void EvalTabTest::initialStates()
{
    TestWindow w;
    QCOMPARE(w.ui->evaldaySB->minimum(), 0);
    // With a range of 0..0, stepUp() has nowhere to go and the value stays 0.
    QCOMPARE(w.ui->evaldaySB->maximum(), 0);
    QCOMPARE(w.ui->evaldaySB->value(), 0);
    w.ui->evaldaySB->stepUp();
    QCOMPARE(w.ui->evaldaySB->value(), 0);
    QCOMPARE(w.ui->findLE->text(), QString());
    QCOMPARE(w.ui->evalB->minimum(), 0);
    QCOMPARE(w.ui->evalB->maximum(), 100);
    // A QProgressBar starts in its reset state, with value -1, one below the minimum.
    QCOMPARE(w.ui->evalB->value(), -1); // no progress shown
    for (QLabel *counter : {w.ui->fevalTL, w.ui->tevalTL})
        QCOMPARE(counter->alignment(), Qt::AlignCenter);
    QCOMPARE(w.ui->findPB->styleSheet(), QStringLiteral("#findPB{\nbackground-image:url(:/find.png)\n}"));
    QVERIFY(w.ui->pixmapLabel1->hasScaledContents());
    // Scaled contents are set, but no pixmap is loaded yet.
    QVERIFY(w.ui->pixmapLabel1->pixmap(Qt::ReturnByValue).isNull());
    // The form connects nothing on this tab: a click changes nothing before the page is set up.
    QTest::mouseClick(w.ui->mselectallPB, Qt::LeftButton);
    QCOMPARE(w.ui->mselectallPB->text(), QStringLiteral("全选"));
}

void EvalTabTest::playerTable()
{
    TestWindow w;
    QTableWidget *table = w.ui->manageTB;
    QStringList headers;
    for (int i = 0; i < table->columnCount(); ++i)
        headers << table->horizontalHeaderItem(i)->text();
    QCOMPARE(headers, (QStringList{"姓名", "所属", "编号", "评测状态", "总分"}));
    QCOMPARE(table->rowCount(), 0);
    QCOMPARE(table->toolTip(), QStringLiteral("双击查看选手源代码"));
    QCOMPARE(table->editTriggers(), QAbstractItemView::NoEditTriggers);
    QCOMPARE(table->selectionMode(), QAbstractItemView::SingleSelection);
    QCOMPARE(table->selectionBehavior(), QAbstractItemView::SelectRows);
    QVERIFY(table->isSortingEnabled());
    QCOMPARE(table->horizontalHeader()->sortIndicatorSection(), 0);
    QCOMPARE(table->horizontalHeader()->sortIndicatorOrder(), Qt::DescendingOrder);
    // The headers sort on column 0, descending, before any rows exist.
    QCOMPARE(table->horizontalHeader()->defaultSectionSize(), 126);

    // Whole rows, one at a time, and no cell opens an editor.
    table->setSortingEnabled(false);
    table->setRowCount(2);
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 5; ++c)
            table->setItem(r, c, new QTableWidgetItem(QStringLiteral("x")));
    w.ui->stackedWidget->setCurrentIndex(0);
    w.ui->tabWidget->setCurrentIndex(1);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    const QPoint cell = table->visualRect(table->model()->index(0, 2)).center();
    QTest::mouseDClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, cell);
    // NoEditTriggers means a double-click opens no QLineEdit editor in the viewport, yet it still
    // selects the row.
    QVERIFY(!table->viewport()->findChild<QLineEdit *>());
    QCOMPARE(table->selectionModel()->selectedRows().size(), 1);
    QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::ControlModifier,
                      table->visualRect(table->model()->index(1, 1)).center());
    // Under SingleSelection, a Ctrl+click on row 1 replaces the selection rather than adding to
    // it, so there is still one row and it is row 1.
    QCOMPARE(table->selectionModel()->selectedRows().size(), 1);
    QCOMPARE(table->selectionModel()->selectedRows().first().row(), 1);
}

void EvalTabTest::arrangement()
{
    TestWindow w;
    w.ui->stackedWidget->setCurrentIndex(0);
    w.ui->tabWidget->setCurrentIndex(1);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // middle gives the vertical centre of a widget. leftOf requires a gap, so widgets whose edges
    // touch or overlap do not count as being in order.
    const auto middle = [](const QWidget *widget) { return widget->geometry().center().y(); };
    const auto leftOf = [](const QWidget *a, const QWidget *b) { return a->geometry().right() < b->x(); };

    // The top row reads from left to right, all on one line.
    const QList<QWidget *> top = {w.ui->textLabel1_6_3_2, w.ui->evaldaySB, w.ui->textLabel1_6_4_2, w.ui->findCB,
                                  w.ui->textLabel1_5,     w.ui->findLE,    w.ui->findPB,         w.ui->showallPB};
    for (int i = 1; i < top.size(); ++i) {
        QVERIFY2(leftOf(top[i - 1], top[i]), qPrintable(top[i]->objectName()));
        // Vertical centres may differ by up to 4 pixels and still count as one line.
        QVERIFY2(qAbs(middle(top[i]) - middle(top[0])) <= 4, qPrintable(top[i]->objectName()));
    }
    // Then the caption, the table, and the bottom row.
    QVERIFY(w.ui->pixmapLabel1->y() > w.ui->evaldaySB->geometry().bottom());
    QVERIFY(leftOf(w.ui->pixmapLabel1, w.ui->textLabel4_2));
    QVERIFY(w.ui->manageTB->y() > w.ui->textLabel4_2->geometry().bottom());
    const QList<QWidget *> bottom = {w.ui->evalselectedPB, w.ui->evalB, w.ui->textLabel1_3, w.ui->fevalTL,
                                     w.ui->textLabel1_6_4_2_2_2, w.ui->tevalTL};
    for (int i = 0; i < bottom.size(); ++i) {
        QVERIFY2(bottom[i]->y() > w.ui->manageTB->geometry().bottom(), qPrintable(bottom[i]->objectName()));
        QVERIFY2(qAbs(middle(bottom[i]) - middle(bottom[0])) <= 4, qPrintable(bottom[i]->objectName()));
        if (i > 0)
            QVERIFY2(leftOf(bottom[i - 1], bottom[i]), qPrintable(bottom[i]->objectName()));
    }
    // The button column right of the table: four at its top, two at its bottom.
    const QList<QWidget *> column = {w.ui->mselectallPB, w.ui->addplayerPB, w.ui->delplayerPB, w.ui->downdirPB,
                                     w.ui->importplayerPB, w.ui->exportplayerPB};
    // The column spans the table's height exactly: its first button is level with the table's top,
    // and its last button ends at the table's bottom.
    QCOMPARE(w.ui->mselectallPB->y(), w.ui->manageTB->y());
    QCOMPARE(w.ui->exportplayerPB->geometry().bottom(), w.ui->manageTB->geometry().bottom());
    for (int i = 0; i < column.size(); ++i) {
        QVERIFY(leftOf(w.ui->manageTB, column[i]));
        QCOMPARE(column[i]->x(), column[0]->x());
        if (i > 0)
            QVERIFY(column[i]->y() > column[i - 1]->geometry().bottom());
    }
    // A gap of more than 100 pixels between downdirPB and importplayerPB separates the top four
    // buttons from the bottom two.
    QVERIFY(w.ui->importplayerPB->y() - w.ui->downdirPB->geometry().bottom() > 100);
    // Nothing is cut off.
    for (const auto &member : members.mid(1))
        QVERIFY2(w.ui->playermanage->rect().contains(widgetOf(w, member.first)->geometry()), member.first);
}

void EvalTabTest::appearance()
{
    TestWindow w;
    const QColor dark(0, 0, 127), blue(0, 0, 255);
    const auto groups = {QPalette::Active, QPalette::Inactive, QPalette::Disabled};
    // The same colours are required in the active, inactive and disabled groups, so the buttons
    // look alike whether the window has focus or is disabled.
    for (const QPalette::ColorGroup group : groups) {
        const QPalette select = w.ui->mselectallPB->palette();
        QCOMPARE(select.color(group, QPalette::ButtonText), dark);
        QCOMPARE(select.color(group, QPalette::WindowText), blue);
        QCOMPARE(select.color(group, QPalette::Highlight), QColor(68, 100, 172));
        for (QPushButton *button : {w.ui->addplayerPB, w.ui->importplayerPB, w.ui->exportplayerPB, w.ui->evalselectedPB})
            QCOMPARE(button->palette().color(group, QPalette::ButtonText), dark);
        QCOMPARE(w.ui->delplayerPB->palette().color(group, QPalette::ButtonText), blue);
        QCOMPARE(w.ui->manageTB->palette().color(group, QPalette::Window), QColor(239, 235, 231));
    }
    // showallPB keeps a ButtonText different from the dark colour given to its neighbours.
    QVERIFY(w.ui->showallPB->palette().color(QPalette::ButtonText) != dark);
}

QTEST_MAIN(EvalTabTest)
#include "tst_evaltab.moc"
