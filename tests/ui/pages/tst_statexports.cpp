// The statistics page's exports and printing: the results and region CSV files byte for byte, the
// printed players and region tables with their confirmations, and the score sheets of one day,
// read back from the PDF files.

#include "statfixture.h"

#include "logins.h"
#include "pdfreader.h"
#include "printdriver.h"

#include "stats/teamstat.h"

#include <QComboBox>
#include <QDirIterator>
#include <QHeaderView>
#include <QPushButton>
#include <QTextCodec>

using namespace pagefixture;
using namespace statfixture;

namespace {

// Picks the entry of that text in the day chooser and confirms it.
ModalDriver::Handler chooseDay(const QString &entry)
{
    // findText gives -1 when no entry has that text, and setCurrentIndex(-1) then leaves the
    // chooser with no current entry before OK is clicked.
    return [entry](QWidget *w) {
        auto *days = w->findChild<QComboBox *>(QStringLiteral("selectCB"));
        days->setCurrentIndex(days->findText(entry));
        w->findChild<QPushButton *>(QStringLiteral("okPB"))->click();
    };
}

// Used where a confirmation is closed instead of answered; the refusal tests expect Escape to have
// the same outcome as No.
ModalDriver::Handler closeBox()
{
    return [](QWidget *w) { QTest::keyClick(w, Qt::Key_Escape); };
}

QStringList filesBelow(const QString &dir)
{
    QStringList files;
    QDirIterator it(dir, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << QDir(dir).relativeFilePath(it.next());
    files.sort();
    return files;
}

} // namespace

// Each test function gets a fresh home, export directory and window from init, and cleanup drops
// them, so no test sees files or statistics left by another.
class StatExportsTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void resultsCsvNames_data();
    void resultsCsvNames();
    void resultsCsv();
    void resultsCsvWithoutPlayerList();
    void resultsCsvCancelled();
    void resultsCsvReplacesTheOldFile();
    void regionCsvNeverFilled();
    void regionCsvSorted();
    void csvFilesChosenFromTheHome_data();
    void csvFilesChosenFromTheHome();
    void csvThatCannotBeWritten_data();
    void csvThatCannotBeWritten();
    void printConfirmationRefused_data();
    void printConfirmationRefused();
    void printRegionTableNeedsItsFigures();
    void printPlayersTable();
    void printThatCannotBegin_data();
    void printThatCannotBegin();
    void scoreSheetsOfADay();
    void scoreSheetsOfADayWithoutResults();
    void scoreSheetsNotChosen_data();
    void scoreSheetsNotChosen();

private:
    void open(bool withList = true);

    // The contest directory that buildContest and writeResult fill and that the score sheets are
    // written below.
    std::unique_ptr<QTemporaryDir> home;
    std::unique_ptr<QTemporaryDir> out; // where the exports go
    // Created after the directories in init and destroyed before them in cleanup.
    std::unique_ptr<TestWindow> w;
};

void StatExportsTest::initTestCase()
{
    QTextCodec::setCodecForLocale(QTextCodec::codecForName("UTF-8")); // as the program's main does
    // The expected region rows and sort orders depend on that collation, so without it every test
    // stops here with the fixture's message.
    QVERIFY2(chineseCollation(), chineseCollationNeeded);
}

void StatExportsTest::init()
{
    home = std::make_unique<QTemporaryDir>();
    out = std::make_unique<QTemporaryDir>();
    // Both must exist before the window is made; a failed check ends this test before it uses
    // either path.
    QVERIFY(home->isValid() && out->isValid());
    w = std::make_unique<TestWindow>();
}

void StatExportsTest::cleanup()
{
    // The window goes before the directories are removed with their contents.
    w.reset();
    out.reset();
    home.reset();
}

