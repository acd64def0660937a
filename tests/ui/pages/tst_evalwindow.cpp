// The evaluation page's player table and player management: task columns of the chosen day, regions,
// ticking, finding, adding, deleting, importing and exporting players, the score cells, and the two
// dialogs the page opens: the program viewer and the download dialog.

#include "evalfixture.h"

#include "../logins.h"

#include "centre.h"
#include "getfile.h"
#include "viewresultdialog.h"

#include "model/contestpaths.h"
#include "stats/mystat.h"

#include <QComboBox>
#include <QHeaderView>
#include <QScrollBar>
#include <QTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>

#include <algorithm>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

using namespace evalfixture;
using namespace pagefixture;

namespace {

// Three players whose ids mix upper- and lower-case region codes; many tests below share them.
const Players threePlayers = {{QStringLiteral("bj-07"), QStringLiteral("张三")},
                              {QStringLiteral("HE-02"), QStringLiteral("李四")},
                              {QStringLiteral("gd-015"), QStringLiteral("王五")}};

// Clicks through QTest mouse events, so the press and release go through the button's own event
// handling rather than a direct call of click().
void clickButton(QPushButton *button)
{
    QTest::mouseClick(button, Qt::LeftButton);
}

void doubleClickCell(QTableWidget *table, int row, int column)
{
    // The point clicked is the centre of the cell's visual rectangle in viewport coordinates, so
    // the cell must be in view.
    const QRect rect = table->visualRect(table->model()->index(row, column));
    // A single click precedes the double click as a user's would; on the name column that first
    // click ticks the row, which doubleClickShowsThatRowsPrograms undoes afterwards.
    QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, rect.center());
    QTest::mouseDClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, rect.center());
}

// What a modal dialog showed when it came up: its class, where it stood against the window, and the
// viewer's id and text.
struct OpenedDialog
{
    QString className;
    QWidget *parent = nullptr;
    // True when the dialog's top-left equals the position centred on the window.
    bool centred = false;
    QString id;
    QString text;
};

// Returns a ModalDriver handler that records what the dialog showed and then closes it, through
// its cancelPB button when it has one and through reject otherwise.
ModalDriver::Handler recordAndClose(QWidget *window, QList<OpenedDialog> *opened)
{
    return [window, opened](QWidget *dialog) {
        OpenedDialog seen;
        // The class name comes from the meta-object, so it is the dialog's most derived class,
        // such as ViewResultDialog or GetFile.
        seen.className = QString::fromLatin1(dialog->metaObject()->className());
        seen.parent = dialog->parentWidget();
        // Centred means the exact pixel position that centredTopLeft computes from the window's
        // position and size and the dialog's own size.
        seen.centred = dialog->pos() == centredTopLeft(window->pos(), window->size(), dialog->size());
        // idTL and showTE are looked up by object name; a dialog without them leaves id and text
        // empty.
        if (auto *id = dialog->findChild<QLineEdit *>(QStringLiteral("idTL")))
            seen.id = id->text();
        if (auto *text = dialog->findChild<QTextEdit *>(QStringLiteral("showTE")))
            seen.text = text->toPlainText();
        opened->append(seen);
        if (auto *exit = dialog->findChild<QPushButton *>(QStringLiteral("cancelPB")))
            exit->click();
        else
            qobject_cast<QDialog *>(dialog)->reject();
    };
}

// What the player table shows: headers, cells, ticks, the kind of each value, the status pictures,
// the column widths and the sort indicator.
struct TableLook
{
    QStringList headers;
    QStringList rows;
    QList<bool> ticks;
    QStringList types;
    QList<bool> statusPictures;
    QList<int> widths;
    // -1 stands for no sort indicator.
    int sortColumn = -1;
    Qt::SortOrder sortOrder = Qt::AscendingOrder;
};

// Gathers every part of the table's look into one value, so two states can be compared field by
// field.
TableLook lookOf(QTableWidget *table)
{
    QApplication::processEvents(); // the columns fit their contents once the events are through
    TableLook look;
    look.headers = headers(table);
    look.rows = rows(table);
    for (int r = 0; r < table->rowCount(); ++r) {
        look.ticks << ticked(table, r);
        // Whether the status cell shows the picture that goes with 未测评 in
        // taskColumnsOfTheChosenDay.
        look.statusPictures << showsPicture(table->item(r, 3), ":/uncheck.png");
        QStringList types;
        for (int c = 0; c < table->columnCount(); ++c)
            types << (table->item(r, c) ? table->item(r, c)->data(Qt::DisplayRole).typeName() : "(none)");
        look.types << types.join(QLatin1Char('|'));
    }
    // Widths are compared too, so a rebuilt table must size its columns as a fresh one does.
    for (int c = 0; c < table->columnCount(); ++c)
        look.widths << table->horizontalHeader()->sectionSize(c);
    look.sortColumn = table->horizontalHeader()->sortIndicatorSection();
    look.sortOrder = table->horizontalHeader()->sortIndicatorOrder();
    return look;
}

// Sixty players of several regions, results of every third on days 1 and 2; the ticked ones are bj-*.
const int ManyPlayers = 60;

Players manyPlayers()
{
    const QStringList codes{"bj", "SH", "gd", "ZJ", "he"};
    const QString names = QStringLiteral("王李张刘陈杨黄赵吴周");
    Players players;
    // Player p gets code p mod 5 and number p, and a two-character name from characters p mod 10
    // and p/10 mod 10; p = 23 gives id ZJ-23 and characters 3 and 2 of names.
    for (int p = 0; p < ManyPlayers; ++p)
        players.append({QStringLiteral("%1-%2").arg(codes.at(p % codes.size())).arg(p),
                        QString(names.at(p % names.size())) + names.at(p / names.size() % names.size())});
    return players;
}

