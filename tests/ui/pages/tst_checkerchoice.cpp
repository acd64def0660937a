// The checker choice of the task form: from method, sub-choice, precision or custom program to the
// stored checker name, and from a stored name back to the form, which never stores meanwhile.

#include "pagefixture.h"

#include "startup.h"

#include <QComboBox>
#include <QFileDialog>
#include <QFrame>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>

using namespace pagefixture;

namespace {

// Builds the text of a one-task file whose PLUG line holds the checker name under test;
// taskFile("t", "quillard") yields NAME=t, TYPE=SOURCE, PLUG=quillard and the fixed CCL line.
QByteArray taskFile(const QByteArray &name, const QByteArray &plug)
{
    return "NAME=" + name + "\nTYPE=SOURCE\nPLUG=" + plug + "\nCCL=c@gcc -o %o %i \n";
}

// The widgets of the checker part that are not hidden, in a fixed order.
QStringList shownParts(TestWindow &w)
{
    QStringList shown;
    // isHidden is used rather than isVisible, so the result depends only on what the form hid and
    // not on whether the window is on screen; the fixed order makes every comparison with an
    // expected list order-sensitive.
    for (QWidget *part : QList<QWidget *>{w.ui->stringCB, w.ui->numCB, w.ui->floatF, w.ui->customF})
        if (!part->isHidden())
            shown << part->objectName();
    return shown;
}

void choose(QComboBox *box, const QString &text)
{
    // Entries are picked by their displayed text, so each data row names an entry exactly as the
    // form shows it; an empty text picks the entry whose text is empty.
    const int entry = box->findText(text);
    // findText gives -1 when no entry matches; QVERIFY2 then fails the test but returns only from
    // this helper, so the caller goes on with the box unchanged.
    QVERIFY2(entry >= 0, qPrintable(text));
    // setCurrentIndex emits the change signals only when the index differs, so choosing the entry
    // that is already current leaves the form untouched.
    box->setCurrentIndex(entry);
}

} // namespace

// Each private slot is one test function; a _data slot feeds its namesake row by row, and init
// runs before every function and every row.
class CheckerChoiceTest : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void formToName_data();
    void formToName();
    void nameToForm_data();
    void nameToForm();
    void sameMethodTwice_data();
    void sameMethodTwice();
    void customDialog();
    void customDialogCancelled();
    void noTaskShown();

private:
    // Shows the one task of a one-day contest whose checker name is plug.
    void showTask(TestWindow &w, const QByteArray &plug);
    // Performs one operator step "widget=value" on the checker part.
    void perform(TestWindow &w, const QString &step);

    // One temporary directory for the whole run, removed with the test object; each test works in
    // its own subdirectory of it.
    QTemporaryDir scratch;
    // Contest directory of the test or data row now running, set by init.
    QString home;
};

void CheckerChoiceTest::init()
{
    QVERIFY(scratch.isValid());
    // The function name plus the data tag gives every row its own directory, so no row sees files
    // that an earlier row wrote.
    home = scratch.filePath(QString::fromLatin1(QTest::currentTestFunction()) + QTest::currentDataTag());
    QVERIFY(QDir().mkpath(home));
}

void CheckerChoiceTest::showTask(TestWindow &w, const QByteArray &plug)
{
    // One day holding one task, written to disk before the window opens the contest.
    writeContest(home, {{taskFile("t", plug)}});
    openContest(w, home);
    // Clicking the first task under the first day makes it the current task and fills the checker
    // part from its stored name.
    click(w, treeItem(w, 0, 0));
    // Confirms that the task is current and that filling the form did not rewrite the name it was
    // filled from.
    QCOMPARE(w.curTask->getPlugname(), QString::fromUtf8(plug));
}

