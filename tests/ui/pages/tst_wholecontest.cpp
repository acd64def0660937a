// A whole contest through the window, as an operator runs it: a new contest, a day and a C task set
// up in the task form, test data placed, players added, their files downloaded from an FTP server
// through the download dialog, the day judged from the evaluation page, the statistics tab, the
// results exported as CSV and the score sheets printed as PDF files, each read back.
//
// With QUARVEL_SCREENSHOTS naming a directory, every page and dialog along the way is saved there as
// a picture (run under a real display to see what an operator sees).

#include "judgefixture.h"

#include "ftpservers.h"
#include "pdfreader.h"
#include "printdriver.h"

#include "getfile.h"
#include "startup.h"
#include "stats/mystat.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QSpinBox>
#include <QTextCodec>
#include <QTextEdit>

using namespace evalfixture;
using namespace judgefixture;
using namespace pagefixture;

namespace {

void screenshot(QWidget *widget, const QString &name)
{
    const QString dir = qEnvironmentVariable("QUARVEL_SCREENSHOTS");
    if (!dir.isEmpty())
        widget->grab().save(dir + '/' + name + ".png");
}

void choose(QComboBox *box, const QString &text)
{
    const int entry = box->findText(text);
    QVERIFY2(entry >= 0, qPrintable(text));
    box->setCurrentIndex(entry);
}

QStringList tableRows(const QTableWidget *table)
{
    QStringList texts;
    for (int r = 0; r < table->rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < table->columnCount(); ++c)
            cells << (table->item(r, c) ? table->item(r, c)->text() : QString());
        texts << cells.join('|');
    }
    return texts;
}

// Fills the download dialog as the operator types it, downloads, and leaves with 退出; the box that
// tells the outcome is the driver's next modal widget.
ModalDriver::Handler download(quint16 port)
{
    return [port](QWidget *dialog) {
        const auto typeInto = [dialog](const char *name, const QString &text) {
            auto *edit = dialog->findChild<QLineEdit *>(QLatin1String(name));
            edit->clear();
            QTest::keyClicks(edit, text);
        };
        typeInto("serverLE", QStringLiteral("127.0.0.1"));
        typeInto("portLE", QString::number(port));
        typeInto("nameLE", QStringLiteral("judge"));
        typeInto("passwdLE", QStringLiteral("Sesame-7391"));
        typeInto("dirLE", QStringLiteral("day1"));
        screenshot(dialog, QStringLiteral("04-download"));
        dialog->findChild<QPushButton *>(QStringLiteral("getPB"))->click();
        dialog->findChild<QPushButton *>(QStringLiteral("cancelPB"))->click();
    };
}

} // namespace

class WholeContestTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void newContestJudgedAndReported();

private:
    QTemporaryDir scratch;
};

void WholeContestTest::initTestCase()
{
    QTextCodec::setCodecForLocale(QTextCodec::codecForName("UTF-8")); // as the program's main does
    QVERIFY(scratch.isValid());
}

