// The task configuration page: the tree of days and tasks with its context menu, the day table,
// and the task form in both directions: showing a task never changes it, editing stores at once.

#include "pagefixture.h"

#include "startup.h"

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTemporaryDir>

using namespace pagefixture;

namespace {

// A task file with the three default languages and the given further lines.
QByteArray taskFile(const QByteArray &name, const QByteArray &more = QByteArray())
{
    // Each CCL line is a suffix, an "@" and a command, and every default command ends in "%i "
    // with a trailing blank. The language tests below compare stored commands against exactly
    // these texts, so the blank matters.
    return "NAME=" + name + "\nTYPE=SOURCE\nCCL=c@gcc -o %o %i \nCCL=cpp@g++ -o %o %i \nCCL=pas@fpc %i \n" + more;
}

// Collects the texts of one table row from left to right. A cell with no item reads "(none)", so a
// missing item fails the comparison instead of being dereferenced as null.
QStringList rowOf(const QTableWidget *table, int row)
{
    QStringList cells;
    for (int column = 0; column < table->columnCount(); ++column)
        cells << (table->item(row, column) ? table->item(row, column)->text() : QStringLiteral("(none)"));
    return cells;
}

// Returns the first row of a table, or an empty list when the table has no rows. The mark table
// has one row with one cell per test point, so this gives all its marks.
QStringList cellsOf(const QTableWidget *table)
{
    return table->rowCount() > 0 ? rowOf(table, 0) : QStringList();
}

// Test points are numbered from 1, so this reads the marks of points 1 to points. With points at 0
// or below, the list is empty.
QList<int> marksOf(const CTaskInfo &task, int points)
{
    QList<int> marks;
    for (int i = 1; i <= points; ++i)
        marks << task.getSampleMark(i);
    return marks;
}

// The number of connections of an object's signal. QObject keeps the count protected; a member
// pointer taken through a subclass reaches it for any object.
struct ConnectionCount : QObject
{
    // Inside the subclass, &ConnectionCount::receivers names QObject's protected receivers, so the
    // pointer to member has QObject's type. It can then be applied to any sender. The signal must
    // be in SIGNAL() form, as every caller passes it.
    static int of(const QObject *sender, const char *signal)
    {
        return (sender->*(&ConnectionCount::receivers))(signal);
    }
};

} // namespace

// Each slot writes its own contest on disk with writeContest and opens it in a fresh TestWindow.
// It then drives the page by clicks, context menus and typing, and checks the tree, the form, the
// day table and the CSetupInfo model against each other.
class ManageWindowTest : public QObject
{
    Q_OBJECT

private slots:
    // Runs before every test function and before every data row of it.
    void init();

    void setupShowsTheContest();
    void clicksShowTaskOrDay();
    void showingKeepsTheTask_data();
    void showingKeepsTheTask();

    void deleteDayRenamesLaterDays();
    void deleteOnlyDayShowsBlank();
    void addDay();
    void addTask();
    void menuEntries();
    void hundredthDayOrTaskRefused();
    void shownTaskFollowsAddsAndDeletes();
    void deletingTheShownTaskShowsTheNextOne();
    void rightClickOnDayKeepsTheShownTask();

    void nameRule_data();
    void nameRule();
    void nameRuleRefusesPaste();
    void nameFromFileShownAsItIs();
    void commitType();
    void limits();

    void equalShareOfTestPoints();
    void totalOverTestPoints();
    void markCells_data();
    void markCells();
    void zeroTestPoints();
    void windowGoesWithAnOpenCellEditor();

    void languages_data();
    void languages();
    void optionsFromTheLastMark();
    void duplicateLanguageCommands();

    void secondContestInOneWindow();

private:
    // Every test's contest folder lives below this one temporary directory.
    QTemporaryDir scratch;
    // The contest folder of the running function and data row, set anew by init.
    QString home;
};

void ManageWindowTest::init()
{
    QVERIFY(scratch.isValid());
    // The time, the function name and the data tag together give each row a folder of its own.
    // That way no row reads the days and tasks an earlier row wrote.
    home = scratch.filePath(QString::number(QDateTime::currentMSecsSinceEpoch()) + QTest::currentTestFunction() +
                            QTest::currentDataTag());
    QVERIFY(QDir().mkpath(home));
}

void ManageWindowTest::setupShowsTheContest()
{
    // Three days holding two tasks, none and one. The empty list still makes a day, shown without
    // children.
    writeContest(home, {{taskFile("sum"), taskFile("graph")}, {}, {taskFile("path")}});
    TestWindow w;
    openContest(w, home);
    // Days are named 第N场--dayN by position, and treeTexts indents tasks by two blanks.
    QCOMPARE(treeTexts(w.ui->proLV),
             (QStringList{"第1场--day1", "  sum", "  graph", "第2场--day2", "第3场--day3", "  path"}));
    // Nothing is chosen right after opening, so the blank page shows and neither current pointer
    // is set.
    QCOMPARE(w.ui->infoWS->currentWidget(), w.ui->blank);
    QCOMPARE(w.curTask, nullptr);
    QCOMPARE(w.curItem, nullptr);
    // The checker part starts hidden.
    for (QWidget *part : {static_cast<QWidget *>(w.ui->stringCB), static_cast<QWidget *>(w.ui->numCB),
                          static_cast<QWidget *>(w.ui->floatF), static_cast<QWidget *>(w.ui->customF)})
        QVERIFY2(part->isHidden(), qPrintable(part->objectName()));
}

void ManageWindowTest::clicksShowTaskOrDay()
{
    writeContest(home, {{taskFile("sum", "SAMPLES=4\nLIMIT=0.5\nPLUG=quillard\n"), taskFile("graph", "TYPE=ANSWERS\n")}});
    TestWindow w;
    openContest(w, home);

    // Clicking a task switches to the task page and points both curTask and curItem at it. The
    // form then shows that task's name.
    click(w, treeItem(w, 0, 1));
    QCOMPARE(w.ui->infoWS->currentWidget(), w.ui->WStackPage1);
    QCOMPARE(w.curTask, w.setupInfo->getDayInfo(0)->getTaskInfo(1));
    QCOMPARE(w.curItem, treeItem(w, 0, 1));
    QCOMPARE(w.ui->basenameLE->text(), QStringLiteral("graph"));

    // Clicking a day switches to the day table page, with one row per task of that day.
    click(w, treeItem(w, 0));
    QCOMPARE(w.ui->infoWS->currentWidget(), w.ui->WStackPage);
    QCOMPARE(w.curItem, treeItem(w, 0));
    QCOMPARE(w.ui->dayTB->rowCount(), 2);
    // The columns are name, an empty column, submit type, total mark, test points, time limit with
    // "sec", and checker. SAMPLES=4 at the default mark of 10 gives a total of 4 × 10 = 40.
    QCOMPARE(rowOf(w.ui->dayTB, 0), (QStringList{"sum", "", "源文件", "40", "4", "0.5sec", "quillard"}));
    // The file's later "TYPE=ANSWERS" line wins over its first one.
    QCOMPARE(rowOf(w.ui->dayTB, 1), (QStringList{"graph", "", "答案文件", "100", "10", "1sec", ""}));
    // Only the name and checker columns stretch; the other five fit their contents.
    QHeaderView *header = w.ui->dayTB->horizontalHeader();
    for (int section = 0; section < 7; ++section)
        QCOMPARE(header->sectionResizeMode(section),
                 section == 0 || section == 6 ? QHeaderView::Stretch : QHeaderView::ResizeToContents);
}