void CheckerChoiceTest::perform(TestWindow &w, const QString &step)
{
    // The widget is the text before the first '='; the value is everything after it, further '='
    // signs included, and is empty for steps such as "string=" or "method=".
    const QString widget = step.section('=', 0, 0);
    const QString value = step.section('=', 1);
    if (widget == QLatin1String("method")) {
        choose(w.ui->methodCB, value);
    } else if (widget == QLatin1String("string")) {
        choose(w.ui->stringCB, value);
    } else if (widget == QLatin1String("num")) {
        choose(w.ui->numCB, value);
    } else if (widget == QLatin1String("precise")) {
        type(w.ui->preciseSB, value);
    } else if (widget == QLatin1String("custom")) {
        // The custom step first puts a small shell script under home/checkers so the file dialog
        // has a real file to pick; the stored name is then the file name alone, as the formToName
        // rows expect.
        QVERIFY(QDir().mkpath(home + "/checkers"));
        QVERIFY(writeFile(home + "/checkers/" + value, "#!/bin/sh\n"));
        // The driver answers the next modal window by choosing that file, which must exist before
        // methodPB opens the dialog.
        ModalDriver driver({ModalDriver::choose(home + "/checkers/" + value)});
        w.ui->methodPB->click();
        // Exactly one modal window, the file dialog, must have come up.
        QCOMPARE(driver.seen().size(), 1);
    } else {
        // An unknown widget fails the row, so a misspelt step cannot pass unnoticed.
        QFAIL(qPrintable("unknown step " + step));
    }
}

void CheckerChoiceTest::formToName_data()
{
    // Each row lists steps performed in order and the stored name expected after each one, so the
    // two lists must be equally long.
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QStringList>("names"); // the stored name after each step

    // These texts must match the methodCB entries exactly, since choose looks entries up by text.
    const QString string = QStringLiteral("method=字符串比较");
    const QString integer = QStringLiteral("method=整数比较");
    const QString floating = QStringLiteral("method=浮点数比较");
    // Choosing a method alone stores nothing; only the sub-choice yields a name, hence the empty
    // first name in each row.
    QTest::newRow("string, whole text") << QStringList{string, "string=全文完全直接比较（不过滤）"}
                                        << QStringList{"", "mirrowen"};
    QTest::newRow("string, several lines") << QStringList{string, "string=多行单字符串（过滤行内空格）"}
                                           << QStringList{"", "dunmarrow"};
    QTest::newRow("string, one line") << QStringList{string, "string=单行单字符串（过滤行内空格）"}
                                      << QStringList{"", "plenwick"};
    // Going back to the sub-choice's empty entry clears the name again.
    QTest::newRow("string, back to the empty entry")
        << QStringList{string, "string=单行单字符串（过滤行内空格）", "string="} << QStringList{"", "plenwick", ""};
    QTest::newRow("integer, one line one number") << QStringList{integer, "num=单行单个数字比较"}
                                                  << QStringList{"", "hestrune"};
    QTest::newRow("integer, one line numbers") << QStringList{integer, "num=单行多个数字比较"}
                                               << QStringList{"", "bostrand"};
    QTest::newRow("integer, lines one number") << QStringList{integer, "num=多行单个数字比较"}
                                               << QStringList{"", "selbrisk"};
    QTest::newRow("integer, lines numbers") << QStringList{integer, "num=多行多个数字比较"}
                                            << QStringList{"", "quillard"};
    // Changing the method clears a name that came from the old method's sub-choice before a new
    // sub-choice sets one.
    QTest::newRow("quillard, then string clears, then whole text")
        << QStringList{integer, "num=多行多个数字比较", string, "string=全文完全直接比较（不过滤）"}
        << QStringList{"", "quillard", "", "mirrowen"};
    // Trace: the float method stores nothing, precision 2 alone still nothing, 多行单个数字比较 gives
    // mlsn_float_2e, precision 4 rewrites it to mlsn_float_4e, and the next sub-choice keeps 4 and
    // gives slmn_float_4e.
    QTest::newRow("float follows precision and sub-choice")
        << QStringList{floating, "precise=2", "num=多行单个数字比较", "precise=4", "num=单行多个数字比较"}
        << QStringList{"", "", "mlsn_float_2e", "mlsn_float_4e", "slmn_float_4e"};
    // Without a precision step the box stays at 1, so each of the four numeric sub-choices gives
    // its prefix followed by _float_1e.
    QTest::newRow("float, every prefix")
        << QStringList{floating, "num=单行单个数字比较", "num=单行多个数字比较", "num=多行单个数字比较",
                       "num=多行多个数字比较"}
        << QStringList{"", "slsn_float_1e", "slmn_float_1e", "mlsn_float_1e", "mlmn_float_1e"};
    // 5 is the highest precision these rows use; nameToForm shows a stored 7 as 5.
    QTest::newRow("float, highest precision") << QStringList{floating, "num=多行多个数字比较", "precise=5"}
                                              << QStringList{"", "mlmn_float_1e", "mlmn_float_5e"};
    // Between float and integer the name is cleared even when the same sub-choice entry is chosen
    // on both sides.
    QTest::newRow("float to integer clears") << QStringList{floating, "num=单行单个数字比较", integer,
                                                             "num=单行单个数字比较"}
                                             << QStringList{"", "slsn_float_1e", "", "hestrune"};
    QTest::newRow("integer to float clears") << QStringList{integer, "num=多行多个数字比较", floating,
                                                             "num=多行多个数字比较"}
                                             << QStringList{"", "quillard", "", "mlmn_float_1e"};
    // The empty method entry clears the name as well.
    QTest::newRow("no method after a sub-choice clears")
        << QStringList{string, "string=全文完全直接比较（不过滤）", "method="} << QStringList{"", "mirrowen", ""};
    // A name picked through the dialog survives method changes, unlike one from a sub-choice; only
    // a sub-choice under the new method replaces it.
    QTest::newRow("custom name kept until a sub-choice")
        << QStringList{"method=自定义方式比较", "custom=mychecker", integer, floating, "num=单行单个数字比较"}
        << QStringList{"", "mychecker", "mychecker", "mychecker", "slsn_float_1e"};
    // A name picked through the dialog is stored as given, also when it is one the row calls a
    // system checker.
    QTest::newRow("custom, one of the system's checkers")
        << QStringList{"method=自定义方式比较", "custom=tarsomel"} << QStringList{"", "tarsomel"};
}