// Day 1 holds A, day 2 B and C; BJ01 is judged on both days, SH02 on day 1, the name of TJ03 holds
// a comma and ZJ04 was never judged.
void StatExportsTest::open(bool withList)
{
    const QString h = home->path();
    // BJ01 scores 20 on day 1. With B 10 and C 0 + 10 on day 2, its total is 40, the first data
    // row of the results CSV.
    QVERIFY(writeResult(h, 1, "BJ01", recordOf("A", {10, 10})));
    QVERIFY(writeResult(h, 2, "BJ01", recordOf("B", {10}) + recordOf("C", {0, 10})));
    // SH02 scores 0 + 10 = 10 on day 1 only. TJ03 and ZJ04 have no result file and show zeros
    // everywhere.
    QVERIFY(writeResult(h, 1, "SH02", recordOf("A", {0, 10})));
    showContest(*w, buildContest(h, {{task("A", 2)}, {task("B", 1), task("C", 2)}},
                                 {{"BJ01", "甲"}, {"SH02", "乙"}, {"TJ03", "Li, Ming"}, {"ZJ04", "丁"}}, withList));
    // Fills mystat, which the next line changes. It must run before enterStatTab, which builds the
    // tables from it.
    readStats(*w);
    // The written score shows in the 笔试 column (5) but is not added to the total, which stays 10
    // in the CSV and in the region figures.
    mystat->players["SH02"].setWritten(5);
    enterStatTab(*w);
}

void StatExportsTest::resultsCsvNames_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("written");
    // A name holding a lowercase ".csv" anywhere is kept as typed; otherwise ".csv" is appended.
    // So "RESULTS.CSV" counts as having no suffix.
    QTest::newRow("no suffix") << "results" << "results.csv";
    QTest::newRow("suffix inside") << "results.csv.bak" << "results.csv.bak";
    QTest::newRow("upper case suffix") << "RESULTS.CSV" << "RESULTS.CSV.csv";
    QTest::newRow("suffix") << "results.csv" << "results.csv";
}

void StatExportsTest::resultsCsvNames()
{
    QFETCH(QString, typed);
    QFETCH(QString, written);
    open();
    // Handlers answer the modals in order: the save dialog gets the path, then the completion box
    // gets OK.
    ModalDriver driver({ModalDriver::choose(out->filePath(typed)), ModalDriver::click(QMessageBox::Ok)});
    QTest::mouseClick(w->ui->exportResultPB, Qt::LeftButton);
    QCOMPARE(driver.unexpected(), 0);
    // Exactly one file appears, under the expected name.
    QCOMPARE(QDir(out->path()).entryList(QDir::Files), QStringList{written});
}

void StatExportsTest::resultsCsv()
{
    open();
    ModalDriver driver({ModalDriver::choose(out->filePath("r")), ModalDriver::click(QMessageBox::Ok)});
    QTest::mouseClick(w->ui->exportResultPB, Qt::LeftButton);
    QCOMPARE(driver.unexpected(), 0);
    // Exactly two modals come: the save dialog, then the completion box with its title and text.
    QCOMPARE(driver.seen().size(), 2);
    QCOMPARE(driver.seen().at(0).title, QStringLiteral("Save as"));
    QCOMPARE(driver.seen().at(1).title, QStringLiteral("完成"));
    QCOMPARE(driver.seen().at(1).text, QStringLiteral("导出完成"));
    // Every line ends with a comma, including the header. The name "Li, Ming" is written without
    // quotes, so its comma is shared with the separators. For example, BJ01's row reads 40 total,
    // 0 written, 20 for A and 10 each for B and C.
    QCOMPARE(QString::fromUtf8(readFile(out->filePath("r.csv"))),
             QStringLiteral("姓名,编号,总分,笔试,A,B,C,\n"
                            "甲,BJ01,40,0,20,10,10,\n"
                            "乙,SH02,10,5,10,0,0,\n"
                            "Li, Ming,TJ03,0,0,0,0,0,\n"
                            "丁,ZJ04,0,0,0,0,0,\n"));
}

void StatExportsTest::resultsCsvWithoutPlayerList()
{
    open(false);
    ModalDriver driver({ModalDriver::choose(out->filePath("r.csv"))});
    QTest::mouseClick(w->ui->exportResultPB, Qt::LeftButton);
    QCOMPARE(driver.unexpected(), 0);
    // Without a player list only the header line is written, and no completion box appears.
    QCOMPARE(driver.seen().size(), 1); // no box follows
    QCOMPARE(readFile(out->filePath("r.csv")), QByteArray("姓名,编号,总分,笔试,A,B,C,\n"));
}