// Each row gives the task's file lines and what the form boxes then show: the column count of the
// mark table, the equal-marks box, and the task's row in the day table. The day row shows stored
// values without the boxes' limits.
void ManageWindowTest::showingKeepsTheTask_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("submit");
    QTest::addColumn<int>("points");
    QTest::addColumn<int>("cells");
    QTest::addColumn<int>("seconds");
    QTest::addColumn<int>("memory");
    QTest::addColumn<int>("total");
    QTest::addColumn<bool>("equal");
    QTest::addColumn<QStringList>("dayRow");

    // Only the C command, so the rows differ just in the lines that follow.
    const QByteArray base = "NAME=t\nCCL=c@gcc -o %o %i \n";
    QTest::newRow("defaults") << base + "TYPE=SOURCE\n" << "t" << "源文件" << 10 << 10 << 1 << 32 << 100 << true
                              << QStringList{"t", "", "源文件", "100", "10", "1sec", ""};
    // The time box holds whole seconds, so 1.5 shows as 1, while the day table shows the stored
    // 1.5.
    QTest::newRow("1.5 s limit shown as 1") << base + "TYPE=SOURCE\nLIMIT=1.5\n" << "t" << "源文件" << 10 << 10 << 1 << 32
                                            << 100 << true << QStringList{"t", "", "源文件", "100", "10", "1.5sec", ""};
    QTest::newRow("answer files") << base + "TYPE=ANSWERS\n" << "t" << "答案文件" << 10 << 10 << 1 << 32 << 100 << true
                                  << QStringList{"t", "", "答案文件", "100", "10", "1sec", ""};
    // INVALID and unknown types both show as the 答案文件 entry, like ANSWERS.
    QTest::newRow("INVALID shown as answer files")
        << base + "TYPE=INVALID\n" << "t" << "答案文件" << 10 << 10 << 1 << 32 << 100 << true
        << QStringList{"t", "", "答案文件", "100", "10", "1sec", ""};
    QTest::newRow("unknown type") << base + "TYPE=ZIP\n" << "t" << "答案文件" << 10 << 10 << 1 << 32 << 100 << true
                                  << QStringList{"t", "", "答案文件", "100", "10", "1sec", ""};
    // The point box stops at 80 and the total box at 500. The table still gets all 90 cells, and
    // the day row reports 90 × 10 = 900.
    QTest::newRow("90 test points") << base + "SAMPLES=90\n" << "t" << "源文件" << 80 << 90 << 1 << 32 << 500 << true
                                    << QStringList{"t", "", "源文件", "900", "90", "1sec", ""};
    // With -3 points both boxes show 0 and the table has no columns. The day row keeps the stored
    // -3 and a total of 0.
    QTest::newRow("negative count") << base + "TYPE=SOURCE\nSAMPLES=-3\n" << "t" << "源文件" << 0 << 0 << 1 << 32 << 0
                                    << true << QStringList{"t", "", "源文件", "0", "-3", "1sec", ""};
    // A count past int is stored as 2147483647. The table stops at 99 columns and the boxes at 80
    // and 500.
    QTest::newRow("huge count") << base + "TYPE=SOURCE\nSAMPLES=99999999999\n" << "t" << "源文件" << 80 << 99 << 1 << 32
                                << 500 << true
                                << QStringList{"t", "", "源文件", "2147483647", "2147483647", "1sec", ""};
    // -100 megabytes shows as -1, the lowest value of the memory box.
    QTest::newRow("memory limit below the box") << base + "TYPE=SOURCE\nMEMLIMITS=-100\n" << "t" << "源文件" << 10 << 10
                                                << 1 << -1 << 100 << true
                                                << QStringList{"t", "", "源文件", "100", "10", "1sec", ""};
    // 1e30 seconds sets the time box to its top, 999.
    QTest::newRow("time limit beyond the box") << base + "TYPE=SOURCE\nLIMIT=1e30\n" << "t" << "源文件" << 10 << 10
                                               << 999 << 32 << 100 << true
                                               << QStringList{"t", "", "源文件", "100", "10", "1e+30sec", ""};
    // -2.5 seconds sets the time box to 0.
    QTest::newRow("negative time limit") << base + "TYPE=SOURCE\nLIMIT=-2.5\n" << "t" << "源文件" << 10 << 10 << 0 << 32
                                         << 100 << true << QStringList{"t", "", "源文件", "100", "10", "-2.5sec", ""};
    // MARK=2@25 sets point 2 to 25, so the marks are 10, 25 and 10, for a total of 45. Marks that
    // differ leave the equal box clear.
    QTest::newRow("unequal marks") << base + "TYPE=SOURCE\nSAMPLES=3\nMARK=2@25\n" << "t" << "源文件" << 3 << 3 << 1
                                   << 32 << 45 << false << QStringList{"t", "", "源文件", "45", "3", "1sec", ""};
    // A name with a blank and an accented letter is shown unchanged, although typing could not
    // produce it.
    QTest::newRow("name breaking the rule") << QByteArray("NAME=a b é\nTYPE=SOURCE\n") << "a b é" << "源文件" << 10 << 10 << 1 << 32
                                            << 100 << true
                                            << QStringList{"a b é", "", "源文件", "100", "10", "1sec", ""};
    // The checker name goes to the last column of the day row.
    QTest::newRow("checker name") << base + "TYPE=SOURCE\nPLUG=mlmn_float_7e\n" << "t" << "源文件" << 10 << 10 << 1 << 32
                                  << 100 << true << QStringList{"t", "", "源文件", "100", "10", "1sec", "mlmn_float_7e"};
    // Commands of other languages, and a C command with more after its "%i ", must survive the
    // showing byte for byte.
    QTest::newRow("commands of other languages")
        << QByteArray("NAME=t\nTYPE=SOURCE\nCCL=java@javac %i \nCCL=c@gcc -o %o %i %i -lm\nCCL=py@python3 %i\n") << "t" << "源文件" << 10
        << 10 << 1 << 32 << 100 << true << QStringList{"t", "", "源文件", "100", "10", "1sec", ""};
}