void CheckerChoiceTest::formToName()
{
    QFETCH(QStringList, steps);
    QFETCH(QStringList, names);
    // Guards against a data row whose two lists differ in length.
    QCOMPARE(steps.size(), names.size());

    TestWindow w;
    // Starts from a task with an empty checker name, matching the empty first expected name.
    showTask(w, "");
    // The task is read from the setup after every step, so the check covers what is stored and not
    // only what the form shows.
    const CTaskInfo *task = w.setupInfo->getDayInfo(0)->getTaskInfo(0);
    for (int i = 0; i < steps.size(); ++i) {
        perform(w, steps[i]);
        QVERIFY2(task->getPlugname() == names[i],
                 qPrintable(QStringLiteral("after %1: %2").arg(steps[i], task->getPlugname())));
    }
    // The name goes into the task file as it is.
    QVERIFY(w.setupInfo->saveSetupInfo());
    // On disk days and tasks count from 1, against index 0 in memory; the PLUG line is matched
    // with both newlines, so the last name must stand alone and an empty one must appear as a bare
    // PLUG= line.
    QVERIFY(readFile(contestpaths::taskFile(home, 1, 1)).contains("\nPLUG=" + names.last().toUtf8() + "\n"));
}

void CheckerChoiceTest::nameToForm_data()
{
    // Each row gives a stored name and the form it must produce: the indexes of methodCB, stringCB
    // and numCB, the precision box value, the shown checker widgets and the custom line edit's
    // text.
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<int>("method");
    QTest::addColumn<int>("string");
    QTest::addColumn<int>("num");
    QTest::addColumn<int>("precise");
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<QString>("custom");

    const QStringList none;
    const QStringList string{"stringCB"};
    const QStringList num{"numCB"};
    const QStringList floating{"numCB", "floatF"};
    const QStringList custom{"customF"};
    // Across the rows method index 0 is no method, 1 string, 2 integer, 3 float and 4 custom; the
    // precision box shows 1 whenever no precision is read.
    QTest::newRow("empty") << QByteArray() << 0 << 0 << 0 << 1 << none << "";
    QTest::newRow("mirrowen") << QByteArray("mirrowen") << 1 << 1 << 0 << 1 << string << "";
    QTest::newRow("dunmarrow") << QByteArray("dunmarrow") << 1 << 2 << 0 << 1 << string << "";
    QTest::newRow("plenwick") << QByteArray("plenwick") << 1 << 3 << 0 << 1 << string << "";
    QTest::newRow("hestrune") << QByteArray("hestrune") << 2 << 0 << 1 << 1 << num << "";
    QTest::newRow("bostrand") << QByteArray("bostrand") << 2 << 0 << 2 << 1 << num << "";
    QTest::newRow("selbrisk") << QByteArray("selbrisk") << 2 << 0 << 3 << 1 << num << "";
    QTest::newRow("quillard") << QByteArray("quillard") << 2 << 0 << 4 << 1 << num << "";
    QTest::newRow("slsn_float_3e") << QByteArray("slsn_float_3e") << 3 << 0 << 1 << 3 << floating << "";
    QTest::newRow("slmn_float_1e") << QByteArray("slmn_float_1e") << 3 << 0 << 2 << 1 << floating << "";
    QTest::newRow("mlsn_float_5e") << QByteArray("mlsn_float_5e") << 3 << 0 << 3 << 5 << floating << "";
    // A precision of 7 shows as 5, the spin box keeping its value within its range, while the
    // stored name stays as it was.
    QTest::newRow("mlmn_float_7e beyond the box") << QByteArray("mlmn_float_7e") << 3 << 0 << 4 << 5 << floating << "";
    // A precision that is not a digit, is 0 or is missing hides the precision frame and leaves the
    // box at 1, though the method stays float.
    QTest::newRow("slsn_float_xe hides the precision") << QByteArray("slsn_float_xe") << 3 << 0 << 1 << 1 << num << "";
    QTest::newRow("precision 0 hides it") << QByteArray("slsn_float_0e") << 3 << 0 << 1 << 1 << num << "";
    QTest::newRow("too short for a precision") << QByteArray("mlmn_float_") << 3 << 0 << 4 << 1 << num << "";
    // Text after the precision does not matter: slmn_float_2e_v2 still shows sub-choice 2 and
    // precision 2.
    QTest::newRow("float with a longer tail") << QByteArray("slmn_float_2e_v2") << 3 << 0 << 2 << 2 << floating << "";
    // An unknown lower-case four-letter prefix still counts as float: the method is float, the
    // sub-choice box stays at its empty entry and precision 4 is shown.
    QTest::newRow("float rule, unknown prefix") << QByteArray("xlyz_float_4e") << 3 << 0 << 0 << 4 << floating << "";
    // An upper-case prefix, or _float after five characters as in the next row, makes the name a
    // custom one shown as it stands.
    QTest::newRow("upper case is no float name") << QByteArray("SLSN_float_3e") << 4 << 0 << 0 << 1 << custom
                                                 << "SLSN_float_3e";
    QTest::newRow("_float elsewhere") << QByteArray("slsnx_float_3e") << 4 << 0 << 0 << 1 << custom
                                      << "slsnx_float_3e";
    QTest::newRow("custom") << QByteArray("mychecker") << 4 << 0 << 0 << 1 << custom << "mychecker";
    QTest::newRow("system checker chosen as custom") << QByteArray("gorvalle") << 4 << 0 << 0 << 1 << custom
                                                     << "gorvalle";
    QTest::newRow("names compare case-sensitively") << QByteArray("Quillard") << 4 << 0 << 0 << 1 << custom
                                                    << "Quillard";
    // Three hundred letters followed by a space, a non-ASCII letter and a slash still show whole
    // in the line edit.
    QTest::newRow("long odd name") << QByteArray(300, 'z') + " é/" << 4 << 0 << 0 << 1 << custom
                                   << QString(300, 'z') + " é/";
}