// Day 1: A and a task with a long name; day 2: X; day 3: no task.
CSetupInfo *manyPlayersContest(const QString &home)
{
    const Players players = manyPlayers();
    // Every third player gets result files for days 1 and 2, so the score cells differ between
    // players.
    for (int p = 0; p < players.size(); p += 3) {
        const QString &id = players.at(p).first;
        // A failing QVERIFY returns only from this lambda, and the loop goes on with the next
        // player.
        const auto write = [&](int day, const QByteArray &text) {
            QVERIFY(QDir().mkpath(contestpaths::resultDayDir(home, day, id)));
            QVERIFY(writeFile(contestpaths::resultFile(home, day, id), text));
        };
        // The A score on day 1 follows p mod 11 and the X score on day 2 follows p mod 7, so
        // totals repeat and a sort by them has ties; player 12 writes 1 and 5.
        write(1, "{A 0 ok\n101 " + QByteArray::number(p % 11) + " 0.1 r\n}102 0\n{averyverylongtaskname 0 ok\n101 10 0.1 r\n}102 0\n");
        write(2, "{X 0 ok\n101 " + QByteArray::number(p % 7) + " 0.1 r\n}102 0\n");
    }
    // Day 3 has no task, giving a chosen day with only the fixed columns.
    return makeContest(home, {{{"A", SOURCE, {100}}, {"averyverylongtaskname", SOURCE, {1}}}, {{"X", SOURCE, {999}}}, {}},
                       &players);
}

void tickRegion(QTableWidget *table, const QString &prefix)
{
    for (int r = 0; r < table->rowCount(); ++r) {
        // The prefix is matched case-sensitively against the id column, so "bj-" ticks only the
        // bj-* rows.
        if (cell(table, r, 2).startsWith(prefix)) {
            // clickCell clicks at the cell's on-screen place, so rows below the view are scrolled
            // to first.
            table->scrollToItem(table->item(r, 0));
            clickCell(table, r, 0);
        }
    }
    // Back to the top so that every window compared starts from the same scroll position.
    table->scrollToTop();
}

} // namespace

class EvalWindowTest : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void taskColumnsOfTheChosenDay();
    void playersWithoutDays();
    void enteringTheTabPicksUpTaskChanges();
    void regions_data();
    void regions();
    void tickingOncePerClick();
    void selectAllAndNewRows();
    void find_data();
    void find();
    void addPlayer();
    void addRefusesDuplicateOrUnusableIds_data();
    void addRefusesDuplicateOrUnusableIds();
    void deleteRemovesTheExactId();
    void exportAndImportBackByteForByte();
    void exportOfNothing();
    void playerFilesChosenFromTheHome_data();
    void playerFilesChosenFromTheHome();
    void importOnASortedTableKeepsRowsWhole();
    void importSkipsUnusableIds();
    void unreadableImportChangesNothing();
    void emptyImportEmptiesTheList();
    void scoreCellsAreIntegers();
    void dayChangesShowWhatChoosingTheDayFirstShows();
    void dayChangeKeepsTheCurrentRowAndTheView();
    void sortingByAColumnThatGoesEndsWithIt();
    void secondContestWiresOnce();
    void doubleClickShowsThatRowsPrograms_data();
    void doubleClickShowsThatRowsPrograms();
    void downloadDialogCentredAndFreedOnExit();

private:
    QTemporaryDir scratch;
    QString home;
};

void EvalWindowTest::init()
{
    QVERIFY(scratch.isValid());
    home = scratch.filePath(QString::number(QDateTime::currentMSecsSinceEpoch()) + QTest::currentTestFunction() +
                            QTest::currentDataTag());
    QVERIFY(QDir().mkpath(home));
}

void EvalWindowTest::taskColumnsOfTheChosenDay()
{
    TestWindow w;
    showContest(w, makeContest(home, {{{"X"}}, {{"A"}, {"B"}}}, &threePlayers));
    QTableWidget *table = w.ui->manageTB;
    // The five fixed columns: name, region, id, evaluation status and total; task columns follow
    // them.
    const QStringList fixed{"姓名", "所属", "编号", "评测状态", "总分"};
    QCOMPARE(headers(table), fixed);
    // The day chooser runs from 0, meaning no day, up to the number of days.
    QCOMPARE(w.ui->evaldaySB->maximum(), 2);
    QCOMPARE(w.ui->evaldaySB->value(), 0);
    // Rows in registry order before any sort... and sorted by name once sorting is back on.
    QCOMPARE(table->rowCount(), 3);
    for (int r = 0; r < 3; ++r) {
        QCOMPARE(cell(table, r, 3), QStringLiteral("未测评"));
        QVERIFY(showsPicture(table->item(r, 3), ":/uncheck.png"));
        QCOMPARE(cell(table, r, 4), QString());
    }

    w.ui->evaldaySB->setValue(2);
    QCOMPARE(headers(table), fixed + QStringList({"A", "B"}));
    // Nobody has results yet: every score 0.
    for (int r = 0; r < 3; ++r)
        QCOMPARE(rows(table)[r].section('|', 4), QStringLiteral("0|0|0"));
    w.ui->evaldaySB->setValue(1);
    QCOMPARE(headers(table), fixed + QStringList({"X"}));
    w.ui->evaldaySB->setValue(0);
    QCOMPARE(headers(table), fixed);
}