void ManageWindowTest::showingKeepsTheTask()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, name);
    QFETCH(QString, submit);
    QFETCH(int, points);
    QFETCH(int, cells);
    QFETCH(int, seconds);
    QFETCH(int, memory);
    QFETCH(int, total);
    QFETCH(bool, equal);
    QFETCH(QStringList, dayRow);

    // Two neighbours whose values differ from the task's in every box, so that every box changes
    // when the task is shown after one of them.
    writeContest(home, {{taskFile("first", "LIMIT=7\nMEMLIMITS=77\nSAMPLES=7\nMARK=7@3\nPLUG=mirrowen\n"), file,
                         "NAME=second\nTYPE=ANSWERS\nLIMIT=3\nMEMLIMITS=5\nSAMPLES=4\nPLUG=quillard\n"}});
    TestWindow w;
    openContest(w, home);
    // The task file as the program writes it, before the task was ever shown.
    QVERIFY(w.setupInfo->saveSetupInfo());
    // The saved bytes of the middle task, taken before the form ever held it.
    const QByteArray before = readFile(contestpaths::taskFile(home, 1, 2));

    // Showing first, then the task, then second, then the task again fills every box from a
    // different value in both directions. A change handler that wrote back to the task would alter
    // the saved file.
    click(w, treeItem(w, 0, 0));
    click(w, treeItem(w, 0, 1));
    click(w, treeItem(w, 0, 2));
    click(w, treeItem(w, 0, 1));
    QCOMPARE(w.ui->basenameLE->text(), name);
    QCOMPARE(w.ui->submitCB->currentText(), submit);
    QCOMPARE(w.ui->testpointnumSB->value(), points);
    QCOMPARE(w.ui->spTB->columnCount(), cells);
    QCOMPARE(w.ui->spTB->rowCount(), 1);
    QCOMPARE(w.ui->timelimitSB->value(), seconds);
    QCOMPARE(w.ui->memlimitSB->value(), memory);
    QCOMPARE(w.ui->tscSB->value(), total);
    QCOMPARE(w.ui->aveCB->isChecked(), equal);
    // The total box is open only with equal marks, and the mark table only without.
    QCOMPARE(w.ui->tscSB->isEnabled(), equal);
    QCOMPARE(w.ui->spTB->isEnabled(), !equal);

    // Saving again after all the showing must write the very same bytes.
    QVERIFY(w.setupInfo->saveSetupInfo());
    QCOMPARE(readFile(contestpaths::taskFile(home, 1, 2)), before);

    // The day table still reads the unchanged stored values.
    click(w, treeItem(w, 0));
    QCOMPARE(rowOf(w.ui->dayTB, 1), dayRow);
}

void ManageWindowTest::deleteDayRenamesLaterDays()
{
    writeContest(home, {{taskFile("a")}, {taskFile("b")}, {taskFile("c")}, {taskFile("d")}});
    TestWindow w;
    openContest(w, home);
    // The first and third days get custom names in the model and in the tree alike, so tree and
    // model start equal.
    w.setupInfo->getDayInfo(0)->setDayname(QStringLiteral("开幕赛"));
    w.setupInfo->getDayInfo(2)->setDayname(QStringLiteral("决赛"));
    treeItem(w, 0)->setText(0, QStringLiteral("开幕赛"));
    treeItem(w, 2)->setText(0, QStringLiteral("决赛"));

    // contextMenu returns the entries of the menu it opens and picks the one named. A day offers
    // 添加试题 and 删除.
    QCOMPARE(contextMenu(w, treeItem(w, 1), QStringLiteral("删除")), (QStringList{"添加试题", "删除"}));

    // Every day after the deleted one is renamed by its new position, the custom name 决赛 included.
    // The earlier day keeps 开幕赛.
    const QStringList expected{"开幕赛", "  a", "第2场--day2", "  c", "第3场--day3", "  d"};
    QCOMPARE(treeTexts(w.ui->proLV), expected);
    QCOMPARE(modelTexts(*w.setupInfo), expected);
    // Afterwards the remembered item is the tree's current item, not the deleted day.
    QCOMPARE(w.curItem, w.ui->proLV->currentItem());
    // Nothing on disk changed.
    QVERIFY(readFile(contestpaths::dayFile(home, 4)).startsWith("NAME=第4场--day4\n"));
}

void ManageWindowTest::deleteOnlyDayShowsBlank()
{
    writeContest(home, {{taskFile("a"), taskFile("b")}});
    TestWindow w;
    openContest(w, home);
    // A task is shown first, then its day, so the deletion happens while the day table is up.
    click(w, treeItem(w, 0, 1));
    click(w, treeItem(w, 0));
    QCOMPARE(w.ui->infoWS->currentWidget(), w.ui->WStackPage);

    // Deleting the last day leaves no days, and the page falls back to blank with both pointers
    // cleared.
    contextMenu(w, treeItem(w, 0), QStringLiteral("删除"));
    QCOMPARE(w.ui->proLV->topLevelItemCount(), 0);
    QCOMPARE(w.setupInfo->getDayNum(), 0);
    QCOMPARE(w.ui->infoWS->currentWidget(), w.ui->blank);
    QCOMPARE(w.curTask, nullptr);
    QCOMPARE(w.curItem, nullptr);
}

void ManageWindowTest::addDay()
{
    writeContest(home, {{taskFile("a")}, {}, {taskFile("c")}});
    TestWindow w;
    openContest(w, home);
    click(w, treeItem(w, 0, 0));

    // Right-clicking empty space offers only 添加考试. The new day is appended with no tasks and gets
    // the contest's home folder.
    QCOMPARE(contextMenu(w, nullptr, QStringLiteral("添加考试")), QStringList{"添加考试"});
    QCOMPARE(treeTexts(w.ui->proLV),
             (QStringList{"第1场--day1", "  a", "第2场--day2", "第3场--day3", "  c", "第4场--day4"}));
    QCOMPARE(modelTexts(*w.setupInfo), treeTexts(w.ui->proLV));
    QCOMPARE(w.setupInfo->getDayInfo(3)->getTaskNum(), 0);
    QCOMPARE(w.setupInfo->getDayInfo(3)->getHome(), home);
    // The shown page stays.
    QCOMPARE(w.ui->infoWS->currentWidget(), w.ui->WStackPage1);
    // The shown task is still the first task of day 1.
    QCOMPARE(w.curTask, w.setupInfo->getDayInfo(0)->getTaskInfo(0));
}