void CheckerChoiceTest::nameToForm()
{
    QFETCH(QByteArray, name);
    QFETCH(int, method);
    QFETCH(int, string);
    QFETCH(int, num);
    QFETCH(int, precise);
    QFETCH(QStringList, shown);
    QFETCH(QString, custom);

    TestWindow w;
    showTask(w, name);
    // The form is checked right after showing, with no step performed, so every value here comes
    // from the stored name alone.
    QCOMPARE(w.ui->methodCB->currentIndex(), method);
    QCOMPARE(w.ui->stringCB->currentIndex(), string);
    QCOMPARE(w.ui->numCB->currentIndex(), num);
    QCOMPARE(w.ui->preciseSB->value(), precise);
    QCOMPARE(shownParts(w), shown);
    QCOMPARE(w.ui->methodLE->text(), custom);
    // Showing kept the name.
    QCOMPARE(w.setupInfo->getDayInfo(0)->getTaskInfo(0)->getPlugname(), QString::fromUtf8(name));
}

void CheckerChoiceTest::sameMethodTwice_data()
{
    // Two tasks of one day are shown one after the other; the expected form is that of the second
    // task alone.
    QTest::addColumn<QByteArray>("first");
    QTest::addColumn<QByteArray>("second");
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<int>("num");
    QTest::addColumn<int>("precise");
    QTest::addColumn<QString>("custom");

    // Both names use the float method, so methodCB keeps index 3 and emits no change; the form
    // must still show the precision frame with the second name's sub-choice 2 and precision 3.
    QTest::newRow("precision hidden, then shown") << QByteArray("slsn_float_xe") << QByteArray("slmn_float_3e")
                                                  << QStringList{"numCB", "floatF"} << 2 << 3 << "";
    QTest::newRow("precision shown, then hidden") << QByteArray("slmn_float_3e") << QByteArray("slsn_float_xe")
                                                  << QStringList{"numCB"} << 1 << 1 << "";
    QTest::newRow("two integer checkers") << QByteArray("hestrune") << QByteArray("quillard") << QStringList{"numCB"}
                                          << 4 << 1 << "";
    // Two custom names: the line edit must show the second, not keep the first.
    QTest::newRow("two custom checkers") << QByteArray("one") << QByteArray("two") << QStringList{"customF"} << 0 << 1
                                         << "two";
    QTest::newRow("two empty names") << QByteArray() << QByteArray() << QStringList() << 0 << 1 << "";
    // Going from float to integer hides the precision frame and puts the box back at 1.
    QTest::newRow("float, then integer") << QByteArray("mlmn_float_4e") << QByteArray("bostrand")
                                         << QStringList{"numCB"} << 2 << 1 << "";
}