void EvalWindowTest::playersWithoutDays()
{
    TestWindow w;
    showContest(w, makeContest(home, {}, &threePlayers));
    QCOMPARE(w.ui->manageTB->columnCount(), 5);
    QCOMPARE(w.ui->manageTB->rowCount(), 3);
    for (int r = 0; r < 3; ++r)
        QCOMPARE(cell(w.ui->manageTB, r, 4), QString());
    QCOMPARE(w.ui->evaldaySB->maximum(), 0);
    // stepUp cannot pass the maximum of 0.
    w.ui->evaldaySB->stepUp();
    QCOMPARE(w.ui->evaldaySB->value(), 0);
    // The statistics exist all the same.
    QVERIFY(mystat);
    QVERIFY(mystat->playerExists(QStringLiteral("bj-07")));
}

void EvalWindowTest::enteringTheTabPicksUpTaskChanges()
{
    TestWindow w;
    showContest(w, makeContest(home, {{{"A"}}, {{"B"}}}, &threePlayers));
    w.ui->tabWidget->setCurrentIndex(1);
    w.ui->evaldaySB->setValue(2);
    w.ui->tabWidget->setCurrentIndex(0);
    // A task added while the other tab is current appears when the evaluation tab is entered
    // again; a new CTaskInfo shows as Unknown.
    w.setupInfo->getDayInfo(1)->addATask(new CTaskInfo);
    w.ui->tabWidget->setCurrentIndex(1);
    QCOMPARE(headers(w.ui->manageTB).mid(5), (QStringList{"B", "Unknown"}));
    QCOMPARE(w.ui->evaldaySB->value(), 2);
    // A day that is gone leaves the chooser at 0.
    w.ui->tabWidget->setCurrentIndex(0);
    // Removing the second day leaves no day 2, so the chooser falls back to 0 and only the fixed
    // columns remain.
    w.setupInfo->delADay(1);
    w.ui->tabWidget->setCurrentIndex(1);
    QCOMPARE(w.ui->evaldaySB->value(), 0);
    QCOMPARE(w.ui->manageTB->columnCount(), 5);
}

void EvalWindowTest::regions_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("region");
    // The region comes from the code before the dash, written all upper or all lower case, or from
    // the whole id when it has no dash: HB finds one, while gd015 and the mixed-case Gd find none.
    QTest::newRow("upper code") << "GD-015" << "广东";
    QTest::newRow("lower code") << "bj-07" << "北京";
    QTest::newRow("no dash") << "gd015" << "";
    QTest::newRow("bare code") << "HB" << "湖北";
    QTest::newRow("mixed case") << "Gd-1" << "";
    QTest::newRow("unknown") << "xx-1" << "";
}

void EvalWindowTest::regions()
{
    QFETCH(QString, id);
    QFETCH(QString, region);
    const Players players{{id, QStringLiteral("某人")}};
    TestWindow w;
    showContest(w, makeContest(home, {}, &players));
    QCOMPARE(cell(w.ui->manageTB, 0, 1), region);
    QCOMPARE(cell(w.ui->manageTB, 0, 2), id);
}

void EvalWindowTest::tickingOncePerClick()
{
    TestWindow w;
    showContest(w, makeContest(home, {}, &threePlayers));
    w.ui->tabWidget->setCurrentIndex(1);
    QTableWidget *table = w.ui->manageTB;
    QVERIFY(!ticked(table, 0));
    // The cell is not user-checkable, so the tick comes from the page's own click handling, once
    // per click, whether on the indicator or elsewhere in the cell.
    QVERIFY(!(table->item(0, 0)->flags() & Qt::ItemIsUserCheckable));
    clickCell(table, 0, 0, indicatorOf(table, 0));
    QVERIFY(ticked(table, 0));
    clickCell(table, 0, 0);
    QVERIFY(!ticked(table, 0));
    clickCell(table, 0, 0, indicatorOf(table, 0));
    QVERIFY(ticked(table, 0));
    // Other columns tick nothing.
    clickCell(table, 1, 2);
    QVERIFY(!ticked(table, 1));
}

void EvalWindowTest::selectAllAndNewRows()
{
    TestWindow w;
    showContest(w, makeContest(home, {}, &threePlayers));
    QTableWidget *table = w.ui->manageTB;
    clickButton(w.ui->mselectallPB);
    // The button's text switches to 取消全选 once all rows are ticked.
    QCOMPARE(w.ui->mselectallPB->text(), QStringLiteral("取消全选"));
    for (int r = 0; r < 3; ++r)
        QVERIFY(ticked(table, r));
    // New rows start ticked, also when the list is rebuilt.
    ModalDriver driver({ModalDriver::fillAndConfirm({{"nameLE", "赵六"}, {"idLE", "sh-1"}})});
    clickButton(w.ui->addplayerPB);
    QVERIFY(ticked(table, rowOf(table, "sh-1")));
    // showallPB rebuilds the list; while select-all is on, every rebuilt row starts ticked.
    clickButton(w.ui->showallPB);
    for (int r = 0; r < 4; ++r)
        QVERIFY(ticked(table, r));
    clickButton(w.ui->mselectallPB);
    QCOMPARE(w.ui->mselectallPB->text(), QStringLiteral("全选"));
    for (int r = 0; r < 4; ++r)
        QVERIFY(!ticked(table, r));
    // After unselecting all, a rebuild starts its rows unticked.
    clickButton(w.ui->showallPB);
    QVERIFY(!ticked(table, 0));
    // No modal window came up beyond the one the driver expected.
    QCOMPARE(driver.unexpected(), 0);
}