void ManageWindowTest::addTask()
{
    writeContest(home, {{taskFile("a")}, {taskFile("b")}});
    TestWindow w;
    openContest(w, home);
    // Day 2 is shown in the day table before the task is added.
    click(w, treeItem(w, 1));
    // The day is collapsed first, so that the check below proves adding a task expands it.
    treeItem(w, 1)->setExpanded(false);

    QCOMPARE(contextMenu(w, treeItem(w, 1), QStringLiteral("添加试题")), (QStringList{"添加试题", "删除"}));
    QVERIFY(treeItem(w, 1)->isExpanded());
    // The new task is named Unknown and goes to the end of the right-clicked day.
    QCOMPARE(treeTexts(w.ui->proLV), (QStringList{"第1场--day1", "  a", "第2场--day2", "  b", "  Unknown"}));
    QCOMPARE(modelTexts(*w.setupInfo), treeTexts(w.ui->proLV));
    QCOMPARE(w.ui->dayTB->rowCount(), 2);
    // The day table gets the new row at once with the defaults: source files, 10 points of 10
    // marks each (100), 1 second, no checker.
    QCOMPARE(rowOf(w.ui->dayTB, 1), (QStringList{"Unknown", "", "源文件", "100", "10", "1sec", ""}));
    QCOMPARE(w.ui->infoWS->currentWidget(), w.ui->WStackPage);

    // A new task has the defaults, the three languages among them.
    const CTaskInfo *added = w.setupInfo->getDayInfo(1)->getTaskInfo(1);
    QCOMPARE(added->getCclnum(), 3);
    QCOMPARE(added->getCcl(QStringLiteral("c"))->command, QStringLiteral("gcc -o %o %i "));
}

void ManageWindowTest::menuEntries()
{
    writeContest(home, {{taskFile("a")}});
    TestWindow w;
    openContest(w, home);
    // An empty choice closes the menu without picking anything. Right-clicking an item still makes
    // it curItem, as the next checks show.
    QCOMPARE(contextMenu(w, nullptr, QString()), QStringList{"添加考试"});
    QCOMPARE(contextMenu(w, treeItem(w, 0), QString()), (QStringList{"添加试题", "删除"}));
    QCOMPARE(w.curItem, treeItem(w, 0));
    // A task offers only 删除.
    QCOMPARE(contextMenu(w, treeItem(w, 0, 0), QString()), QStringList{"删除"});
    QCOMPARE(w.curItem, treeItem(w, 0, 0));
    // Closing the menus changed nothing; adding a task with a task chosen does nothing either.
    w.ui->addTaskAct->trigger();
    QCOMPARE(treeTexts(w.ui->proLV), (QStringList{"第1场--day1", "  a"}));
    QCOMPARE(modelTexts(*w.setupInfo), treeTexts(w.ui->proLV));
}

void ManageWindowTest::hundredthDayOrTaskRefused()
{
    // The contest is built in memory rather than read from disk. It is filled to MaxDays days and
    // to MaxTasks tasks in the first day, and the counts below show both limits are 99.
    auto *contest = new CSetupInfo;
    contest->setHome(home);
    for (int d = 0; d < CSetupInfo::MaxDays; ++d)
        contest->addADay(new CDayInfo);
    for (int t = 0; t < CDayInfo::MaxTasks; ++t)
        contest->getDayInfo(0)->addATask(new CTaskInfo);
    TestWindow w;
    showContest(w, contest);
    QCOMPARE(w.ui->proLV->topLevelItemCount(), 99);

    // One more day is refused by both the tree and the model.
    contextMenu(w, nullptr, QStringLiteral("添加考试"));
    QCOMPARE(w.ui->proLV->topLevelItemCount(), 99);
    QCOMPARE(w.setupInfo->getDayNum(), 99);

    click(w, treeItem(w, 0));
    QCOMPARE(w.ui->dayTB->rowCount(), 99);
    // One more task is refused too, and the day table keeps its 99 rows.
    contextMenu(w, treeItem(w, 0), QStringLiteral("添加试题"));
    QCOMPARE(treeItem(w, 0)->childCount(), 99);
    QCOMPARE(w.setupInfo->getDayInfo(0)->getTaskNum(), 99);
    QCOMPARE(w.ui->dayTB->rowCount(), 99);
}

void ManageWindowTest::shownTaskFollowsAddsAndDeletes()
{
    writeContest(home, {{taskFile("a")}, {taskFile("b"), taskFile("c")}});
    TestWindow w;
    openContest(w, home);
    // c, the second task of the second day, is shown.
    click(w, treeItem(w, 1, 1));

    // Adding a day moves every day and task; the form still edits c.
    contextMenu(w, nullptr, QStringLiteral("添加考试"));
    QCOMPARE(w.curTask, w.setupInfo->getDayInfo(1)->getTaskInfo(1));
    // Typing renames c in the model and in its tree item at once.
    type(w.ui->basenameLE, QStringLiteral("c2"));
    QCOMPARE(w.setupInfo->getDayInfo(1)->getTaskInfo(1)->getTaskname(), QStringLiteral("c2"));
    QCOMPARE(treeItem(w, 1, 1)->text(0), QStringLiteral("c2"));

    // A task added to another day.
    contextMenu(w, treeItem(w, 0), QStringLiteral("添加试题"));
    // A task added to day 1 leaves curTask on c.
    QCOMPARE(w.curTask, w.setupInfo->getDayInfo(1)->getTaskInfo(1));

    // The first day deleted: c's day moves up, and the day that became current is shown.
    contextMenu(w, treeItem(w, 0), QStringLiteral("删除"));
    QCOMPARE(modelTexts(*w.setupInfo), (QStringList{"第1场--day1", "  b", "  c2", "第2场--day2"}));
    QCOMPARE(treeTexts(w.ui->proLV), modelTexts(*w.setupInfo));
    // c is now the second task of the first day, and curTask still names it.
    QCOMPARE(w.curTask, w.setupInfo->getDayInfo(0)->getTaskInfo(1));
    QCOMPARE(w.ui->infoWS->currentWidget(), w.ui->WStackPage);

    // An earlier task of c's day deleted: the task that became current is shown and edited.
    click(w, treeItem(w, 0, 1));
    // Deleting b, which comes before c2, moves c2 to index 0. The task page, the form and curTask
    // all follow it.
    contextMenu(w, treeItem(w, 0, 0), QStringLiteral("删除"));
    QCOMPARE(modelTexts(*w.setupInfo), (QStringList{"第1场--day1", "  c2", "第2场--day2"}));
    QCOMPARE(w.ui->infoWS->currentWidget(), w.ui->WStackPage1);
    QCOMPARE(w.curTask, w.setupInfo->getDayInfo(0)->getTaskInfo(0));
    QCOMPARE(w.ui->basenameLE->text(), QStringLiteral("c2"));
    // The rename still reaches both the model and c2's tree item.
    type(w.ui->basenameLE, QStringLiteral("c3"));
    QCOMPARE(modelTexts(*w.setupInfo), (QStringList{"第1场--day1", "  c3", "第2场--day2"}));
    QCOMPARE(treeTexts(w.ui->proLV), modelTexts(*w.setupInfo));

    // The shown task's day deleted: nothing is shown any more, and the form edits nothing.
    contextMenu(w, treeItem(w, 0), QStringLiteral("删除"));
    QCOMPARE(w.curTask, nullptr);
    QCOMPARE(w.ui->infoWS->currentWidget(), w.ui->WStackPage);
    // With curTask null, these edits reach no task, so the model stays a single empty day.
    w.ui->basenameLE->setText(QStringLiteral("ghost"));
    w.ui->tscSB->setValue(20);
    w.ui->scCB->click();
    QCOMPARE(modelTexts(*w.setupInfo), (QStringList{"第1场--day1"}));
}