void CheckerChoiceTest::sameMethodTwice()
{
    QFETCH(QByteArray, first);
    QFETCH(QByteArray, second);
    QFETCH(QStringList, shown);
    QFETCH(int, num);
    QFETCH(int, precise);
    QFETCH(QString, custom);

    writeContest(home, {{taskFile("a", first), taskFile("b", second)}});
    TestWindow w;
    openContest(w, home);
    // Task 0, then task 1 of day 0; showing the second must neither leave the first task's widgets
    // behind nor write into either stored name.
    click(w, treeItem(w, 0, 0));
    click(w, treeItem(w, 0, 1));
    QCOMPARE(shownParts(w), shown);
    QCOMPARE(w.ui->numCB->currentIndex(), num);
    QCOMPARE(w.ui->preciseSB->value(), precise);
    QCOMPARE(w.ui->methodLE->text(), custom);
    QCOMPARE(w.setupInfo->getDayInfo(0)->getTaskInfo(0)->getPlugname(), QString::fromUtf8(first));
    QCOMPARE(w.setupInfo->getDayInfo(0)->getTaskInfo(1)->getPlugname(), QString::fromUtf8(second));
}

void CheckerChoiceTest::customDialog()
{
    TestWindow w;
    showTask(w, "quillard");
    // Switching an integer task to custom leaves only the custom frame shown.
    choose(w.ui->methodCB, QStringLiteral("自定义方式比较"));
    QCOMPARE(shownParts(w), QStringList{"customF"});
    // The line edit is disabled; the name is set through the button's file dialog.
    QVERIFY(!w.ui->methodLE->isEnabled());
    QCOMPARE(w.curTask->getPlugname(), QString()); // leaving the integer sub-choice cleared it

    // The chosen program lies directly in home; the stored name is its file name alone.
    QVERIFY(writeFile(home + "/judge_v2", "#!/bin/sh\n"));
    QString title;
    QStringList filters;
    QString directory;
    // The handler records the dialog's title, filters and start directory, then picks the program
    // as the plain choose handler would.
    ModalDriver driver({[&](QWidget *modal) {
        auto *dialog = qobject_cast<QFileDialog *>(modal);
        // A failing QVERIFY here returns only from the lambda.
        QVERIFY(dialog);
        title = dialog->windowTitle();
        filters = dialog->nameFilters();
        directory = dialog->directory().absolutePath();
        ModalDriver::choose(home + "/judge_v2")(modal);
    }});
    w.ui->methodPB->click();
    QCOMPARE(title, QStringLiteral("Choose a file"));
    QCOMPARE(filters, QStringList{"Filters (*)"});
    // The start directory is compared only when dialogStartDir names an existing directory, so the
    // test does not depend on the machine having one.
    if (QFileInfo(dialogStartDir()).isDir())
        QCOMPARE(directory, QDir(dialogStartDir()).absolutePath());
    // The stored name and the line edit both get the file name without its directory.
    QCOMPARE(w.curTask->getPlugname(), QStringLiteral("judge_v2"));
    QCOMPARE(w.ui->methodLE->text(), QStringLiteral("judge_v2"));
    // The program is not copied anywhere.
    QVERIFY(!QFileInfo::exists(contestpaths::filterDir(home) + "/judge_v2"));
}