void EvalWindowTest::find_data()
{
    // field is the findCB index: 0 searches names, 1 regions and 2 ids, as the rows show.
    QTest::addColumn<int>("field");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("found");
    QTest::newRow("region 北") << 1 << "北" << QStringList{"bj-07", "HE-02", "hb-3"};
    // An empty search text matches every player.
    QTest::newRow("empty search") << 1 << "" << QStringList{"bj-07", "HE-02", "hb-3", "gd-015"};
    QTest::newRow("name") << 0 << "五" << QStringList{"gd-015"};
    // Id search is case-sensitive: he does not find HE-02.
    QTest::newRow("id, case matters") << 2 << "he" << QStringList{};
    QTest::newRow("id") << 2 << "-0" << QStringList{"bj-07", "HE-02", "gd-015"};
}

void EvalWindowTest::find()
{
    QFETCH(int, field);
    QFETCH(QString, text);
    QFETCH(QStringList, found);
    Players players = threePlayers;
    // hb-3 goes in third place of the registry, before gd-015.
    players.insert(2, {QStringLiteral("hb-3"), QStringLiteral("孙七")});
    TestWindow w;
    showContest(w, makeContest(home, {{{"A"}}}, &players));
    w.ui->evaldaySB->setValue(1);
    w.ui->findCB->setCurrentIndex(field);
    w.ui->findLE->setText(text);
    clickButton(w.ui->findPB);
    QStringList shown = ids(w.ui->manageTB);
    // Both lists are sorted since the table's row order is not what is checked.
    std::sort(shown.begin(), shown.end());
    std::sort(found.begin(), found.end());
    QCOMPARE(shown, found);
    // The scores are filled for the rows found.
    for (int r = 0; r < w.ui->manageTB->rowCount(); ++r)
        QCOMPARE(cell(w.ui->manageTB, r, 5), QStringLiteral("0"));
}

void EvalWindowTest::addPlayer()
{
    // A contest without a registry gets one.
    TestWindow w;
    // makeContest with no players leaves the setup without a registry.
    showContest(w, makeContest(home, {}, nullptr));
    QVERIFY(!w.setupInfo->getPlayerInfo());
    // The first dialog is filled and confirmed, the second cancelled.
    ModalDriver driver({ModalDriver::fillAndConfirm({{"nameLE", "张三"}, {"idLE", "GD-015"}}),
                        ModalDriver::reject()});
    clickButton(w.ui->addplayerPB);
    QVERIFY(w.setupInfo->getPlayerInfo());
    QCOMPARE(w.setupInfo->getPlayerInfo()->getPlayerInfo()->size(), 1);
    QCOMPARE(w.setupInfo->getPlayerInfo()->getPlayerInfo()->first().name, QStringLiteral("张三"));
    // The total is empty because no day is chosen.
    QCOMPARE(rows(w.ui->manageTB), QStringList{"张三|广东|GD-015|未测评|"});
    // A cancelled dialog adds nothing.
    clickButton(w.ui->addplayerPB);
    QCOMPARE(w.ui->manageTB->rowCount(), 1);
    QCOMPARE(driver.unexpected(), 0);
    QCOMPARE(driver.seen().size(), 2);
}

void EvalWindowTest::addRefusesDuplicateOrUnusableIds_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("message");
    // AB-1 is already registered, so ab-1 counts as the same id; the other ids could not serve as
    // directory names.
    QTest::newRow("same id ignoring case") << "ab-1" << "选手编号重复!";
    QTest::newRow("dot") << "." << "选手编号不能用作目录名!";
    QTest::newRow("dot dot") << ".." << "选手编号不能用作目录名!";
    QTest::newRow("slash") << "ab/../../x" << "选手编号不能用作目录名!";
}

void EvalWindowTest::addRefusesDuplicateOrUnusableIds()
{
    QFETCH(QString, id);
    QFETCH(QString, message);
    const Players players{{QStringLiteral("AB-1"), QStringLiteral("甲")}};
    TestWindow w;
    showContest(w, makeContest(home, {}, &players));
    // The second modal window is the error message, answered with Ok.
    ModalDriver driver({ModalDriver::fillAndConfirm({{"nameLE", "乙"}, {"idLE", id}}),
                        ModalDriver::click(QMessageBox::Ok)});
    clickButton(w.ui->addplayerPB);
    // QTRY_COMPARE waits, since the error box can come up after the click returns.
    QTRY_COMPARE(driver.seen().size(), 2);
    QCOMPARE(driver.seen()[1].title, QStringLiteral("Error!"));
    QCOMPARE(driver.seen()[1].text, message);
    QCOMPARE(w.setupInfo->getPlayerInfo()->getPlayerInfo()->size(), 1);
    QCOMPARE(ids(w.ui->manageTB), QStringList{"AB-1"});
    QCOMPARE(driver.unexpected(), 0);
}

void EvalWindowTest::deleteRemovesTheExactId()
{
    // Ids equal ignoring case can come from a player list written by hand.
    QVERIFY(writeFile(contestpaths::playerListFile(home), "x1@小写\nX1@大写\n"));
    // A setup file naming the hand-written list, with no day.
    QVERIFY(writeFile(contestpaths::setupFile(home), "NAME=c\nDAYNUM=0\nPLAYER=player.info\n"));
    TestWindow w;
    openContest(w, home);
    w.ui->tabWidget->setCurrentIndex(1);
    QTableWidget *table = w.ui->manageTB;
    clickButton(w.ui->delplayerPB); // no current row: nothing
    QCOMPARE(table->rowCount(), 2);
    // Clicking the id cell of X1 makes its row current.
    clickCell(table, rowOf(table, "X1"), 2);
    clickButton(w.ui->delplayerPB);
    // Only X1 goes, though adding treats x1 and X1 as the same id.
    QCOMPARE(ids(table), QStringList{"x1"});
    const QList<PlayerInfo> &left = *w.setupInfo->getPlayerInfo()->getPlayerInfo();
    QCOMPARE(left.size(), 1);
    QCOMPARE(left.first().name, QStringLiteral("小写"));
}