void StatExportsTest::resultsCsvCancelled()
{
    open();
    // Rejecting the save dialog cancels the export.
    ModalDriver driver({ModalDriver::reject()});
    QTest::mouseClick(w->ui->exportResultPB, Qt::LeftButton);
    // The region export's save dialog finds no handler and is counted. It also proves the
    // cancelled results export ended quietly: a box from it would have made three modals and two
    // unexpected ones.
    QTest::mouseClick(w->ui->exportteamPB, Qt::LeftButton); // no handler left: would count
    QCOMPARE(driver.seen().size(), 2);
    QCOMPARE(driver.unexpected(), 1);
    // No file was written for the cancelled export.
    QCOMPARE(QDir(out->path()).entryList(QDir::Files), QStringList());
}

void StatExportsTest::resultsCsvReplacesTheOldFile()
{
    open();
    QVERIFY(writeFile(out->filePath("r.csv"), "old,contents,and,a,longer,line,than,the,new,one,has,\n"));
    // Chosen as after the save dialog's own question whether to replace the file, which is Qt's: its
    // answer hands the dialog back for a moment, which the driver would take for a new one.
    const ModalDriver::Handler choose = ModalDriver::choose(out->filePath("r.csv"));
    ModalDriver driver({[choose](QWidget *dialog) {
                            // Setting the option before choosing keeps Qt's overwrite question
                            // from appearing while the first handler runs.
                            if (auto *files = qobject_cast<QFileDialog *>(dialog))
                                files->setOption(QFileDialog::DontConfirmOverwrite);
                            choose(dialog);
                        },
                        ModalDriver::click(QMessageBox::Ok)});
    QTest::mouseClick(w->ui->exportResultPB, Qt::LeftButton);
    QCOMPARE(driver.unexpected(), 0);
    // The old contents are gone and the new header and BJ01 row start the file.
    QVERIFY(readFile(out->filePath("r.csv")).startsWith("姓名,编号,总分,笔试,A,B,C,\n甲,BJ01,40,"));
    // No temporary or backup file is left next to the replaced one.
    QCOMPARE(QDir(out->path()).entryList(QDir::Files), QStringList{"r.csv"}); // no leftovers
}

void StatExportsTest::regionCsvNeverFilled()
{
    // No results are written and readStats is not called, so the region table holds only what the
    // form put there.
    showContest(*w, buildContest(home->path(), {{task("A", 1)}}, {{"BJ01", "甲"}}));
    // The statistics tab was never entered: the table keeps the form's zeros.
    ModalDriver driver({ModalDriver::choose(out->filePath("t"))});
    QTest::mouseClick(w->ui->exportteamPB, Qt::LeftButton);
    QCOMPARE(driver.unexpected(), 0);
    // The region export shows no completion box, unlike the results export.
    QCOMPARE(driver.seen().size(), 1); // no message follows
    QString expected = QStringLiteral("队名,总分,平均分,最高分,最低分,自定义统计,\n");
    // Rows follow the fixture's regionNamesDescending order, each with five zero figures.
    for (const QString &name : regionNamesDescending())
        expected += name + QStringLiteral(",0,0,0,0,0,\n");
    QCOMPARE(QString::fromUtf8(readFile(out->filePath("t.csv"))), expected);
}

void StatExportsTest::regionCsvSorted()
{
    open();
    // The expected CSV is built from this table after sorting, so the export must follow the rows
    // as displayed, not their order at fill time.
    QTableWidget *table = w->ui->teamTB;
    // Sorted by the total, descending: Beijing, Shanghai, then the other 32 by their collation order
    // among equal totals as the sort leaves them.
    table->sortByColumn(1, Qt::DescendingOrder);
    QStringList expected{QStringLiteral("队名,总分,平均分,最高分,最低分,自定义统计,")};
    for (const QStringList &row : rowsOf(table))
        expected << row.join(',') + ',';
    // Beijing has only BJ01 with 40, so total, average, highest and lowest are all 40; the best-n
    // column is still 0.
    QVERIFY(expected.at(1).startsWith(QStringLiteral("北京,40,40,40,40,0,")));
    // Shanghai's 10 is SH02's contest total alone; its written 5 is not included.
    QVERIFY(expected.at(2).startsWith(QStringLiteral("上海,10,10,10,10,0,")));
    ModalDriver driver({ModalDriver::choose(out->filePath("t.csv"))});
    QTest::mouseClick(w->ui->exportteamPB, Qt::LeftButton);
    QCOMPARE(driver.unexpected(), 0);
    QCOMPARE(QString::fromUtf8(readFile(out->filePath("t.csv"))), expected.join('\n') + '\n');
}

