// The three small dialogs: the OK-button rule and its colours, the directory chooser, the accessors
// and the list index of the chooser.

#include "modaldriver.h"

#include "addplayerdialog.h"
#include "centre.h"
#include "newgamedlg.h"
#include "selectdlg.h"

#include <QComboBox>
#include <QLabel>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

// Checks the three small dialogs through their named child widgets. In AddPlayerDialog and
// NewGameDlg, OK is enabled and styled green only while both line edits hold some text, and is
// otherwise disabled and grey. Modal runs are driven by a ModalDriver, built with handlers for the
// windows that open while it exists; it records what it saw and counts any window it did not
// expect. SelectDlg is checked for its prompt and for how its combo index maps to the result, and
// centreOverWindow for the point it moves a dialog to.
const QString green = QStringLiteral("color:rgb(78, 154, 6)");
const QString grey = QStringLiteral("color:rgb(186, 189, 182)");
const QString red = QStringLiteral("color:rgb(239, 41, 41)");

// A dialog of either input kind, reached through its two fields and its buttons.
struct InputDialog
{
    std::unique_ptr<QDialog> dialog;
    // nameLE in both dialog kinds.
    QLineEdit *first;
    // idLE in AddPlayerDialog and pathLE in NewGameDlg; the two fields the OK rule depends on.
    QLineEdit *second;
    QPushButton *ok;
};

// Any kind other than "AddPlayerDialog" builds a NewGameDlg. The dialog is owned by the returned
// struct, so the pointers stay valid only as long as it lives.
InputDialog makeInputDialog(const QString &kind)
{
    InputDialog d;
    if (kind == QLatin1String("AddPlayerDialog")) {
        d.dialog = std::make_unique<AddPlayerDialog>(nullptr);
        d.second = d.dialog->findChild<QLineEdit *>(QStringLiteral("idLE"));
    } else {
        d.dialog = std::make_unique<NewGameDlg>(nullptr);
        d.second = d.dialog->findChild<QLineEdit *>(QStringLiteral("pathLE"));
    }
    d.first = d.dialog->findChild<QLineEdit *>(QStringLiteral("nameLE"));
    d.ok = d.dialog->findChild<QPushButton *>(QStringLiteral("okPB"));
    return d;
}

} // namespace

class DialogsTest : public QObject
{
    Q_OBJECT

private slots:
    void initialState();
    void okButtonRule_data();
    void okButtonRule();
    void okButtonFollowsEveryChange();
    void accessorsReturnTextsAsTyped();
    void directoryChooser();
    void newGameDlgCancelAndCloseReject();
    void selectIndex_data();
    void selectIndex();
    void selectDlgPromptAndButtons();
    void centredOverWindow_data();
    void centredOverWindow();
};

// The two input dialogs differ in their start: AddPlayerDialog's OK is grey from construction,
// while NewGameDlg's has no style sheet yet and its name field already holds a default contest
// name.
void DialogsTest::initialState()
{
    AddPlayerDialog add(nullptr);
    QCOMPARE(add.windowTitle(), QStringLiteral("增加选手"));
    QCOMPARE(add.maximumSize(), QSize(300, 150));
    auto *addOk = add.findChild<QPushButton *>(QStringLiteral("okPB"));
    QVERIFY(!addOk->isEnabled());
    QCOMPARE(addOk->styleSheet(), grey);
    QCOMPARE(add.findChild<QPushButton *>(QStringLiteral("cancelPB"))->styleSheet(), red);

    NewGameDlg game(nullptr);
    QCOMPARE(game.windowTitle(), QStringLiteral("新建比赛"));
    QCOMPARE(game.getContestName(), QStringLiteral("程序设计竞赛"));
    QCOMPARE(game.getHomePath(), QString());
    auto *gameOk = game.findChild<QPushButton *>(QStringLiteral("okPB"));
    QVERIFY(!gameOk->isEnabled());
    QCOMPARE(gameOk->styleSheet(), QString()); // no colour until the first change
    QCOMPARE(game.findChild<QPushButton *>(QStringLiteral("cancelPB"))->styleSheet(), red);
}

void DialogsTest::okButtonRule_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::addColumn<bool>("enabled");

    // The same five cases run against both dialog kinds. The row names are prefixed with the
    // Latin-1 kind so that the rows stay distinct.
    for (const QString &kind : {QStringLiteral("AddPlayerDialog"), QStringLiteral("NewGameDlg")}) {
        const QByteArray k = kind.toLatin1();
        QTest::newRow(k + ": both empty") << kind << "" << "" << false;
        QTest::newRow(k + ": first only") << kind << "张三" << "" << false;
        QTest::newRow(k + ": second only") << kind << "" << "BJ-001" << false;
        QTest::newRow(k + ": both") << kind << "张三" << "BJ-001" << true;
        // The rule checks only for emptiness, not trimmed text, so a single space in each field
        // enables OK.
        QTest::newRow(k + ": blanks count") << kind << " " << " " << true;
    }
}