void EvalWindowTest::exportAndImportBackByteForByte()
{
    const Players players{{QStringLiteral("p1"), QStringLiteral("张三")},
                          {QStringLiteral("p2"), QStringLiteral("李四")},
                          {QStringLiteral("p3"), QStringLiteral("王,五")}};
    TestWindow w;
    showContest(w, makeContest(home, {}, &players));
    const QString file = home + QStringLiteral("/list.txt");
    {
        // A new file: replacing one would add the dialog's own question, whose end the driver can
        // mistake for a further dialog.
        ModalDriver driver({ModalDriver::choose(file), ModalDriver::click(QMessageBox::Ok)});
        clickButton(w.ui->exportplayerPB);
        // QTRY_COMPARE waits for the completion box that follows the file dialog.
        QTRY_COMPARE(driver.seen().last().text, QStringLiteral("导出完成"));
        QCOMPARE(driver.seen().last().title, QStringLiteral("完成"));
        QCOMPARE(driver.unexpected(), 0);
    }
    // A comma in a name is written unchanged.
    QCOMPARE(readFile(file), QByteArray("p1,张三\np2,李四\np3,王,五\n"));

    // Read back, the name ends at its first comma.
    QVERIFY(writeFile(file, "p1,张三\np2,李四\np3,王,五\n"));
    // The registry is emptied before the import, so what it holds afterwards came from the file
    // alone.
    w.setupInfo->getPlayerInfo()->delPlayerInfoAll();
    {
        ModalDriver driver({ModalDriver::choose(file)});
        clickButton(w.ui->importplayerPB);
        QCOMPARE(driver.unexpected(), 0);
    }
    QStringList registry;
    for (const PlayerInfo &p : *w.setupInfo->getPlayerInfo()->getPlayerInfo())
        registry << p.id + ',' + p.name;
    // The import fills the registry and the table in the file's order.
    QCOMPARE(registry, (QStringList{"p1,张三", "p2,李四", "p3,王"}));
    QCOMPARE(w.ui->manageTB->rowCount(), 3);

    // A cancelled or impossible export writes nothing and says nothing.
    ModalDriver driver({ModalDriver::reject(), ModalDriver::choose(home + QStringLiteral("/missing/list.txt"))});
    clickButton(w.ui->exportplayerPB);
    clickButton(w.ui->exportplayerPB);
    // Only the two file dialogs came up, with no message after either.
    QCOMPARE(driver.seen().size(), 2);
    QVERIFY(!QFile::exists(home + QStringLiteral("/missing/list.txt")));
}

void EvalWindowTest::exportOfNothing()
{
    const Players none;
    TestWindow w;
    showContest(w, makeContest(home, {}, &none));
    ModalDriver driver({ModalDriver::click(QMessageBox::Ok)});
    clickButton(w.ui->exportplayerPB);
    QCOMPARE(driver.seen().size(), 1);
    QCOMPARE(driver.seen()[0].title, QStringLiteral("Error"));
    QCOMPARE(driver.seen()[0].text, QStringLiteral("无选手可导出!"));
    // Without a registry there is nothing to say.
    TestWindow bare;
    showContest(bare, makeContest(home, {}, nullptr));
    // The same driver still counts, so a box from the second window would raise the count to 2.
    clickButton(bare.ui->exportplayerPB);
    QCOMPARE(driver.seen().size(), 1);
}

void EvalWindowTest::playerFilesChosenFromTheHome_data()
{
    logins::TestLogin::addRows();
}

void EvalWindowTest::playerFilesChosenFromTheHome()
{
    // Both dialogs open in the home with no name typed in: saved unchanged, none makes a file.
    QUARVEL_LOGIN_OF_ROW(user);
    TestWindow w;
    showContest(w, makeContest(home, {}, &threePlayers));
    // The import and the export button each open one file dialog; the driver records where it
    // started and what name was typed.
    for (QPushButton *button : {w.ui->importplayerPB, w.ui->exportplayerPB}) {
        ModalDriver::FileDialogStart start;
        ModalDriver driver({ModalDriver::recordStart(&start)});
        clickButton(button);
        QCOMPARE(driver.unexpected(), 0);
        QCOMPARE(driver.seen().size(), 1);
        QCOMPARE(start.directory, user.startDir());
        QCOMPARE(start.typed, QString());
    }
    // Neither dialog changed the table.
    QCOMPARE(w.ui->manageTB->rowCount(), 3);
}

void EvalWindowTest::importOnASortedTableKeepsRowsWhole()
{
    TestWindow w;
    showContest(w, makeContest(home, {{{"A"}}}, &threePlayers));
    w.ui->evaldaySB->setValue(1);
    // Sorting by id is on before the import, so rows are inserted into a sorting table.
    w.ui->manageTB->sortByColumn(2, Qt::AscendingOrder);
    const QString file = home + QStringLiteral("/list.txt");
    QVERIFY(writeFile(file, "zj-9,钱一\nbj-1,吴二\nsc-5,郑三\n"));
    ModalDriver driver({ModalDriver::choose(file)});
    clickButton(w.ui->importplayerPB);
    QCOMPARE(driver.unexpected(), 0);
    QStringList shown = rows(w.ui->manageTB);
    std::sort(shown.begin(), shown.end());
    // The score cells stay empty until the next fill.
    QStringList expected{"钱一|浙江|zj-9|未测评||", "吴二|北京|bj-1|未测评||", "郑三|四川|sc-5|未测评||"};
    std::sort(expected.begin(), expected.end());
    QCOMPARE(shown, expected);
    // The table stays sorted by id after the import.
    QCOMPARE(ids(w.ui->manageTB), (QStringList{"bj-1", "sc-5", "zj-9"}));
}