void StatExportsTest::csvFilesChosenFromTheHome_data()
{
    // One row per login that the logins fixture provides; the macro in the test body turns the
    // current row into user.
    logins::TestLogin::addRows();
}

void StatExportsTest::csvFilesChosenFromTheHome()
{
    // Both save dialogs open in the home with no name typed in.
    QUARVEL_LOGIN_OF_ROW(user);
    open();
    for (QPushButton *button : {w->ui->exportResultPB, w->ui->exportteamPB}) {
        // recordStart stores the directory and typed name the save dialog opens with. A fresh
        // driver per button gives each export its own single handler.
        ModalDriver::FileDialogStart start;
        ModalDriver driver({ModalDriver::recordStart(&start)});
        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(driver.unexpected(), 0);
        QCOMPARE(driver.seen().size(), 1);
        QCOMPARE(driver.seen().first().title, QStringLiteral("Save as"));
        // Both exports must start in the directory the current login expects, with an empty name
        // field.
        QCOMPARE(start.directory, user.startDir());
        QCOMPARE(start.typed, QString());
    }
}

void StatExportsTest::csvThatCannotBeWritten_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("typed"); // below the export directory
    QTest::addColumn<QString>("named"); // the file the box names
    // For each export button, one row has a missing parent directory. The other types "r", which
    // becomes r.csv, where a directory already stands.
    for (const char *button : {"exportResultPB", "exportteamPB"}) {
        QTest::addRow("%s, directory missing", button) << button << "missing/r" << "missing/r.csv";
        QTest::addRow("%s, a directory of that name", button) << button << "r" << "r.csv";
    }
}

void StatExportsTest::csvThatCannotBeWritten()
{
    // One warning box names the file; the results export then reports no success.
    QFETCH(QString, button);
    QFETCH(QString, typed);
    QFETCH(QString, named);
    open();
    // Made in every row so that "r" resolves to a directory. In the missing-directory rows it is
    // simply unused, and filesBelow ignores it.
    QVERIFY(QDir(out->path()).mkdir(QStringLiteral("r.csv")));
    ModalDriver driver({ModalDriver::choose(out->filePath(typed)), ModalDriver::click(QMessageBox::Ok)});
    QTest::mouseClick(w->findChild<QPushButton *>(button), Qt::LeftButton);
    QCOMPARE(driver.unexpected(), 0);
    // Only the save dialog and the error box appear, with no completion box after the failure.
    QCOMPARE(driver.seen().size(), 2);
    QCOMPARE(driver.seen().at(1).className, QStringLiteral("QMessageBox"));
    QCOMPARE(driver.seen().at(1).title, QStringLiteral("Error"));
    // The box names the full path with ".csv" already appended.
    QCOMPARE(driver.seen().at(1).text, QStringLiteral("无法写入文件 %1!").arg(out->filePath(named)));
    QCOMPARE(filesBelow(out->path()), QStringList());
}

void StatExportsTest::printConfirmationRefused_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("question");
    QTest::addColumn<bool>("closed"); // Escape instead of No
    QTest::newRow("players, No") << "printfinal_sPB" << "确定打印总成绩表?" << false;
    QTest::newRow("players, closed") << "printfinal_sPB" << "确定打印总成绩表?" << true;
    QTest::newRow("regions, No") << "printteamPB" << "确定打印队伍成绩统计表?" << false;
    QTest::newRow("regions, closed") << "printteamPB" << "确定打印队伍成绩统计表?" << true;
}

void StatExportsTest::printConfirmationRefused()
{
    QFETCH(QString, button);
    QFETCH(QString, question);
    QFETCH(bool, closed);
    open();
    // Escape or No, the print dialog must not follow.
    ModalDriver driver({closed ? closeBox() : ModalDriver::click(QMessageBox::No)});
    QTest::mouseClick(w->findChild<QPushButton *>(button), Qt::LeftButton);
    QCOMPARE(driver.unexpected(), 0); // no print dialog came
    QCOMPARE(driver.seen().size(), 1);
    QCOMPARE(driver.seen().at(0).title, QStringLiteral("打印"));
    QCOMPARE(driver.seen().at(0).text, question);
}