void ManageWindowTest::deletingTheShownTaskShowsTheNextOne()
{
    writeContest(home, {{taskFile("a"), taskFile("b")}, {taskFile("c")}});
    TestWindow w;
    openContest(w, home);
    click(w, treeItem(w, 0, 0));
    // Deleting the shown task a shows b, which now takes index 0.
    contextMenu(w, treeItem(w, 0, 0), QStringLiteral("删除"));
    QCOMPARE(w.ui->infoWS->currentWidget(), w.ui->WStackPage1);
    QCOMPARE(w.ui->basenameLE->text(), QStringLiteral("b"));
    QCOMPARE(w.curTask, w.setupInfo->getDayInfo(0)->getTaskInfo(0));

    // The only task of a day: no task is current afterwards, and nothing is edited.
    click(w, treeItem(w, 1, 0));
    contextMenu(w, treeItem(w, 1, 0), QStringLiteral("删除"));
    QCOMPARE(w.curTask, nullptr);
    // curTask is null, so this edit is stored nowhere.
    w.ui->basenameLE->setText(QStringLiteral("ghost"));
    QCOMPARE(modelTexts(*w.setupInfo), (QStringList{"第1场--day1", "  b", "第2场--day2"}));
    QCOMPARE(treeTexts(w.ui->proLV), modelTexts(*w.setupInfo));
}

void ManageWindowTest::rightClickOnDayKeepsTheShownTask()
{
    writeContest(home, {{taskFile("a")}, {taskFile("b")}});
    TestWindow w;
    openContest(w, home);
    click(w, treeItem(w, 1, 0));
    // Right-clicking a day moves curItem to it, yet the task page stays up.
    contextMenu(w, treeItem(w, 0), QString());
    QCOMPARE(w.curItem, treeItem(w, 0));
    QCOMPARE(w.ui->infoWS->currentWidget(), w.ui->WStackPage1);

    // The rename reaches b's tree item, not the right-clicked day, so the tree item the form edits
    // is tracked apart from curItem.
    type(w.ui->basenameLE, QStringLiteral("bb"));
    QCOMPARE(treeTexts(w.ui->proLV), (QStringList{"第1场--day1", "  a", "第2场--day2", "  bb"}));
    QCOMPARE(modelTexts(*w.setupInfo), treeTexts(w.ui->proLV));
}

// Each row pairs the typed text with what the box shows afterwards. Only letters, digits, ".", "-"
// and "_" are kept, a name may not start with "." or "-", and it holds at most 99 characters.
void ManageWindowTest::nameRule_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");

    QTest::newRow("plain") << "sum" << "sum";
    QTest::newRow("all allowed characters") << "a.B-c_9" << "a.B-c_9";
    QTest::newRow("digit or underscore first") << "_9x" << "_9x";
    QTest::newRow("blank") << "ab c" << "abc";
    // é is refused and only the n stays; letters outside ASCII are not allowed.
    QTest::newRow("accented letter") << "né" << "n";
    QTest::newRow("Chinese") << "求和sum" << "sum";
    QTest::newRow("slash") << "a/b" << "ab";
    // Each shell character is dropped on its own, and the letters between them stay.
    QTest::newRow("shell characters") << "a;b$(c)`d'\"" << "abcd";
    QTest::newRow("dot first") << ".hidden" << "hidden";
    QTest::newRow("dash first") << "-rf" << "rf";
    // Each dot would be the first character, so the row expects the box to end still showing old.
    QTest::newRow("dots alone") << ".." << "old";
    QTest::newRow("99 characters") << QString(99, 'a') << QString(99, 'a');
    // The 100th character is refused, leaving 99.
    QTest::newRow("100 characters") << QString(100, 'b') << QString(99, 'b');
}

void ManageWindowTest::nameRule()
{
    QFETCH(QString, typed);
    QFETCH(QString, shown);

    writeContest(home, {{taskFile("old")}});
    TestWindow w;
    openContest(w, home);
    click(w, treeItem(w, 0, 0));
    type(w.ui->basenameLE, typed);
    QCOMPARE(w.ui->basenameLE->text(), shown);
    // A name that cannot be a name (the empty one) is not stored.
    const QString stored = shown.isEmpty() ? QStringLiteral("old") : shown;
    QCOMPARE(w.setupInfo->getDayInfo(0)->getTaskInfo(0)->getTaskname(), stored);
    QCOMPARE(treeItem(w, 0, 0)->text(0), stored);
}

void ManageWindowTest::nameRuleRefusesPaste()
{
    writeContest(home, {{taskFile("old")}});
    TestWindow w;
    openContest(w, home);
    click(w, treeItem(w, 0, 0));
    w.ui->basenameLE->setFocus();
    w.ui->basenameLE->selectAll();
    // A paste that breaks the rule is refused as a whole, so the box keeps old each time. Typing,
    // by contrast, drops only the refused characters.
    for (const QString &pasted : {QStringLiteral("x y"), QStringLiteral("é"), QStringLiteral("a\nb")}) {
        QApplication::clipboard()->setText(pasted);
        w.ui->basenameLE->paste();
        QCOMPARE(w.ui->basenameLE->text(), QStringLiteral("old"));
    }
    // A valid paste over the selected text is stored at once.
    QApplication::clipboard()->setText(QStringLiteral("new_name"));
    w.ui->basenameLE->selectAll();
    w.ui->basenameLE->paste();
    QCOMPARE(w.setupInfo->getDayInfo(0)->getTaskInfo(0)->getTaskname(), QStringLiteral("new_name"));
}