void DialogsTest::okButtonRule()
{
    QFETCH(QString, kind);
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(bool, enabled);

    InputDialog d = makeInputDialog(kind);
    // Typed in: QTest cannot send the Chinese characters as key events.
    d.first->clear();
    d.first->insert(first);
    d.second->insert(second);
    QCOMPARE(d.ok->isEnabled(), enabled);
    QCOMPARE(d.ok->styleSheet(), enabled ? green : grey);
}

// Each edit re-evaluates the rule on its own. Emptying either field alone disables OK, and
// refilling it with one character restores green.
void DialogsTest::okButtonFollowsEveryChange()
{
    for (const QString &kind : {QStringLiteral("AddPlayerDialog"), QStringLiteral("NewGameDlg")}) {
        InputDialog d = makeInputDialog(kind);
        d.first->setText(QStringLiteral("Li"));
        d.second->setText(QStringLiteral("x"));
        QVERIFY(d.ok->isEnabled());
        d.second->clear();
        QVERIFY2(!d.ok->isEnabled(), qPrintable(kind));
        QCOMPARE(d.ok->styleSheet(), grey);
        d.second->setText(QStringLiteral("x"));
        d.first->clear();
        QVERIFY2(!d.ok->isEnabled(), qPrintable(kind));
        d.first->setText(QStringLiteral("L"));
        QCOMPARE(d.ok->styleSheet(), green);
    }
}

// The accessors hand back the raw field text, so leading, inner and trailing spaces all survive.
// getPalyerId is used under that name.
void DialogsTest::accessorsReturnTextsAsTyped()
{
    AddPlayerDialog add(nullptr);
    add.findChild<QLineEdit *>(QStringLiteral("nameLE"))->insert(QStringLiteral(" 王 五 "));
    // The ASCII id can go through real key events, unlike the Chinese name above.
    QTest::keyClicks(add.findChild<QLineEdit *>(QStringLiteral("idLE")), QStringLiteral("SH-7 "));
    QCOMPARE(add.getPlayerName(), QStringLiteral(" 王 五 "));
    QCOMPARE(add.getPalyerId(), QStringLiteral("SH-7 "));

    NewGameDlg game(nullptr);
    game.findChild<QLineEdit *>(QStringLiteral("nameLE"))->setText(QStringLiteral("NOI 2009 "));
    game.findChild<QLineEdit *>(QStringLiteral("pathLE"))->setText(QStringLiteral(" rel/dir "));
    QCOMPARE(game.getContestName(), QStringLiteral("NOI 2009 "));
    QCOMPARE(game.getHomePath(), QStringLiteral(" rel/dir "));
}

// Each braced block keeps one ModalDriver alive only while its click runs. The driver answers the
// QFileDialog opened by the browse button, and seen() confirms exactly one such window with the
// given title.
void DialogsTest::directoryChooser()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    NewGameDlg game(nullptr);
    auto *path = game.findChild<QLineEdit *>(QStringLiteral("pathLE"));
    auto *browse = game.findChild<QPushButton *>(QStringLiteral("openPathPB"));
    auto *ok = game.findChild<QPushButton *>(QStringLiteral("okPB"));
    QCOMPARE(browse->text(), QStringLiteral("浏览"));

    {
        ModalDriver driver({ModalDriver::choose(dir.path())});
        browse->click();
        QCOMPARE(driver.seen().size(), 1);
        QCOMPARE(driver.seen().first().className, QStringLiteral("QFileDialog"));
        QCOMPARE(driver.seen().first().title, QStringLiteral("Choose a directory"));
    }
    // The chosen directory lands in pathLE verbatim, and with the default name still present both
    // fields are filled.
    QCOMPARE(path->text(), dir.path());
    QVERIFY(ok->isEnabled());
    QCOMPARE(ok->styleSheet(), green);

    // Cancelling the chooser afterwards empties the field and so disables OK.
    {
        // A rejected chooser yields an empty path, which the dialog writes into the field instead
        // of keeping the earlier one.
        ModalDriver driver({ModalDriver::reject()});
        browse->click();
        QCOMPARE(driver.seen().size(), 1);
    }
    QCOMPARE(path->text(), QString());
    QVERIFY(!ok->isEnabled());
    QCOMPARE(ok->styleSheet(), grey);
}

// The path is filled first, so OK is enabled and only the answer decides the result. Both the
// cancel button and closing the window give Rejected, and unexpected() == 0 shows no other modal
// window appeared during exec().
void DialogsTest::newGameDlgCancelAndCloseReject()
{
    const QList<ModalDriver::Handler> answers = {
        [](QWidget *w) { w->findChild<QPushButton *>(QStringLiteral("cancelPB"))->click(); },
        [](QWidget *w) { w->close(); },
    };
    for (const ModalDriver::Handler &answer : answers) {
        NewGameDlg game(nullptr);
        game.findChild<QLineEdit *>(QStringLiteral("pathLE"))->setText(QStringLiteral("/tmp"));
        ModalDriver driver({answer});
        QCOMPARE(game.exec(), int(QDialog::Rejected));
        QCOMPARE(driver.unexpected(), 0);
    }

    NewGameDlg game(nullptr);
    game.findChild<QLineEdit *>(QStringLiteral("pathLE"))->setText(QStringLiteral("/tmp"));
    // The default contest name plus "/tmp" satisfy the rule, so clicking OK accepts.
    ModalDriver driver({[](QWidget *w) { w->findChild<QPushButton *>(QStringLiteral("okPB"))->click(); }});
    QCOMPARE(game.exec(), int(QDialog::Accepted));
}