void WholeContestTest::newContestJudgedAndReported()
{
    g_directory = QStringLiteral(QUARVEL_PROGRAM_DIR "/");
    const QString home = reachableDir(scratch, QStringLiteral("contest"));
    const QString out = reachableDir(scratch, QStringLiteral("out"));
    TestWindow w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    screenshot(&w, QStringLiteral("00-welcome"));

    // New contest.
    {
        ModalDriver driver({ModalDriver::newContest(QStringLiteral("全程赛"), home)});
        QTest::mouseClick(w.ui->newGamePB, Qt::LeftButton);
        QCOMPARE(driver.unexpected(), 0);
    }
    QVERIFY(w.setupInfo);
    QVERIFY(QFileInfo(contestpaths::filterDir(home) + "/hestrune").isExecutable());

    // A day and a C task through the tree's menu and the task form.
    w.ui->tabWidget->setCurrentIndex(0);
    contextMenu(w, nullptr, QStringLiteral("添加考试"));
    contextMenu(w, treeItem(w, 0), QStringLiteral("添加试题"));
    click(w, treeItem(w, 0, 0));
    QVERIFY(w.curTask);
    type(w.ui->basenameLE, QStringLiteral("sum"));
    type(w.ui->timelimitSB, QStringLiteral("1"));
    type(w.ui->memlimitSB, QStringLiteral("256"));
    type(w.ui->testpointnumSB, QStringLiteral("2"));
    if (w.ui->aveCB->isChecked())
        w.ui->aveCB->click();
    editCell(w.ui->spTB, 0, 0, QStringLiteral("40"));
    editCell(w.ui->spTB, 0, 1, QStringLiteral("60"));
    choose(w.ui->methodCB, QStringLiteral("整数比较"));
    choose(w.ui->numCB, QStringLiteral("单行单个数字比较"));
    if (w.ui->scplusCB->isChecked())
        w.ui->scplusCB->click();
    if (w.ui->spascalCB->isChecked())
        w.ui->spascalCB->click();
    screenshot(&w, QStringLiteral("01-task"));
    const CTaskInfo *task = w.setupInfo->getDayInfo(0)->getTaskInfo(0);
    QCOMPARE(task->getTaskname(), QStringLiteral("sum"));
    QCOMPARE(task->getPlugname(), QStringLiteral("hestrune"));
    QCOMPARE(task->getSamplenum(), 2);
    QCOMPARE(task->getSampleMark(1), 40);
    QCOMPARE(task->getSampleMark(2), 60);
    QCOMPARE(task->getTotal(), 100);
    click(w, treeItem(w, 0));
    screenshot(&w, QStringLiteral("02-day"));

    putTest(home, QStringLiteral("sum"), 1, "1 2\n", "3\n");
    putTest(home, QStringLiteral("sum"), 2, "20 22\n", "42\n");

    // Two players with the add button.
    w.ui->tabWidget->setCurrentIndex(1);
    w.ui->evaldaySB->setValue(1);
    {
        ModalDriver driver({ModalDriver::fillAndConfirm({{"nameLE", "甲"}, {"idLE", "gd-01"}}),
                            ModalDriver::fillAndConfirm({{"nameLE", "乙"}, {"idLE", "bj-02"}})});
        QTest::mouseClick(w.ui->addplayerPB, Qt::LeftButton);
        QTest::mouseClick(w.ui->addplayerPB, Qt::LeftButton);
        QCOMPARE(driver.unexpected(), 0);
    }
    QTableWidget *table = w.ui->manageTB;
    QCOMPARE(table->rowCount(), 2);

    // Their files from the FTP server, through the download dialog.
    QTemporaryDir remote(reachableDir(scratch, QStringLiteral("remote")) + "/XXXXXX");
    openToServer(remote.path());
    const QMap<QString, QByteArray> handedIn = {{"day1/gd-01/sum/sum.c", program("sum", "a+b")},
                                                {"day1/bj-02/sum/sum.c", program("sum", "a>10?a:a+b")}};
    QVERIFY(writeTree(remote.path(), handedIn));
    PyFtpServer server;
    QVERIFY2(server.start(remote.path(), "judge", "Sesame-7391"), qPrintable(server.errors()));
    {
        ModalDriver driver({download(server.port()), ModalDriver::click(QMessageBox::Ok)});
        QTest::mouseClick(w.ui->downdirPB, Qt::LeftButton);
        QVERIFY2(driver.unexpected() == 0, qPrintable(driver.described()));
        QCOMPARE(driver.seen().size(), 2);
        QCOMPARE(driver.seen()[1].title, QStringLiteral("成功"));
        QCOMPARE(driver.seen()[1].text, QStringLiteral("下载成功"));
    }
    QVERIFY(w.findChildren<GetFile *>().isEmpty());
    QCOMPARE(readTree(contestpaths::playersDir(home)), handedIn);

    // The viewer shows what came in.
    QString shown;
    {
        ModalDriver driver({[&shown](QWidget *viewer) {
            shown = viewer->findChild<QTextEdit *>(QStringLiteral("showTE"))->toPlainText();
            screenshot(viewer, QStringLiteral("05-viewer"));
            static_cast<QDialog *>(viewer)->reject();
        }});
        const QRect idCell = table->visualRect(table->model()->index(rowOf(table, "gd-01"), 2));
        QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, idCell.center());
        QTest::mouseDClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, idCell.center());
        QTest::qWait(50);
        QCOMPARE(driver.unexpected(), 0);
    }
    QCOMPARE(shown, QString::fromLatin1(program("sum", "a+b")));

    // The day judged from the evaluation page.
    {
        ModalDriver driver({chooseTasks(0)});
        QTest::mouseClick(w.ui->mselectallPB, Qt::LeftButton);
        QTest::mouseClick(w.ui->evalselectedPB, Qt::LeftButton);
        QVERIFY(judgingRunActive());
        screenshot(&w, QStringLiteral("06-judging"));
        QVERIFY(waitForRunEnd());
        QCOMPARE(driver.unexpected(), 0);
    }
    screenshot(&w, QStringLiteral("07-judged"));
    QCOMPARE(rows(table)[rowOf(table, "gd-01")], QStringLiteral("甲|广东|gd-01|测评成功|100|100"));
    QCOMPARE(rows(table)[rowOf(table, "bj-02")], QStringLiteral("乙|北京|bj-02|测评成功|40|40"));
    const QByteArray wrong = readFile(contestpaths::resultFile(home, 1, "bj-02"));
    QVERIFY2(wrong.contains("\n101 0 "), wrong.constData());

    // The statistics tab.
    w.ui->tabWidget->setCurrentIndex(2);
    screenshot(&w, QStringLiteral("08-statistics"));
    QStringList players = tableRows(w.ui->playersinfoTB);
    players.sort();
    QCOMPARE(players, (QStringList{"bj-02|乙||0|40|40", "gd-01|甲||0|100|100"}));
    for (int page = 1; page < w.ui->statWS->count(); ++page) {
        w.ui->statWS->setCurrentIndex(page);
        screenshot(&w, QStringLiteral("09-statistics-%1").arg(page));
    }
    w.ui->statWS->setCurrentIndex(0);

    // The results as CSV.
    {
        ModalDriver driver({ModalDriver::choose(out + "/results.csv"), ModalDriver::click(QMessageBox::Ok)});
        QTest::mouseClick(w.ui->exportResultPB, Qt::LeftButton);
        QCOMPARE(driver.unexpected(), 0);
    }
    QCOMPARE(QString::fromUtf8(readFile(out + "/results.csv")),
             QStringLiteral("姓名,编号,总分,笔试,sum,\n甲,gd-01,100,0,100,\n乙,bj-02,40,0,40,\n"));

    // The score sheets of the day as PDF files.
    {
        Progress progress;
        ModalDriver driver({[](QWidget *chooser) {
                                auto *days = chooser->findChild<QComboBox *>(QStringLiteral("selectCB"));
                                days->setCurrentIndex(days->findText(QStringLiteral("第1场")));
                                chooser->findChild<QPushButton *>(QStringLiteral("okPB"))->click();
                            },
                            confirmWhenDone(&progress)});
        QTest::mouseClick(w.ui->printselectedPB, Qt::LeftButton);
        QCOMPARE(driver.unexpected(), 0);
        QCOMPARE(progress.text, QStringLiteral("Done..."));
    }
    const struct
    {
        const char *id;
        const char *name;
        const char *total;
    } sheets[] = {{"gd-01", "甲", "100"}, {"bj-02", "乙", "40"}};
    for (const auto &sheet : sheets) {
        const QString text = pdf::pages(contestpaths::scoreSheetFile(home, 1, QLatin1String(sheet.id))).join('\n');
        for (const char *word : {"全程赛", sheet.name, sheet.id, "sum", sheet.total})
            QVERIFY2(text.contains(QString::fromUtf8(word)), qPrintable(QString::fromUtf8(word) + '\n' + text));
    }
}

QTEST_MAIN(WholeContestTest)
#include "tst_wholecontest.moc"