void CheckerChoiceTest::customDialogCancelled()
{
    TestWindow w;
    showTask(w, "mychecker");
    // A cancelled dialog keeps both the stored name and the line edit as they were.
    ModalDriver driver({ModalDriver::reject()});
    w.ui->methodPB->click();
    QCOMPARE(driver.seen().size(), 1);
    QCOMPARE(w.curTask->getPlugname(), QStringLiteral("mychecker"));
    QCOMPARE(w.ui->methodLE->text(), QStringLiteral("mychecker"));
}

void CheckerChoiceTest::noTaskShown()
{
    // With no task shown the method still shows its widgets, and nothing else happens.
    writeContest(home, {{taskFile("t", "quillard")}});
    TestWindow w;
    openContest(w, home);
    // Opening the contest selects no task, so curTask stays null.
    QCOMPARE(w.curTask, nullptr);
    choose(w.ui->methodCB, QStringLiteral("浮点数比较"));
    QCOMPARE(shownParts(w), (QStringList{"numCB", "floatF"}));
    choose(w.ui->numCB, QStringLiteral("多行多个数字比较"));
    // Widget changes with no task current must reach no task's stored name.
    w.ui->preciseSB->setValue(3);
    choose(w.ui->methodCB, QStringLiteral("自定义方式比较"));
    ModalDriver driver({});
    // With no task the button opens no dialog; the short wait gives a queued dialog time to come
    // up before the count is checked.
    w.ui->methodPB->click();
    QTest::qWait(50);
    QCOMPARE(driver.seen().size(), 0);
    QCOMPARE(w.setupInfo->getDayInfo(0)->getTaskInfo(0)->getPlugname(), QStringLiteral("quillard"));
}

// QTEST_MAIN builds the application object and runs every private slot; the moc include is needed
// because the Q_OBJECT class lives in this .cpp file.
QTEST_MAIN(CheckerChoiceTest)
#include "tst_checkerchoice.moc"