void EvalWindowTest::importSkipsUnusableIds()
{
    TestWindow w;
    showContest(w, makeContest(home, {}, nullptr));
    const QString file = home + QStringLiteral("/list.txt");
    // Of the four ids only ok-1 can serve as a directory name.
    QVERIFY(writeFile(file, "..,甲\nok-1,乙\na/b,丙\n.,丁\n"));
    ModalDriver driver({ModalDriver::choose(file)});
    clickButton(w.ui->importplayerPB);
    QCOMPARE(ids(w.ui->manageTB), QStringList{"ok-1"});
    // The import created a registry holding just that player.
    QCOMPARE(w.setupInfo->getPlayerInfo()->getPlayerInfo()->size(), 1);
}

void EvalWindowTest::unreadableImportChangesNothing()
{
    // A socket exists but cannot be opened for reading, even by root.
    const QString socketPath = home + QStringLiteral("/list.sock");
    // Binding the socket below creates its path in the file system.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    QVERIFY(fd >= 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray encoded = QFile::encodeName(socketPath);
    // sun_path is a fixed-size array and needs room for the terminating null, hence the strict
    // comparison.
    QVERIFY(size_t(encoded.size()) < sizeof(address.sun_path));
    qstrcpy(address.sun_path, encoded.constData());
    QCOMPARE(::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof(address)), 0);

    TestWindow w;
    showContest(w, makeContest(home, {}, &threePlayers));
    ModalDriver driver({ModalDriver::choose(socketPath)});
    clickButton(w.ui->importplayerPB);
    ::close(fd);
    QCOMPARE(driver.unexpected(), 0);
    QCOMPARE(w.setupInfo->getPlayerInfo()->getPlayerInfo()->size(), 3);
    QCOMPARE(w.ui->manageTB->rowCount(), 3);
}

void EvalWindowTest::emptyImportEmptiesTheList()
{
    TestWindow w;
    showContest(w, makeContest(home, {}, &threePlayers));
    const QString file = home + QStringLiteral("/empty.txt");
    QVERIFY(writeFile(file, QByteArray()));
    ModalDriver driver({ModalDriver::choose(file)});
    clickButton(w.ui->importplayerPB);
    // An empty but readable file replaces the registry with nothing, unlike the unreadable socket.
    QCOMPARE(w.setupInfo->getPlayerInfo()->getPlayerInfo()->size(), 0);
    QCOMPARE(w.ui->manageTB->rowCount(), 0);
}

void EvalWindowTest::scoreCellsAreIntegers()
{
    const Players players{{QStringLiteral("p1"), QStringLiteral("甲")}, {QStringLiteral("p2"), QStringLiteral("乙")},
                          {QStringLiteral("p3"), QStringLiteral("丙")}};
    // Day 1 holds only X; day 2 holds A and B and is the day chosen below.
    const QList<QList<Task>> days{{{"X"}}, {{"A", SOURCE, {70}}, {"B", SOURCE, {40, 60}}}};
    const auto result = [&](const QString &id, const QByteArray &text) {
        QVERIFY(QDir().mkpath(contestpaths::resultDayDir(home, 2, id)));
        QVERIFY(writeFile(contestpaths::resultFile(home, 2, id), text));
    };
    result("p1", "{A 0 Compile ok.\n101 10 0.010 Right\n}102 10\n"
                 "{B 0 Compile ok.\n101 10 0.010 Right\n101 0 0.010 Wrong\n}102 10\n");
    result("p2", "{A 0 Compile ok.\n101 1 0.010 Part\n}102 1\n");
    TestWindow w;
    showContest(w, makeContest(home, days, &players));
    w.ui->evaldaySB->setValue(2);
    QTableWidget *table = w.ui->manageTB;
    // Total, then A, then B: for p1 the cells read 110, 70 and 40, which agree with 70 × 10/10 for
    // A and 40 × 10/10 + 60 × 0/10 for B; p2's single result of 1 gives 7.
    QCOMPARE(rows(table)[rowOf(table, "p1")].section('|', 4), QStringLiteral("110|70|40"));
    QCOMPARE(rows(table)[rowOf(table, "p2")].section('|', 4), QStringLiteral("7|7|0"));
    // p3 has no result file, so its scores are 0.
    QCOMPARE(rows(table)[rowOf(table, "p3")].section('|', 4), QStringLiteral("0|0|0"));
    // Numbers sort by value: 7 before 110 ascending, which text would not give.
    QCOMPARE(table->item(0, 4)->data(Qt::DisplayRole).type(), QVariant::Int);
    table->sortByColumn(4, Qt::AscendingOrder);
    // Ascending by total: 0, 7, 110.
    QCOMPARE(ids(table), (QStringList{"p3", "p2", "p1"}));
}