void ManageWindowTest::nameFromFileShownAsItIs()
{
    // The rule binds typing only. A name read from the file keeps its blank in the tree and in the
    // box.
    writeContest(home, {{taskFile("a b")}});
    TestWindow w;
    openContest(w, home);
    QCOMPARE(treeItem(w, 0, 0)->text(0), QStringLiteral("a b"));
    click(w, treeItem(w, 0, 0));
    QCOMPARE(w.ui->basenameLE->text(), QStringLiteral("a b"));

    // Edits are stored once the name keeps the rule.
    w.ui->basenameLE->setFocus();
    w.ui->basenameLE->end(false);
    // X is typed at the end of a name that still holds its blank, so the stored name stays "a b".
    QTest::keyClick(w.ui->basenameLE, Qt::Key_X);
    QCOMPARE(w.setupInfo->getDayInfo(0)->getTaskInfo(0)->getTaskname(), QStringLiteral("a b"));
    type(w.ui->basenameLE, QStringLiteral("ab"));
    QCOMPARE(w.setupInfo->getDayInfo(0)->getTaskInfo(0)->getTaskname(), QStringLiteral("ab"));
    QCOMPARE(treeItem(w, 0, 0)->text(0), QStringLiteral("ab"));
}

void ManageWindowTest::commitType()
{
    // INVALID shows as the 答案文件 entry, but the stored type stays INVALID until the box changes.
    writeContest(home, {{taskFile("a", "TYPE=INVALID\n")}});
    TestWindow w;
    openContest(w, home);
    click(w, treeItem(w, 0, 0));
    CTaskInfo *task = w.setupInfo->getDayInfo(0)->getTaskInfo(0);
    QCOMPARE(w.ui->submitCB->currentText(), QStringLiteral("答案文件"));
    QCOMPARE(task->getCommitType(), INVALID);

    // Index 0 stores SOURCE and index 1 stores ANSWERS.
    w.ui->submitCB->setCurrentIndex(0);
    QCOMPARE(task->getCommitType(), SOURCE);
    w.ui->submitCB->setCurrentIndex(1);
    QCOMPARE(task->getCommitType(), ANSWERS);
}

void ManageWindowTest::limits()
{
    writeContest(home, {{taskFile("a", "LIMIT=1.5\nMEMLIMITS=128\n")}});
    TestWindow w;
    openContest(w, home);
    click(w, treeItem(w, 0, 0));
    CTaskInfo *task = w.setupInfo->getDayInfo(0)->getTaskInfo(0);

    // Typing 3 and then one step down gives 2 seconds, so the box steps by one second.
    type(w.ui->timelimitSB, QStringLiteral("3"));
    QCOMPARE(task->getTimelimit(), 3.0f);
    w.ui->timelimitSB->stepDown();
    QCOMPARE(task->getTimelimit(), 2.0f);
    type(w.ui->memlimitSB, QStringLiteral("256"));
    QCOMPARE(task->getMemlimit(), 256);
    // -1 is accepted by the memory box and stored as is.
    type(w.ui->memlimitSB, QStringLiteral("-1"));
    QCOMPARE(task->getMemlimit(), -1);
    QCOMPARE(w.ui->memlimitSB->value(), -1);
}

void ManageWindowTest::equalShareOfTestPoints()
{
    writeContest(home, {{taskFile("a")}});
    TestWindow w;
    openContest(w, home);
    click(w, treeItem(w, 0, 0));
    CTaskInfo *task = w.setupInfo->getDayInfo(0)->getTaskInfo(0);

    // Three points share the default total of 100: each mark is 100 / 3 = 33 in whole numbers,
    // while the box keeps 100.
    type(w.ui->testpointnumSB, QStringLiteral("3"));
    QCOMPARE(task->getSamplenum(), 3);
    QCOMPARE(marksOf(*task, 3), (QList<int>{33, 33, 33}));
    QCOMPARE(cellsOf(w.ui->spTB), (QStringList{"33", "33", "33"}));
    QCOMPARE(w.ui->tscSB->value(), 100);
    QVERIFY(w.ui->aveCB->isChecked());

    click(w, treeItem(w, 0));
    // The day table sums the stored marks, 3 × 33 = 99, and shows the new count of 3.
    QCOMPARE(w.ui->dayTB->item(0, 3)->text(), QStringLiteral("99"));
    QCOMPARE(w.ui->dayTB->item(0, 4)->text(), QStringLiteral("3"));

    // Shown again, the box holds the stored sum.
    click(w, treeItem(w, 0, 0));
    QCOMPARE(w.ui->tscSB->value(), 99);
}

void ManageWindowTest::totalOverTestPoints()
{
    writeContest(home, {{taskFile("a", "SAMPLES=3\n")}});
    TestWindow w;
    openContest(w, home);
    click(w, treeItem(w, 0, 0));
    CTaskInfo *task = w.setupInfo->getDayInfo(0)->getTaskInfo(0);

    // 61 over 3 points is 20 each with the remainder dropped, yet the box still shows the typed
    // 61.
    type(w.ui->tscSB, QStringLiteral("61"));
    QCOMPARE(marksOf(*task, 3), (QList<int>{20, 20, 20}));
    QCOMPARE(cellsOf(w.ui->spTB), (QStringList{"20", "20", "20"}));
    QCOMPARE(w.ui->tscSB->value(), 61);
    // The total box steps by 10, to 71, and 71 / 3 = 23 per point.
    w.ui->tscSB->stepUp();
    QCOMPARE(w.ui->tscSB->value(), 71);
    QCOMPARE(marksOf(*task, 3), (QList<int>{23, 23, 23}));
    QCOMPARE(task->getSampleMark(4), 10); // past the test points nothing changes
}

void ManageWindowTest::markCells_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("mark");
    QTest::addColumn<int>("total");

    QTest::newRow("number") << "7" << 7 << 97;
    QTest::newRow("zero") << "0" << 0 << 90;
    QTest::newRow("not a number") << "abc" << 0 << 90;
    // Text that is not a whole number, "7x" included, stores 0.
    QTest::newRow("number and text") << "7x" << 0 << 90;
    // A negative number leaves the mark at 10 and the total at 100.
    QTest::newRow("negative keeps the mark") << "-5" << 10 << 100;
    QTest::newRow("large") << "300" << 300 << 390;
}

void ManageWindowTest::markCells()
{
    QFETCH(QString, typed);
    QFETCH(int, mark);
    QFETCH(int, total);

    writeContest(home, {{taskFile("a")}});
    TestWindow w;
    openContest(w, home);
    click(w, treeItem(w, 0, 0));
    CTaskInfo *task = w.setupInfo->getDayInfo(0)->getTaskInfo(0);
    QVERIFY(!w.ui->spTB->isEnabled());
    w.ui->aveCB->click(); // leaves equal marks: the table opens, the total box closes
    QVERIFY(w.ui->spTB->isEnabled());
    QVERIFY(!w.ui->tscSB->isEnabled());

    // editCell writes cell (0, 0), which is test point 1.
    editCell(w.ui->spTB, 0, 0, typed);
    QCOMPARE(task->getSampleMark(1), mark);
    QCOMPARE(task->getTotal(), total);
    QCOMPARE(w.ui->tscSB->value(), total);
    // The cell keeps the typed text even when the stored mark differs from it.
    QCOMPARE(w.ui->spTB->item(0, 0)->text(), typed);
    QCOMPARE(marksOf(*task, 10).mid(1), QVector<int>(9, 10).toList()); // the others keep theirs
}