// getSelectIndex is expected to report the combo's current index minus one. The first entry stands
// for no particular choice.
void DialogsTest::selectIndex_data()
{
    QTest::addColumn<QStringList>("items");
    QTest::addColumn<int>("current");
    QTest::addColumn<int>("index");

    const QStringList tasks = {QStringLiteral("所有试题"), QStringLiteral("sum"), QStringLiteral("path")};
    QTest::newRow("first entry: no particular choice") << tasks << 0 << -1;
    QTest::newRow("third entry: second real choice") << tasks << 2 << 1;
    // With no items the combo's current index is -1, so the result is -1 - 1 = -2.
    QTest::newRow("empty list") << QStringList() << -1 << -2;
}

void DialogsTest::selectIndex()
{
    QFETCH(QStringList, items);
    QFETCH(int, current);
    QFETCH(int, index);

    SelectDlg select(nullptr);
    for (const QString &item : items)
        select.addItem(item);
    auto *list = select.findChild<QComboBox *>(QStringLiteral("selectCB"));
    QCOMPARE(list->count(), items.size());
    // A negative current leaves the combo where addItem put it: index 0 after the first item, or
    // -1 when empty.
    if (current >= 0)
        list->setCurrentIndex(current);
    QCOMPARE(select.getSelectIndex(), index);
}

void DialogsTest::selectDlgPromptAndButtons()
{
    SelectDlg select(nullptr);
    QCOMPARE(select.windowTitle(), QStringLiteral("选择框"));
    auto *prompt = select.findChild<QLabel *>(QStringLiteral("textL"));
    QCOMPARE(prompt->text(), QStringLiteral("请选择"));
    select.setTips(QStringLiteral("需要评测的题"));
    QCOMPARE(prompt->text(), QStringLiteral("需要评测的题"));
    // Unlike the other two dialogs, SelectDlg's OK carries no colour.
    QCOMPARE(select.findChild<QPushButton *>(QStringLiteral("okPB"))->styleSheet(), QString());

    // The same dialog is exec'd twice. Each pass gets a fresh driver that clicks one named button,
    // mapping okPB to Accepted and cancelPB to Rejected.
    for (const auto &[button, result] : {std::pair{"okPB", QDialog::Accepted}, std::pair{"cancelPB", QDialog::Rejected}}) {
        const QString name = QString::fromLatin1(button);
        ModalDriver driver({[name](QWidget *w) { w->findChild<QPushButton *>(name)->click(); }});
        QCOMPARE(select.exec(), int(result));
    }
}

void DialogsTest::centredOverWindow_data()
{
    QTest::addColumn<QRect>("window");
    QTest::addColumn<QSize>("dialog");
    QTest::addColumn<QPoint>("expected");
    // The expected corner is the window's corner plus half the size difference per axis, using
    // integer division. For example, x = 100 + (760 - 500) / 2 = 230 and y = 50 + (578 - 530) / 2
    // = 74.
    QTest::newRow("even differences") << QRect(100, 50, 760, 578) << QSize(500, 530) << QPoint(230, 74);
    // The halves truncate here: (761 - 300) / 2 = 230 and (579 - 150) / 2 = 214.
    QTest::newRow("odd differences") << QRect(0, 0, 761, 579) << QSize(300, 150) << QPoint(230, 214);
    // A larger dialog gets negative offsets and overhangs the window: 400 + (300 - 500) / 2 = 300
    // and 300 + (200 - 530) / 2 = 135.
    QTest::newRow("dialog larger") << QRect(400, 300, 300, 200) << QSize(500, 530) << QPoint(300, 135);
    // Negative odd halves truncate toward zero: 400 + (-199) / 2 = 400 - 99 = 301 and 300 + (-331)
    // / 2 = 300 - 165 = 135. Rounding down would give 300 and 134.
    QTest::newRow("larger by odd amounts") << QRect(400, 300, 301, 200) << QSize(500, 531) << QPoint(301, 135);
}

void DialogsTest::centredOverWindow()
{
    QFETCH(QRect, window);
    QFETCH(QSize, dialog);
    QFETCH(QPoint, expected);

    QWidget main;
    main.resize(window.size());
    main.move(window.topLeft());
    main.show();
    QVERIFY(QTest::qWaitForWindowExposed(&main));
    QDialog over(&main);
    over.resize(dialog);
    // Centring happens before show(). The test then checks that the shown dialog still sits at the
    // computed point and kept its size.
    centreOverWindow(&over, &main);
    over.show();
    QVERIFY(QTest::qWaitForWindowExposed(&over));
    QCOMPARE(over.pos(), expected);
    QCOMPARE(over.size(), dialog);
}

QTEST_MAIN(DialogsTest)
#include "tst_dialogs.moc"