void EvalWindowTest::dayChangesShowWhatChoosingTheDayFirstShows()
{
    // Each window shows the many-player contest on the evaluation tab and ticks the bj-* rows in
    // the same way.
    const auto prepare = [&](TestWindow &w) {
        showContest(w, manyPlayersContest(home));
        w.ui->tabWidget->setCurrentIndex(1);
        tickRegion(w.ui->manageTB, QStringLiteral("bj-"));
    };
    // What each day shows chosen first, one window after the other (a window's end takes the
    // statistics with it); day 0 is what the table shows before any choice.
    QList<TableLook> fresh{TableLook()};
    for (int day = 1; day <= 3; ++day) {
        TestWindow first;
        prepare(first);
        first.ui->evaldaySB->setValue(day);
        fresh << lookOf(first.ui->manageTB);
    }
    TestWindow w;
    prepare(w);
    fresh[0] = lookOf(w.ui->manageTB);

    // Days chosen in turn, -1 standing for leaving the tab and entering it again: more tasks, fewer,
    // none, a day without tasks, back to no day.
    int day = 0;
    for (int step : {1, 2, 1, 3, 1, -1, 0, 2, -1, 1}) {
        // Leaving and entering the tab must not change the look of the day that stays chosen.
        if (step < 0) {
            w.ui->tabWidget->setCurrentIndex(0);
            w.ui->tabWidget->setCurrentIndex(1);
        } else {
            w.ui->evaldaySB->setValue(step);
            day = step;
        }
        const TableLook got = lookOf(w.ui->manageTB);
        // Every field of the look is compared, so any difference between a day reached by a change
        // and the same day chosen first fails.
        const TableLook &wanted = fresh.at(day);
        QCOMPARE(got.headers, wanted.headers);
        QCOMPARE(got.rows, wanted.rows);
        QCOMPARE(got.ticks, wanted.ticks);
        QCOMPARE(got.types, wanted.types);
        QCOMPARE(got.statusPictures, wanted.statusPictures);
        QCOMPARE(got.widths, wanted.widths);
        QCOMPARE(got.sortColumn, wanted.sortColumn);
        QCOMPARE(got.sortOrder, wanted.sortOrder);
    }
    // 60 players over five codes give 12 ticked bj-* rows.
    QCOMPARE(fresh.at(1).ticks.count(true), ManyPlayers / 5);
    // Every row of day 1 shows the status picture.
    QCOMPARE(fresh.at(1).statusPictures, QVector<bool>(ManyPlayers, true).toList());

    // Sorted by the total, rows of equal totals keep the order they had.
    QTableWidget *table = w.ui->manageTB;
    // Sorting by total on day 1 and then moving to day 2 re-sorts by the new totals, keeping the
    // day-1 order among equal totals.
    table->sortByColumn(4, Qt::AscendingOrder);
    const QStringList before = ids(table);
    w.ui->evaldaySB->setValue(2);
    QHash<QString, int> totals;
    for (int r = 0; r < table->rowCount(); ++r)
        totals.insert(cell(table, r, 2), cell(table, r, 4).toInt());
    QStringList expected = before;
    // stable_sort keeps equal totals in their previous order, which the table must match.
    std::stable_sort(expected.begin(), expected.end(),
                     [&](const QString &a, const QString &b) { return totals.value(a) < totals.value(b); });
    QCOMPARE(ids(table), expected);
    QCOMPARE(table->horizontalHeader()->sortIndicatorSection(), 4);
}

void EvalWindowTest::dayChangeKeepsTheCurrentRowAndTheView()
{
    TestWindow w;
    showContest(w, manyPlayersContest(home));
    w.ui->tabWidget->setCurrentIndex(1);
    w.ui->evaldaySB->setValue(1);
    QTableWidget *table = w.ui->manageTB;
    // Scrolled to 20 so the view is away from the top; the scroll value must survive every day
    // change.
    table->verticalScrollBar()->setValue(20);
    // The row under the middle of the viewport is visible, so clickCell can reach it.
    const int row = table->rowAt(table->viewport()->height() / 2);
    clickCell(table, row, 2);
    const QString id = cell(table, row, 2);
    const QList<QTableWidgetItem *> selected = table->selectedItems();
    // Clicking selects the whole row: the five fixed cells and the two task cells of day 1.
    QCOMPARE(selected.size(), 7);

    // Days with more, fewer and no task columns, then no day at all.
    for (int day : {2, 3, 1, 0}) {
        w.ui->evaldaySB->setValue(day);
        QApplication::processEvents();
        QCOMPARE(table->currentRow(), row);
        QCOMPARE(cell(table, table->currentRow(), 2), id);
        QCOMPARE(table->verticalScrollBar()->value(), 20);
        // The selection survives but shrinks or grows with the columns, so only its row is
        // checked.
        QVERIFY(!table->selectedItems().isEmpty());
        for (const QTableWidgetItem *item : table->selectedItems())
            QCOMPARE(item->row(), row);
    }
    // Deleting now removes that player.
    clickButton(w.ui->delplayerPB);
    QVERIFY(!ids(table).contains(id));
}

void EvalWindowTest::sortingByAColumnThatGoesEndsWithIt()
{
    TestWindow w;
    showContest(w, manyPlayersContest(home));
    w.ui->tabWidget->setCurrentIndex(1);
    w.ui->evaldaySB->setValue(1);
    QTableWidget *table = w.ui->manageTB;
    // Column 6 is the long-named task of day 1; day 2 has only X, so that column goes away.
    table->sortByColumn(6, Qt::DescendingOrder);
    const QStringList sorted = ids(table);
    w.ui->evaldaySB->setValue(2);
    // The sort indicator is cleared and the rows stay in the order they had.
    QCOMPARE(table->horizontalHeader()->sortIndicatorSection(), -1);
    QCOMPARE(ids(table), sorted);
    w.ui->evaldaySB->setValue(1);
    // Returning to day 1 does not sort by column 6 again.
    QCOMPARE(ids(table), sorted);
}