void ManageWindowTest::zeroTestPoints()
{
    writeContest(home, {{taskFile("a", "SAMPLES=0\n")}});
    TestWindow w;
    openContest(w, home);
    click(w, treeItem(w, 0, 0));
    CTaskInfo *task = w.setupInfo->getDayInfo(0)->getTaskInfo(0);
    // With SAMPLES=0 the table has no columns, yet equal marks stay on and the total box stays
    // open at 0.
    QCOMPARE(w.ui->spTB->columnCount(), 0);
    QVERIFY(w.ui->aveCB->isChecked());
    QVERIFY(w.ui->tscSB->isEnabled());
    QCOMPARE(w.ui->tscSB->value(), 0);

    // The box keeps 50, but with no points no mark changes: the first three stay at the default
    // 10.
    type(w.ui->tscSB, QStringLiteral("50"));
    QCOMPARE(w.ui->tscSB->value(), 50);
    QCOMPARE(marksOf(*task, 3), (QList<int>{10, 10, 10}));
    QCOMPARE(task->getSamplenum(), 0);

    // Back to points: the box's value is shared out.
    type(w.ui->testpointnumSB, QStringLiteral("4"));
    // The 50 kept in the box is split four ways, 50 / 4 = 12 each.
    QCOMPARE(marksOf(*task, 4), (QList<int>{12, 12, 12, 12}));
    QCOMPARE(cellsOf(w.ui->spTB), (QStringList{"12", "12", "12", "12"}));
}