void StatExportsTest::printRegionTableNeedsItsFigures()
{
    // readStats runs here but enterStatTab does not, so the region table never receives its
    // figures for this contest.
    showContest(*w, buildContest(home->path(), {{task("A", 1)}}, {{"BJ01", "甲"}}));
    readStats(*w);
    ModalDriver driver({});
    QTest::mouseClick(w->ui->printteamPB, Qt::LeftButton); // the tab was never shown for this contest
    // With no handlers given, not even the confirmation box may appear: the button does nothing at
    // all.
    QCOMPARE(driver.seen().size(), 0);
}

void StatExportsTest::printPlayersTable()
{
    open();
    // Despite the name, both tables are printed. Each tuple holds the button, the title the
    // progress dialog must show, and a text the PDF must contain.
    for (const auto &[button, title, first] :
         {std::tuple{w->ui->printfinal_sPB, "总体成绩打印", "BJ01"}, std::tuple{w->ui->printteamPB, "队伍成绩打印", "北京"}}) {
        const QString pdf = out->filePath(QString::fromUtf8(title) + ".pdf");
        Progress progress;
        // The handlers run in order: Yes to the confirmation, the print dialog sent to the PDF
        // file, then the progress dialog confirmed once done.
        ModalDriver driver({ModalDriver::click(QMessageBox::Yes), printTo(pdf), confirmWhenDone(&progress)});
        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(driver.unexpected(), 0);
        QVERIFY(progress.seen);
        QCOMPARE(progress.title, QString::fromUtf8(title));
        const QString text = pdf::pages(pdf).join('\n');
        QVERIFY2(text.contains(QString::fromUtf8(first)), qPrintable(text));
    }
    const QString players = pdf::pages(out->filePath("总体成绩打印.pdf")).join('\n');
    QVERIFY(players.contains(QStringLiteral("Li, Ming")));
    // The players table also carries the name with a comma and the day 2 column header.
    QVERIFY(players.contains(QStringLiteral("第2场")));
}

void StatExportsTest::printThatCannotBegin_data()
{
    QTest::addColumn<QString>("button");
    QTest::newRow("players") << "printfinal_sPB";
    QTest::newRow("regions") << "printteamPB";
}

void StatExportsTest::printThatCannotBegin()
{
    // Confirmed, and a file the print dialog takes but the printer cannot make: one warning box names
    // it, and the progress dialog waits for no OK.
    QFETCH(QString, button);
    open();
    // The parent directory does not exist, so the print dialog accepts the file but the printer
    // cannot create it.
    const QString pdf = out->filePath(QStringLiteral("missing/table.pdf"));
    ModalDriver driver({ModalDriver::click(QMessageBox::Yes), printTo(pdf), ModalDriver::click(QMessageBox::Ok)});
    QTest::mouseClick(w->findChild<QPushButton *>(button), Qt::LeftButton);
    QCOMPARE(driver.unexpected(), 0);
    // The confirmation, the print dialog and the error box appear, with no progress dialog.
    QCOMPARE(driver.seen().size(), 3);
    QCOMPARE(driver.seen().at(1).className, QStringLiteral("QPrintDialog"));
    QCOMPARE(driver.seen().at(2).title, QStringLiteral("Error"));
    QCOMPARE(driver.seen().at(2).text, QStringLiteral("无法打印到 %1!").arg(pdf));
    // No PDF or other file is left below the export directory.
    QCOMPARE(filesBelow(out->path()), QStringList());
}