void EvalWindowTest::secondContestWiresOnce()
{
    TestWindow w;
    showContest(w, makeContest(home, {}, &threePlayers));
    // The first contest is saved and its statistics and setup freed before the second is shown in
    // the same window.
    w.setupInfo->saveSetupInfo();
    delete mystat;
    mystat = nullptr;
    delete w.setupInfo;
    const Players two{threePlayers.mid(0, 2)};
    showContest(w, makeContest(home, {{{"A"}}}, &two));
    QCOMPARE(w.ui->manageTB->rowCount(), 2);
    QCOMPARE(w.ui->evaldaySB->maximum(), 1);
    // A single click must tick both rows and change the text; a connection made twice would toggle
    // twice and undo it.
    clickButton(w.ui->mselectallPB);
    QCOMPARE(w.ui->mselectallPB->text(), QStringLiteral("取消全选"));
    QVERIFY(ticked(w.ui->manageTB, 0) && ticked(w.ui->manageTB, 1));
}

void EvalWindowTest::doubleClickShowsThatRowsPrograms_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<bool>("opens");
    // Only the name column opens nothing.
    QTest::newRow("name") << 0 << false;
    QTest::newRow("region") << 1 << true;
    QTest::newRow("id") << 2 << true;
    QTest::newRow("status") << 3 << true;
    QTest::newRow("total") << 4 << true;
    QTest::newRow("task") << 5 << true;
}

void EvalWindowTest::doubleClickShowsThatRowsPrograms()
{
    QFETCH(int, column);
    QFETCH(bool, opens);
    TestWindow w;
    showContest(w, makeContest(home, {{{"A"}}}, &threePlayers));
    w.ui->tabWidget->setCurrentIndex(1);
    w.ui->evaldaySB->setValue(1);
    // Each player's A.c holds its own id, so the viewer's text tells which row it was opened for.
    for (const auto &[id, name] : threePlayers) {
        const QString dir = contestpaths::playerTaskDir(home, 1, id, QStringLiteral("A"));
        QVERIFY(QDir().mkpath(dir));
        QVERIFY(writeFile(dir + "/A.c", "/* " + id.toUtf8() + " */\n"));
    }
    // Sorted by id downwards, so that the first row is not the registry's first player.
    QTableWidget *table = w.ui->manageTB;
    table->sortItems(2, Qt::DescendingOrder);
    const int row = 0;
    const QString id = cell(table, row, 2);
    // Ensures the sort put a player other than the registry's first in row 0.
    QVERIFY(id != threePlayers.first().first);
    const QStringList before = rows(table);

    QList<OpenedDialog> opened;
    ModalDriver driver({recordAndClose(&w, &opened)});
    doubleClickCell(table, row, column);
    QTest::qWait(50); // lets the driver see a viewer that is still to come
    QCOMPARE(opened.size(), opens ? 1 : 0);
    if (opens) {
        QCOMPARE(opened[0].className, QStringLiteral("ViewResultDialog"));
        // The viewer has no parent, yet stands centred on the window.
        QCOMPARE(opened[0].parent, nullptr);
        QVERIFY(opened[0].centred);
        QCOMPARE(opened[0].id, id);
        QCOMPARE(opened[0].text, "/* " + id + " */\n");
    }
    const QWidgetList tops = QApplication::topLevelWidgets();
    // After it closed no viewer is left among the top-level widgets.
    QVERIFY(std::none_of(tops.begin(), tops.end(), [](QWidget *top) { return qobject_cast<ViewResultDialog *>(top); }));
    QCOMPARE(driver.unexpected(), 0);
    // The click on the name cell ticks as any click does; nothing else changed.
    QCOMPARE(ticked(table, row), column == 0);
    // A second click on the name cell unticks the row again before the rows are compared.
    if (column == 0)
        clickCell(table, row, 0);
    QCOMPARE(rows(table), before);
}

void EvalWindowTest::downloadDialogCentredAndFreedOnExit()
{
    TestWindow w;
    showContest(w, makeContest(home, {{{"A"}}}, &threePlayers));
    // makeTree creates the contest's folders, among them the players directory checked at the end.
    QVERIFY(contestpaths::makeTree(home));
    w.ui->tabWidget->setCurrentIndex(1);
    w.ui->evaldaySB->setValue(1);
    const QStringList before = rows(w.ui->manageTB);
    // The current directory must be the same after the dialog as before.
    const QString startDir = QDir::currentPath();

    QList<OpenedDialog> opened;
    // Two handlers, one for each round's dialog.
    ModalDriver driver({recordAndClose(&w, &opened), recordAndClose(&w, &opened)});
    for (int round = 1; round <= 2; ++round) {
        clickButton(w.ui->downdirPB);
        QCOMPARE(opened.size(), round);
        QCOMPARE(opened.last().className, QStringLiteral("GetFile"));
        // Unlike the viewer, GetFile has the window as its parent.
        QCOMPARE(opened.last().parent, &w);
        QVERIFY(opened.last().centred);
        // 退出 closed it and the page freed it.
        QVERIFY(w.findChildren<GetFile *>().isEmpty());
    }
    QCOMPARE(driver.unexpected(), 0);
    QCOMPARE(rows(w.ui->manageTB), before);
    QCOMPARE(QDir::currentPath(), startDir);
    // Opening and leaving the dialog puts nothing into the players directory.
    QVERIFY(QDir(contestpaths::playersDir(home)).isEmpty());
}

// Builds the application object and runs every private slot in the order they are declared.
QTEST_MAIN(EvalWindowTest)
#include "tst_evalwindow.moc"