void ManageWindowTest::windowGoesWithAnOpenCellEditor()
{
    // Closing the window while a mark is being typed: the editor commits while the widgets go, and
    // no slot of the window may run by then.
    writeContest(home, {{taskFile("a")}});
    // The window is made on the heap so it can be deleted while the cell editor is open.
    auto *w = new TestWindow;
    openContest(*w, home);
    click(*w, treeItem(*w, 0, 0));
    w->ui->aveCB->click();
    // Column 2 is test point 3. A click and then a double-click open a line editor inside the
    // viewport.
    const QRect cell = w->ui->spTB->visualRect(w->ui->spTB->model()->index(0, 2));
    QTest::mouseClick(w->ui->spTB->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
    QTest::mouseDClick(w->ui->spTB->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
    auto *editor = w->ui->spTB->viewport()->findChild<QLineEdit *>();
    QVERIFY(editor);
    QTest::keyClicks(editor, "42");
    // The test passes if deleting the window with text pending in the editor returns.
    delete w;
}

void ManageWindowTest::languages_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("edit");
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<QString>("fixed");

    // Each row names one language's check box and options field, its suffix, and the fixed part of
    // its command, which ends in "%i ".
    QTest::newRow("C") << "scCB" << "scLE" << "c" << "gcc -o %o %i ";
    QTest::newRow("C++") << "scplusCB" << "scplusLE" << "cpp" << "g++ -o %o %i ";
    QTest::newRow("PASCAL") << "spascalCB" << "spascalLE" << "pas" << "fpc %i ";
}

void ManageWindowTest::languages()
{
    QFETCH(QString, box);
    QFETCH(QString, edit);
    QFETCH(QString, suffix);
    QFETCH(QString, fixed);

    // A java command is added so that the form's three languages are not the only ones.
    writeContest(home, {{taskFile("a", "CCL=java@javac %i \n")}});
    TestWindow w;
    openContest(w, home);
    click(w, treeItem(w, 0, 0));
    CTaskInfo *task = w.setupInfo->getDayInfo(0)->getTaskInfo(0);
    auto *check = w.findChild<QCheckBox *>(box);
    auto *options = w.findChild<QLineEdit *>(edit);
    // The default command has nothing after its "%i ", so the options field starts empty.
    QVERIFY(check->isChecked());
    QVERIFY(options->isEnabled());
    QCOMPARE(options->text(), QString());

    // Unchecking removes the suffix's command and closes the field.
    check->click();
    QVERIFY(!task->getCcl(suffix));
    QVERIFY(!options->isEnabled());
    QCOMPARE(options->text(), QString());

    // Checking again adds the fixed command at the end of the list. The index check relies on
    // getCcl(int) counting from 1.
    check->click();
    QVERIFY(task->getCcl(suffix));
    QCOMPARE(task->getCcl(suffix)->command, fixed);
    QCOMPARE(task->getCcl(task->getCclnum())->suffix, suffix); // appended after the others
    QVERIFY(options->isEnabled());

    // Options are appended to the fixed part, e.g. "gcc -o %o %i " + "-O2 -lm", and clearing them
    // restores the fixed part alone.
    type(options, QStringLiteral("-O2 -lm"));
    QCOMPARE(task->getCcl(suffix)->command, fixed + "-O2 -lm");
    type(options, QString());
    QCOMPARE(task->getCcl(suffix)->command, fixed);
    // The options may hold "%i " themselves, giving "gcc -o %o %i -DN=%i -g".
    type(options, QStringLiteral("-DN=%i -g"));
    QCOMPARE(task->getCcl(suffix)->command, fixed + "-DN=%i -g");

    // Shown again: the options after the last "%i ".
    click(w, treeItem(w, 0));
    click(w, treeItem(w, 0, 0));
    // When shown again, the split falls at the last "%i ", so only -g appears although the stored
    // command keeps "-DN=%i -g".
    QCOMPARE(options->text(), QStringLiteral("-g"));
    // The other language's command is never touched.
    QCOMPARE(task->getCcl(QStringLiteral("java"))->command, QStringLiteral("javac %i "));
    // The three languages plus java.
    QCOMPARE(task->getCclnum(), 4);
}

void ManageWindowTest::optionsFromTheLastMark()
{
    // The C command holds "%i " twice, the pas command "fpc" holds none, and there is no cpp
    // command.
    writeContest(home, {{"NAME=a\nCCL=c@gcc -o %o %i -include %i -O2\nCCL=pas@fpc\n"}});
    TestWindow w;
    openContest(w, home);
    click(w, treeItem(w, 0, 0));
    CTaskInfo *task = w.setupInfo->getDayInfo(0)->getTaskInfo(0);
    // The field shows what follows the last "%i ", which is -O2.
    QCOMPARE(w.ui->scLE->text(), QStringLiteral("-O2"));
    // With no cpp command, the C++ box is clear and its field closed.
    QVERIFY(!w.ui->scplusCB->isChecked());
    QVERIFY(!w.ui->scplusLE->isEnabled());
    // A command without "%i " shows no options, and editing them appends after the whole command.
    QVERIFY(w.ui->spascalCB->isChecked());
    QCOMPARE(w.ui->spascalLE->text(), QString());
    QCOMPARE(task->getCcl(QStringLiteral("c"))->command, QStringLiteral("gcc -o %o %i -include %i -O2"));

    type(w.ui->scLE, QStringLiteral("-g"));
    // Writing options keeps the command up to its first "%i " and replaces the rest: "gcc -o %o %i
    // " + "-g".
    QCOMPARE(task->getCcl(QStringLiteral("c"))->command, QStringLiteral("gcc -o %o %i -g"));
    type(w.ui->spascalLE, QStringLiteral("-O2"));
    // "fpc" has no "%i ", so the result is "fpc" + "%i " + "-O2".
    QCOMPARE(task->getCcl(QStringLiteral("pas"))->command, QStringLiteral("fpc%i -O2"));
}

void ManageWindowTest::duplicateLanguageCommands()
{
    // The judge compiles with the first command of a suffix: that one is shown and edited, and
    // switching the language off removes them all.
    writeContest(home, {{"NAME=a\nCCL=c@gcc -o %o %i -O1\nCCL=c@gcc -o %o %i -O3\n"}});
    TestWindow w;
    openContest(w, home);
    click(w, treeItem(w, 0, 0));
    CTaskInfo *task = w.setupInfo->getDayInfo(0)->getTaskInfo(0);
    // -O1 comes from the first of the two C commands.
    QCOMPARE(w.ui->scLE->text(), QStringLiteral("-O1"));
    // Unchecking removes both C commands, taking the count from 2 to 0.
    w.ui->scCB->click();
    QCOMPARE(task->getCclnum(), 0);
    w.ui->scCB->click();
    QCOMPARE(task->getCclnum(), 1);
    // Checking again adds one command with the fixed part, neither of the old ones.
    QCOMPARE(task->getCcl(1)->command, QStringLiteral("gcc -o %o %i "));
}

void ManageWindowTest::secondContestInOneWindow()
{
    g_directory = scratch.path() + "/no-program-dir/";
    const QString first = home + "/first";
    const QString second = home + "/second";
    TestWindow w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    {
        // ModalDriver answers the new-contest dialog the button opens, with the contest's name and
        // folder. It lives only for this one click.
        ModalDriver driver({ModalDriver::newContest(QStringLiteral("一"), first)});
        w.ui->newGamePB->click();
    }
    // The first contest gets one day with one task, renamed first_task.
    contextMenu(w, nullptr, QStringLiteral("添加考试"));
    contextMenu(w, treeItem(w, 0), QStringLiteral("添加试题"));
    click(w, treeItem(w, 0, 0));
    type(w.ui->basenameLE, QStringLiteral("first_task"));

    {
        ModalDriver driver({ModalDriver::newContest(QStringLiteral("二"), second)});
        // The menu action starts the second contest. The file check below shows the first contest
        // was saved on the way.
        w.ui->newGameAct->trigger();
    }
    QVERIFY(readFile(contestpaths::taskFile(first, 1, 1)).contains("NAME=first_task\n"));
    // The window now holds the second, empty contest, with nothing chosen.
    QCOMPARE(w.setupInfo->getHome(), second);
    QCOMPARE(w.ui->proLV->topLevelItemCount(), 0);
    QCOMPARE(w.ui->infoWS->currentWidget(), w.ui->blank);
    QCOMPARE(w.curTask, nullptr);
    QCOMPARE(w.curItem, nullptr);

    // One connection per signal of the page (the language boxes have the form's own one besides).
    const QList<QPair<const QObject *, const char *>> page = {
        {w.ui->proLV, SIGNAL(customContextMenuRequested(QPoint))},
        {w.ui->addDayAct, SIGNAL(triggered(bool))},
        {w.ui->addTaskAct, SIGNAL(triggered(bool))},
        {w.ui->deleteAct, SIGNAL(triggered(bool))},
        {w.ui->proLV, SIGNAL(itemClicked(QTreeWidgetItem *, int))},
        {w.ui->basenameLE, SIGNAL(textChanged(QString))},
        {w.ui->submitCB, SIGNAL(currentTextChanged(QString))},
        {w.ui->tscSB, SIGNAL(textChanged(QString))},
        {w.ui->testpointnumSB, SIGNAL(textChanged(QString))},
        {w.ui->spTB, SIGNAL(cellChanged(int, int))},
        {w.ui->timelimitSB, SIGNAL(textChanged(QString))},
        {w.ui->memlimitSB, SIGNAL(textChanged(QString))},
        {w.ui->methodCB, SIGNAL(currentTextChanged(QString))},
        {w.ui->stringCB, SIGNAL(currentTextChanged(QString))},
        {w.ui->numCB, SIGNAL(currentTextChanged(QString))},
        {w.ui->preciseSB, SIGNAL(textChanged(QString))},
        {w.ui->methodPB, SIGNAL(clicked(bool))},
        {w.ui->scLE, SIGNAL(textChanged(QString))},
        {w.ui->scplusLE, SIGNAL(textChanged(QString))},
        {w.ui->spascalLE, SIGNAL(textChanged(QString))},
    };
    // Each page signal must have exactly one receiver; a second set of connections from the new
    // contest would make one gesture act twice.
    for (const auto &[sender, signal] : page)
        QVERIFY2(ConnectionCount::of(sender, signal) == 1, signal);
    // The language boxes have two receivers each: the page's one and the form's own.
    for (const QObject *box : {w.ui->scCB, w.ui->scplusCB, w.ui->spascalCB})
        QCOMPARE(ConnectionCount::of(box, SIGNAL(clicked(bool))), 2);

    // One gesture, one change, and only the second contest shows.
    w.ui->addDayAct->trigger();
    // Triggering the action once gives exactly one day.
    QCOMPARE(w.setupInfo->getDayNum(), 1);
    contextMenu(w, treeItem(w, 0), QStringLiteral("添加试题"));
    QCOMPARE(w.setupInfo->getDayInfo(0)->getTaskNum(), 1);
    click(w, treeItem(w, 0, 0));
    type(w.ui->basenameLE, QStringLiteral("x"));
    // Only the second contest's day and task appear, and the tree matches the model.
    QCOMPARE(treeTexts(w.ui->proLV), (QStringList{"第1场--day1", "  x"}));
    QCOMPARE(modelTexts(*w.setupInfo), treeTexts(w.ui->proLV));
}

// QTEST_MAIN creates the application object that widgets and the clipboard need, then runs every
// private slot, calling init before each.
QTEST_MAIN(ManageWindowTest)
#include "tst_managewindow.moc"