void StatExportsTest::scoreSheetsOfADay()
{
    const QString h = home->path();
    QVERIFY(writeResult(h, 1, "BJ01", recordOf("A", {10, 0})));
    QVERIFY(writeResult(h, 1, "SH02", recordOf("A", {10, 10})));
    showContest(*w, buildContest(h, {{task("A", 2)}, {task("B", 1)}},
                                 {{"BJ01", "甲"}, {"SH02", "乙"}, {"ZJ03", "丙"}, {"../../x", "越界"}, {"..", "点"}}));
    readStats(*w);
    // Only this id's flags are changed: it counts as judged on day 1 without any record.
    mystat->players["../../x"].dayFlags = {true, false}; // as if its result file had been read
    enterStatTab(*w);

    for (int round = 0; round < 2; ++round) { // a second printing replaces the sheets
        Progress progress;
        ModalDriver driver({chooseDay("第1场"), confirmWhenDone(&progress)});
        QTest::mouseClick(w->ui->printselectedPB, Qt::LeftButton);
        QCOMPARE(driver.unexpected(), 0);
        QCOMPARE(driver.seen().at(0).title, QStringLiteral("请选择"));
        QVERIFY(progress.seen);
        QCOMPARE(progress.title, QStringLiteral("打印成绩"));
        QVERIFY(progress.modal);
        // The maximum is 5, the number of listed players, although only the two judged players get
        // a sheet.
        QCOMPARE(progress.maximum, 5);
        QCOMPARE(progress.value, 5);
    }
    // Sheets for the judged players only, and nothing outside ps.
    QCOMPARE(filesBelow(contestpaths::psDir(h)), (QStringList{"day1/BJ01/BJ01.pdf", "day1/SH02/SH02.pdf"}));
    QVERIFY(!QFileInfo::exists(h + "/x"));
    const QString sheet = pdf::pages(contestpaths::scoreSheetFile(h, 1, "SH02")).join('\n');
    // The SH02 sheet must carry the player's name and id along with the other fixed texts.
    for (const char *word : {"统计赛", "乙", "SH02", "private pc"})
        QVERIFY2(sheet.contains(QString::fromUtf8(word)), word);
}

void StatExportsTest::scoreSheetsOfADayWithoutResults()
{
    open();
    Progress progress;
    // The driver only waits for the modals; removing the file and reading the statistics again
    // happen before the click.
    ModalDriver driver({chooseDay("第2场"), confirmWhenDone(&progress)});
    // This is the only day 2 result. After readStats, nobody counts as judged on day 2.
    QVERIFY(QFile::remove(contestpaths::resultFile(home->path(), 2, "BJ01")));
    readStats(*w);
    QTest::mouseClick(w->ui->printselectedPB, Qt::LeftButton);
    QCOMPARE(driver.unexpected(), 0);
    QCOMPARE(progress.text, QStringLiteral("Done..."));
    QCOMPARE(progress.minimum, 0);
    // The count runs over the four listed players, even though none of them gets a sheet.
    QCOMPARE(progress.maximum, 4);
    QCOMPARE(progress.value, 4);
    // The day's directory is still created, but nothing is written in it.
    QVERIFY(QFileInfo(contestpaths::scoreSheetDayDir(home->path(), 2)).isDir());
    QCOMPARE(filesBelow(contestpaths::psDir(home->path())), QStringList());
}

void StatExportsTest::scoreSheetsNotChosen_data()
{
    QTest::addColumn<bool>("cancel");
    QTest::newRow("cancelled") << true;
    QTest::newRow("first entry") << false;
}

void StatExportsTest::scoreSheetsNotChosen()
{
    QFETCH(bool, cancel);
    open();
    QStringList offered;
    // Records every entry the chooser offers before cancelling or confirming.
    ModalDriver driver({[&offered, cancel](QWidget *dialog) {
        auto *days = dialog->findChild<QComboBox *>(QStringLiteral("selectCB"));
        for (int i = 0; i < days->count(); ++i)
            offered << days->itemText(i);
        if (cancel)
            static_cast<QDialog *>(dialog)->reject();
        else
            dialog->findChild<QPushButton *>(QStringLiteral("okPB"))->click();
    }});
    QTest::mouseClick(w->ui->printselectedPB, Qt::LeftButton);
    QCOMPARE(driver.unexpected(), 0);
    QCOMPARE(driver.seen().size(), 1); // no progress dialog
    // The placeholder "请选择" is the first entry. Confirming it prints nothing, the same as
    // cancelling.
    QCOMPARE(offered, (QStringList{"请选择", "第1场", "第2场"}));
    // Unlike a chosen day without results, the ps directory is not even created.
    QVERIFY(!QFileInfo::exists(contestpaths::psDir(home->path())));
}

QTEST_MAIN(StatExportsTest)
#include "tst_statexports.moc"
